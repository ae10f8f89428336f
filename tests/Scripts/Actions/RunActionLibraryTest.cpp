/*
 * Runs the component that screen templates use to start actions and checks what it hands to the
 * action library, by way of a library that records calls and runs none. The fixture pushes one
 * screen whose runners differ in source, target, key and condition, and points the session's
 * current context at another object of that screen. A test calls an operation on a runner, then
 * reads the recorded name, source, target and data. The loading mark is set in the fixture's
 * constructor and reset in its destructor, because runners drop calls until it is set. Two tests
 * go further: one registers the real library to list its names, one checks an entity's conversion
 * into display values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "Support/LogExpectations.h"

namespace Scripts
{
namespace
{

/// Keeps what each action was handed instead of running it.
class RecordingLibrary final : public Core::Object, public Core::Actions::IActionLibrary
{
public:
    // One recorded call. The values are copied out of the context because it belongs to the caller
    // and may be gone when the test looks.
    struct Call
    {
        std::string name;
        Core::Value source;
        Core::Value target;
        Core::Value data;
        // Found under a key that one test sets on the player's own context, so a value here shows
        // that the lookup reached that context.
        Core::Value marker;
    };

    Core::Actions::ActionMap GetActions() const override { return {}; }
    void RunAction(std::string_view name, const Core::Actions::ActionArgument& action,
                   Core::ContextContainer& context) override
    {
        // Find returns null for a missing key. That is recorded as an empty value, so a test
        // cannot tell an absent entry from one that holds nothing.
        const Core::Value* source = context.Find(Core::GetID("Source"));
        const Core::Value* target = context.Find(Core::GetID("Target"));
        const Core::Value* marker = context.Find(Core::GetID("PlayerMarker"));
        calls.push_back({std::string(name), source != nullptr ? *source : Core::Value(),
                         target != nullptr ? *target : Core::Value(), action.Plain(),
                         marker != nullptr ? *marker : Core::Value()});
    }

    std::vector<Call> calls;
};

// A piece of gear shown in a slot of its own; its runner's condition never holds for the player, which the
// operations that act on the current context do not ask.
const std::map<std::string, std::string> TEMPLATES = {
    {"screens/TestGear", R"(
<Object name="TestGear">
  <UIPanel/>
  <ModelContext/>
  <UIScreen m_allowMultiple="true"/>
  <Object name="Current">
    <ModelContext/>
  </Object>
  <Object name="Shown">
    <ModelContext/>
    <RunActionLibrary sourceContext="#Shown" targetContext="#Current"/>
  </Object>
  <Object name="Gear">
    <ModelContext/>
    <RunActionLibrary sourceContext="#Gear" m_sourceKey="Instance" targetContext="#Gear" m_targetKey="Store"
                      m_condition="Closed"/>
  </Object>
</Object>)"},
};

class RunActionLibraryTest : public ::testing::Test
{
protected:
    // The order matters: the library is registered and loading marked as ended before the screen
    // is pushed, and frames run before its objects are looked up through GetTop.
    RunActionLibraryTest()
    {
        EngineLib::PostLoad::MarkLoaded();
        world.systems->RegisterSystem<Core::Actions::IActionLibrary>(library, false);
        world.Layer().PushScreen(ScreenRequest::Named("TestGear"));
        world.Frames(5);
        gear = Testing::FindPath(world.Layer().GetTop()->Object(), "Gear");
        // These are the two keys the Gear runner names in the template, so its own source resolves
        // to "Sword" and its own target to "Smithy".
        gear->GetComponent<EngineLib::ModelContext>()->SetValue("Instance", Core::Value(std::string("Sword")));
        gear->GetComponent<EngineLib::ModelContext>()->SetValue("Store", Core::Value(std::string("Smithy")));
        EngineLib::ModelContext* current =
            Testing::FindPath(world.Layer().GetTop()->Object(), "Current")->GetComponent<EngineLib::ModelContext>();
        current->SetValue("Monster", Core::Value(std::string("Pebblet")));
        current->SetValue("Offer", Core::Value(std::string("Shield")));
        // The scene owns the context; the session only points at it.
        player.session->currentContext.SetValue(
            std::shared_ptr<EngineLib::ModelContext>(current, [](EngineLib::ModelContext*) {}));
    }
    ~RunActionLibraryTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    RunActionLibrary& Runner() { return *gear->GetComponent<RunActionLibrary>(); }
    // Looks the object up on whichever screen is on top at the time of the call. After a second
    // push it gives the new screen's runner, while Runner() stays with the gear found in the
    // constructor.
    RunActionLibrary& Shown()
    {
        return *Testing::FindPath(world.Layer().GetTop()->Object(), "Shown")->GetComponent<RunActionLibrary>();
    }

    // Declared before the player conditions, which are built from this world's systems; members
    // are initialised in the order of their declaration.
    Testing::ScreenWorld world{TEMPLATES};
    Testing::PlayerConditions player{*world.systems};
    std::shared_ptr<RecordingLibrary> library = std::make_shared<RecordingLibrary>();
    Engine::SceneObject* gear = nullptr;
};

// Gives "none" both for an empty value and for one that does not convert to text. A number
// converts, so the marker 7 reads as "7".
std::string TextOf(const Core::Value& value)
{
    const auto converted = Core::ConvertValue<std::string>(value);
    return value.IsNone() || !converted.Ok() ? std::string("none") : converted.value;
}

} // namespace

TEST_F(RunActionLibraryTest, OperationsOnTheCurrentContextHandOnItsEntryAndTheirOwnItemWithoutTheCondition)
{
    // The equip pair keeps the runner's own source and takes the target from the current context,
    // giving Sword and Pebblet. The purchase does the reverse: the offer from the current context
    // is the source and the runner's own store the target, giving Shield and Smithy.
    Runner().EquipCurrent("Monster");
    Runner().UnEquipCurrent("Monster");
    Runner().StorePurchaseStaticFromCurrent("Offer");
    // The condition still holds back the operations that go through it.
    Runner().BuildingCollect();
    Runner().RunAction("EngineEntityEquip");

    // Five operations were called and three recorded, so the last two were stopped by the
    // condition before they reached the library.
    ASSERT_EQ(library->calls.size(), 3u);
    struct Expected
    {
        const char* name;
        const char* source;
        const char* target;
    };
    const Expected expected[] = {{"EngineEntityEquip", "Sword", "Pebblet"},
                                 {"EngineEntityUnEquip", "Sword", "Pebblet"},
                                 {"EngineStorePurchaseStatic", "Shield", "Smithy"}};
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(library->calls[i].name, expected[i].name);
        EXPECT_EQ(TextOf(library->calls[i].source), expected[i].source);
        EXPECT_EQ(TextOf(library->calls[i].target), expected[i].target);
    }
}

TEST_F(RunActionLibraryTest, AKeyTheCurrentContextLacksIsLoggedAndHandedOnAsNone)
{
    {
        Testing::ExpectLog missing("failed to fetch [Rune] from the current context");
        Runner().EquipCurrent("Rune");
    }
    ASSERT_EQ(library->calls.size(), 1u);
    EXPECT_EQ(TextOf(library->calls[0].source), "Sword");
    // The missing key does not cancel the action: the library still gets the call, with an empty
    // target.
    EXPECT_TRUE(library->calls[0].target.IsNone());

    // Without any current context the fetch logs the same message and returns an empty value
    // instead of failing.
    player.session->currentContext.SetValue(nullptr);
    Testing::ExpectLog none("failed to fetch [Monster] from the current context");
    EXPECT_TRUE(Runner().FetchFromCurrentKey("Monster").IsNone());
}

TEST_F(RunActionLibraryTest, TheGeneralPathRunsOnAChildOfThePlayersContextWithItsData)
{
    // The marker is put on the player's context and not on any screen context, so the recorded
    // call can have found it only through the context it was run in.
    player.session->playerLoadout.Value()->context->Set(Core::GetID("PlayerMarker"), Core::Value(7));
    Shown().RunAction("PushScreen", Core::Value(std::string("Village")));
    Shown().RunParameterlessAction();
    ASSERT_EQ(library->calls.size(), 2u);
    EXPECT_EQ(TextOf(library->calls[0].data), "Village");
    EXPECT_EQ(TextOf(library->calls[0].marker), "7") << "a child of the player's context";
    EXPECT_EQ(library->calls[1].name, "None") << "handed to the library, which fails it as unknown";

    // With no loadout there is no parent for the action's context. The throw comes before the
    // library is reached, so the count stays at two.
    player.session->playerLoadout.SetValue(nullptr);
    EXPECT_THROW(Shown().RunAction("PushScreen"), std::logic_error) << "no player, no context to run in";
    EXPECT_EQ(library->calls.size(), 2u);
}

TEST_F(RunActionLibraryTest, AnEmptyKeyHandsTheWholeContextToTheOwnContextOperations)
{
    Engine::SceneObject* shown = Testing::FindPath(world.Layer().GetTop()->Object(), "Shown");
    Shown().EquipCurrent("Monster");
    ASSERT_EQ(library->calls.size(), 1u);
    // The template gives this runner no source key, so the source is a wrapper around its context.
    // Comparing the pointers shows that it is the live context and not a copy.
    const auto handed = library->calls[0].source.GetObject<ModelContextValue>();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->context.Get(), shown->GetComponent<EngineLib::ModelContext>());
    EXPECT_EQ(TextOf(library->calls[0].target), "Pebblet");
}

TEST_F(RunActionLibraryTest, NothingRunsUntilTheGameHasLoaded)
{
    // The fixture has already marked loading as ended, so the mark is taken back before a second
    // screen is pushed. From here Shown() means the runner on that new screen.
    EngineLib::PostLoad::ResetLoadingState();
    world.Layer().PushScreen(ScreenRequest::Named("TestGear"));
    world.Frames(5);
    Shown().RunAction("PopScreen");
    Shown().ClearCurrent("Monster");
    EXPECT_TRUE(library->calls.empty());

    EngineLib::PostLoad::MarkLoaded();
    Shown().RunAction("PopScreen");
    Shown().ClearCurrent("Monster");
    // Calls made too early are dropped, not queued. Had they been replayed, the count here would
    // be four instead of two.
    EXPECT_EQ(library->calls.size(), 2u);
}

TEST_F(RunActionLibraryTest, TheNamesATemplateMayPickStartWithNoneAndFollowTheLibrary)
{
    world.systems->Unregister(Core::Actions::IActionLibrary::QuarrinSystemFullName());
    EXPECT_EQ(RunActionLibrary::GetAvailableActionNames(), std::vector<std::string>{"None"});

    world.systems->RegisterSystem<Core::Actions::IActionLibrary>(
        std::make_shared<QuarrinActionLibrary>(world.systems.get()), false);
    const std::vector<std::string> names = RunActionLibrary::GetAvailableActionNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "None");
    EXPECT_NE(std::find(names.begin(), names.end(), "EngineEntityEquip"), names.end());
    // Unequipping is a registered action, yet it is left out here, so the names offered to
    // templates are a narrower set than the library's action map.
    EXPECT_EQ(std::find(names.begin(), names.end(), "EngineEntityUnEquip"), names.end());
}

TEST_F(RunActionLibraryTest, TheEntityOfTheTargetIsShownInTheSourceOnceConverted)
{
    Engine::SceneObject* shown = Testing::FindPath(world.Layer().GetTop()->Object(), "Shown");
    auto* current =
        Testing::FindPath(world.Layer().GetTop()->Object(), "Current")->GetComponent<EngineLib::ModelContext>();
    // The fixture owns the rules and the inventory, so they are registered through pointers whose
    // deleter does nothing.
    world.systems->RegisterSystem<Core::IRulesSystem>(
        std::shared_ptr<Core::IRulesSystem>(&player.entities.world.rules, [](Core::IRulesSystem*) {}), false);
    world.systems->RegisterSystem<Core::IEntityManager>(player.entities.manager, false);
    world.systems->RegisterSystem<Core::IInventoryManager>(
        std::shared_ptr<Core::IInventoryManager>(&player.entities.world.inventory, [](Core::IInventoryManager*) {}),
        false);
    const Core::EntityPtr hero = player.entities.Hero();
    current->SetValue("Instance", Core::Value(hero));
    shown->GetComponent<RunActionLibrary>()->SetSourceAsEntityTarget();
    // The conversion may finish on a later frame, so the source is read after a few have run. It
    // then holds the entity itself beside derived entries such as its level.
    world.Frames(10);
    const EngineLib::ModelContext& source = *shown->GetComponent<EngineLib::ModelContext>();
    const std::optional<Core::Value> instance = source["Instance"];
    ASSERT_TRUE(instance.has_value());
    EXPECT_EQ(instance->GetObject<Core::EntityInstance>(), hero);
    EXPECT_TRUE(source["Level"].has_value());
    EXPECT_TRUE(source["Equipment"].has_value());
}

} // namespace Scripts
