/*
 * Exercises an object that switches between named states by showing the scene objects of one name
 * and hiding the others. The fixture builds a root with four children and one entry per child, in
 * the same order, so a row of visibility flags lines up with the entry indexes. The tests set
 * states by name, step through them, draw at random or rebuild the entries from another object's
 * children, and compare what is shown and selected.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/PresentationRandom.h"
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
        // Two entries share the name Busy, so showing that state must turn on both objects while
        // its index settles on one of them.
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
    // Names match by exact case. For "Missing" the fallback picks Idle at index 0 and returns
    // true; for "idle", which differs from the default in case alone, it does not step in, so
    // everything is hidden and the index is -1.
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
    // Hiding the object by hand makes a reapplied state visible: the unforced call returns true
    // yet leaves it hidden.
    EXPECT_TRUE(f.states.SetState("Idle", false));
    EXPECT_FALSE(f.objects[0]->ActiveSelf());
    f.states.SetToNextState();
    // From 0 the next entry is 1, a Busy, and the state settles on the last entry of that name, 2.
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 2);
    f.states.SetToNextState();
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 3);
    f.states.SetToNextState();
    // Past the last entry, 3, stepping wraps to 0.
    EXPECT_EQ(f.states.GetCurrentStateIndex(), 0);
}

TEST(StatefulObjectTest, LookupsRandomStatesAndStatesTakenFromATargetsChildren)
{
    Fixture f;
    EXPECT_EQ(f.states.StateCount(), 4);
    EXPECT_EQ(f.states.GetStateFromName("Busy"), &f.states.stateEntries[2]) << "the last entry of the name";
    EXPECT_EQ(f.states.GetStateFromName("Missing"), nullptr);
    EXPECT_EQ(f.states.GetStateFromIndex(4), nullptr);
    EXPECT_EQ(f.states.GetStateFromIndex(-1), nullptr);
    EXPECT_TRUE(f.states.IsEntry(*f.objects[3]));
    EXPECT_FALSE(f.states.IsEntry(f.root));

    // Every draw is a state of the list, shown alone with its namesakes.
    Engine::PresentationRandom::Seed(3);
    for (int draw = 0; draw < 8; ++draw)
    {
        f.states.SetToRandomState();
        const ModelBinding::StateEntry* current = f.states.GetCurrentState();
        ASSERT_NE(current, nullptr);
        for (std::size_t i = 0; i < f.objects.size(); ++i)
        {
            EXPECT_EQ(f.objects[i]->ActiveSelf(), f.states.stateEntries[i].StateName == current->StateName);
        }
    }

    Engine::SceneObject& target = f.root.CreateChild("Faces");
    // Inactive beforehand, so the check below proves that the setup itself turns the target on.
    target.SetActive(false);
    target.CreateChild("Happy");
    target.CreateChild("Sad");
    f.states.SetupValuesFromTarget(target);
    EXPECT_TRUE(target.ActiveSelf());
    // The children's names replace the four old entries, and the first one becomes the default.
    EXPECT_EQ(f.states.GetStateNames(), (std::vector<std::string>{"Happy", "Sad"}));
    EXPECT_EQ(f.states.defaultStateName, "Happy");
}
