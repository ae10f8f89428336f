#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "ModelBinding/States/StatefulObject.h"

using ModelBinding::StatefulObject;

namespace
{

struct Fixture
{
    Fixture()
    {
        for (const char* name : {"Idle", "Busy", "Busy", "Done"})
        {
            Engine::SceneObject& child = root.CreateChild(name);
            ModelBinding::StateEntry entry;
            entry.StateName = name;
            entry.StateObject = child.GetHandle();
            states.stateEntries.push_back(entry);
            objects.push_back(&child);
        }
        states.defaultStateName = "Idle";
    }

    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const Engine::SceneObject* object : objects)
        {
            shown.push_back(object->ActiveSelf());
        }
        return shown;
    }

    Engine::SceneManager manager;
    Engine::SceneObject& root = manager.ActiveScene().CreateObject("Root");
    StatefulObject& states = root.AddComponent<StatefulObject>();
    std::vector<Engine::SceneObject*> objects;
};

} // namespace

TEST(StatefulObjectTest, EntriesOfTheNameAreShownAndTheRestHidden)
{
    const struct
    {
        const char* name;
        bool fallBack;
        bool result;
        std::vector<bool> shown;
        int index;
    } cases[] = {
        {"Busy", false, true, {false, true, true, false}, 2},
        {"Done", false, true, {false, false, false, true}, 3},
        {"Missing", false, false, {false, false, false, false}, -1},
        {"Missing", true, true, {true, false, false, false}, 0},
        {"idle", true, false, {false, false, false, false}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.states.SetDefaultStateOnBadStateRequest = c.fallBack;
        EXPECT_EQ(f.states.SetState(c.name, false), c.result);
        EXPECT_EQ(f.Shown(), c.shown);
        EXPECT_EQ(f.states.GetCurrentStateIndex(), c.index);
    }
}

TEST(StatefulObjectTest, TheCurrentStateWithoutForceChangesNothing)
{
    Fixture f;
    f.states.SetToDefaultState();
    EXPECT_EQ(f.Shown(), (std::vector<bool>{true, false, false, false}));
    f.objects[0]->SetActive(false);
    EXPECT_TRUE(f.states.SetState("Idle", false));
    EXPECT_FALSE(f.objects[0]->ActiveSelf());
    f.states.SetToNextState();
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 2);
    f.states.SetToNextState();
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 3);
    f.states.SetToNextState();
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 0);
}
