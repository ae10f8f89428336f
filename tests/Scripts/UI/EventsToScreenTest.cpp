/*
 * Checks the component that turns changes of scriptable variables into pushed screens. Simple
 * entries push a fixed screen on any value but none, while context entries look up in the
 * variable's model context which screen to push and hand the context's values on to it. Entries
 * are filled in while the object is inactive; activating it starts the listening and deactivating
 * it ends it.
 */
#include <gtest/gtest.h>

#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/ScreenPushing/EventsToScreen.h"
#include "Scripts/UI/ScreenWorld.h"

using Scripts::EventsToScreen;

namespace
{

const std::map<std::string, std::string> TEMPLATES{
    {"screens/first", R"(<Object name="First"><UIPanel/><ModelContext/><UIScreen m_allowMultiple="true"/></Object>)"},
    {"screens/second", R"(<Object name="Second"><UIPanel/><ModelContext/><UIScreen m_allowMultiple="true"/></Object>)"},
};

class EventsToScreenTest : public ::testing::Test
{
protected:
    // The object is made inactive before the component is added, so nothing is listening until a
    // test has filled in the entries and activates it.
    EventsToScreenTest()
    {
        EngineLib::PostLoad::MarkLoaded();
        Engine::SceneObject& object = world.stage.app.Scenes().ActiveScene().CreateObject("Events");
        object.SetActive(false);
        events = &object.AddComponent<EventsToScreen>();
    }
    ~EventsToScreenTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    std::vector<std::string> Stacked()
    {
        std::vector<Scripts::UIScreen*> screens;
        std::vector<std::string> names;
        for (Scripts::UIScreen* screen : world.Layer().GetScreens(screens, nullptr))
        {
            names.push_back(screen->Object().Name());
        }
        return names;
    }

    Testing::ScreenWorld world{TEMPLATES};
    EventsToScreen* events = nullptr;
};

} // namespace

// Entries 0 and 2 share one variable and entry 1 has another, so a change must give First and then
// Second. A third screen would mean that the entry of the other variable had fired too.
TEST_F(EventsToScreenTest, AnyValueButNonePushesEveryScreenOfTheVariableInOrder)
{
    auto shown = std::make_shared<EngineLib::ObjectScriptableVariable>("ShowPair");
    auto other = std::make_shared<EngineLib::ObjectScriptableVariable>("Other");
    events->m_simpleEventToScreen.resize(3);
    events->m_simpleEventToScreen[0].scriptableVariable.value = shown;
    events->m_simpleEventToScreen[0].screenTemplate = "Assets/AssetCatalog/Screens/First.prefab";
    events->m_simpleEventToScreen[1].scriptableVariable.value = other;
    events->m_simpleEventToScreen[1].screenTemplate = "Assets/AssetCatalog/Screens/First.prefab";
    events->m_simpleEventToScreen[2].scriptableVariable.value = shown;
    events->m_simpleEventToScreen[2].screenTemplate = "Assets/AssetCatalog/Screens/Second.prefab";
    events->Object().SetActive(true);

    shown->SetValue(Core::Value());
    world.Frames(6);
    EXPECT_TRUE(Stacked().empty());

    // False and zero are the values most easily mistaken for none, yet both have to push.
    for (const Core::Value& value : {Core::Value(false), Core::Value(std::int32_t{0})})
    {
        SCOPED_TRACE(value.TypeName());
        // Unloading empties the stack, so each round shows only its own pushes.
        world.manager->Unload();
        shown->SetValue(value);
        world.Frames(8);
        EXPECT_EQ(Stacked(), (std::vector<std::string>{"First", "Second"}));
    }

    // Disabled, it no longer listens.
    world.manager->Unload();
    events->Object().SetActive(false);
    shown->SetValue(Core::Value(true));
    world.Frames(6);
    EXPECT_TRUE(Stacked().empty());
}

// The entry's key "Popup" is looked up in the context as "Aesthetic/Popup". The value found there
// is an indirect template, whose asset path ends in the prefab of the screen to push.
TEST_F(EventsToScreenTest, AContextEntryPushesTheScreenItNamesWithTheContextsValues)
{
    Engine::SceneObject& holder = world.stage.app.Scenes().ActiveScene().CreateObject("Holder");
    auto& context = holder.AddComponent<EngineLib::ModelContext>();
    auto variable = std::make_shared<EngineLib::ModelContextVariable>("SelectedOffer");
    events->m_eventToScreenFromAestheticKey.resize(1);
    events->m_eventToScreenFromAestheticKey[0].scriptableVariable.value = variable;
    events->m_eventToScreenFromAestheticKey[0].key = "Popup";
    events->Object().SetActive(true);

    context.SetValue("Price", Core::Value(std::int32_t{250}));
    // The context has no "Aesthetic/Popup" yet, so the change is ignored and nothing is pushed.
    variable->SetContext(&context);
    world.Frames(6);
    EXPECT_TRUE(Stacked().empty());

    context.SetValue("Aesthetic/Popup", Core::Value(std::make_shared<EngineLib::IndirectTemplate>(
                                            "Assets/AssetCatalog/Screens/Second.prefab")));
    // Setting the same context a second time still notifies; the component reads the key anew and
    // now finds the template.
    variable->SetContext(&context);
    world.Frames(6);
    ASSERT_EQ(Stacked(), (std::vector<std::string>{"Second"}));
    // Price was set only on the holder's context, so reading 250 here shows that the values reach
    // the pushed screen.
    EXPECT_EQ(Testing::Text((*world.Layer().GetTop()->modelContext())["Price"]), "250");
}
