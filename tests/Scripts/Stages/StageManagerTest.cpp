/*
 * Drives a StageManager with stages that write the hooks they hear into one journal, then compares
 * that journal with the expected sequence. The fixture's listener writes stage changes into it
 * too, so hooks and announcements are checked as a single order of events, and Take empties it
 * between steps. Further tests cover an unknown name, lookup by type, actions queued until it is
 * safe to run them, and a listener that hears the names of new top stages through the game
 * systems.
 */
#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/Stages/StageManager.h"
#include "Support/LogExpectations.h"

namespace
{
using Scripts::IStage;
using Scripts::StageManager;

/// A stage that writes down every hook it hears, in one journal shared by all stages.
class JournalStage : public IStage
{
public:
    // The journal is kept by reference, so it has to outlive the stage.
    JournalStage(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    std::string debugSceneName() const override { return m_name; }
    Core::ActionSet<>& safeCheckpoint() override { return m_checkpoint; }
    void Enable(bool enable) override
    {
        enabled = enable;
        m_journal.push_back(m_name + (enable ? " shown" : " hidden"));
    }
    void OnStagePushed() override { m_journal.push_back(m_name + " pushed"); }
    void OnStagePopped() override { m_journal.push_back(m_name + " popped"); }
    void OnStageReturned() override { m_journal.push_back(m_name + " returned"); }
    void ResetStage() override { m_journal.push_back(m_name + " reset"); }
    bool IsSafeToRunQueuedActions() override { return safe; }

    bool enabled = false;
    bool safe = true;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    Core::ActionSet<> m_checkpoint;
};

/// A journal stage of a type of its own, as the combat stage is.
class ArenaStage final : public JournalStage
{
public:
    static constexpr const char* STAGE_NAME = "Arena";
    using JournalStage::JournalStage;
};

class StageManagerTest : public ::testing::Test
{
protected:
    StageManagerTest()
    {
        // Writing into the same journal shows at which point among the hooks a change is
        // announced. The stage is used without a null check: emptying the stack announces nothing,
        // as the case of the last pop expects.
        manager.StageChanged().Add(Core::Delegate<void(IStage*)>(
            this, 0, [this](IStage* stage) { journal.push_back("changed to " + stage->debugSceneName()); }));
    }

    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    StageManager manager;
    JournalStage village{"Village", journal};
    JournalStage dungeon{"Dungeon", journal};
    JournalStage combat{"Combat", journal};
};

TEST_F(StageManagerTest, SwitchesRunTheirHooksInOrderAndTellOnlyOfATopThatChanged)
{
    manager.RegisterStageInstance("Village", &village);
    manager.RegisterStageInstance("Dungeon", &dungeon);
    manager.RegisterStageInstance("Combat", &combat);
    using Journal = std::vector<std::string>;
    EXPECT_EQ(Take(),
              (Journal{"Village shown", "Village pushed", "changed to Village", "Dungeon hidden", "Combat hidden"}))
        << "the first registration is pushed, the others are hidden";

    // The cases share one manager and each starts from the stack the one before it left, so their
    // order matters: from depth 1 it goes 2, 2, 3, 2, 1, 0, 0, 1. A push shows the new stage
    // before it hides the old one, while a pop hides the old one before it shows the one below.
    const struct
    {
        const char* name;
        std::function<IStage*()> step;
        IStage* result;
        Journal hooks;
        size_t depth;
    } cases[] = {
        {"push a stage",
         [&] { return manager.PushStage("Dungeon"); },
         &dungeon,
         {"Dungeon shown", "Village hidden", "Dungeon pushed", "changed to Dungeon"},
         2},
        {"push the top again", [&] { return manager.PushStage("Dungeon"); }, &dungeon, {}, 2},
        {"push a lower stage, which then stands twice",
         [&] { return manager.PushStage("Village"); },
         &village,
         {"Village shown", "Dungeon hidden", "Village pushed", "changed to Village"},
         3},
        {"pop onto the stage below",
         [&] { return manager.PopStage(); },
         &village,
         {"Village popped", "Village hidden", "Dungeon returned", "Dungeon shown", "changed to Dungeon"},
         2},
        {"pop",
         [&] { return manager.PopStage(); },
         &dungeon,
         {"Dungeon popped", "Dungeon hidden", "Village returned", "Village shown", "changed to Village"},
         1},
        {"pop the last stage", [&] { return manager.PopStage(); }, &village, {"Village popped", "Village hidden"}, 0},
        {"pop an empty stack", [&] { return manager.PopStage(); }, nullptr, {}, 0},
        {"the default stage",
         [&]
         {
             // The stack is empty by now, and the stage registered first comes back.
             manager.SetDefaultStage();
             return manager.GetCurrentStage();
         },
         &village,
         {"Village shown", "Village pushed", "changed to Village"},
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step(), c.result);
        EXPECT_EQ(Take(), c.hooks);
        EXPECT_EQ(manager.StackCount(), c.depth);
    }
    EXPECT_TRUE(village.enabled);
    EXPECT_FALSE(dungeon.enabled);

    manager.PushStage("Combat");
    Take();
    manager.StopSystem(Core::ResetSettings::Default);
    // Stopping unwinds the stack with ordinary pops, so Village is returned to and announced
    // before it goes as well. The resets follow after the last pop and reach Dungeon too, which is
    // not on the stack.
    EXPECT_EQ(Take(),
              (Journal{"Combat popped", "Combat hidden", "Village returned", "Village shown", "changed to Village",
                       "Village popped", "Village hidden", "Village reset", "Dungeon reset", "Combat reset"}));
}

TEST_F(StageManagerTest, AnUnknownStageIsLoggedWithTheKnownNamesAndChangesNothing)
{
    manager.RegisterStageInstance("Village", &village);
    manager.RegisterStageInstance("Dungeon", &dungeon);
    Take();
    Testing::ExpectLog unknown("No environment by the name [Cave] was registered\n Available stages are "
                               "[\"Village\",\"Dungeon\"]");
    EXPECT_EQ(manager.PushStage("Cave"), nullptr);
    EXPECT_EQ(manager.GetCurrentStage(), &village);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StageManagerTest, AStageOfItsTypesNameIsFoundByTypeAndATopOfAnotherTypeIsLogged)
{
    ArenaStage arena{"Arena", journal};
    manager.RegisterStageInstance("Village", &village);
    manager.RegisterStageInstance(&arena);
    EXPECT_EQ(manager.PushStage<ArenaStage>(), &arena);
    EXPECT_EQ(manager.GetCurrentStage<ArenaStage>(), &arena);
    // Leaves Village on top, which is a JournalStage but no ArenaStage, so the typed getter has to
    // turn it down.
    manager.PopStage();
    {
        Testing::ExpectLog wrong("The current stage is not a Arena");
        EXPECT_EQ(manager.GetCurrentStage<ArenaStage>(), nullptr);
    }
    EXPECT_EQ(manager.GetCurrentStage(), &village);
}

TEST_F(StageManagerTest, SafeActionsWaitForASafeStageAndDrainInOrderEachAfterItsToken)
{
    std::vector<std::string> ran;
    Core::AwaitToken<bool> slow;
    const auto action = [&](std::string name, std::optional<Core::AwaitToken<bool>> token = std::nullopt)
    {
        // The action outlives this call, so it copies the name and the token; copies of a token
        // share their result, which lets the test complete the slow action from outside. Null
        // means there is nothing to wait for.
        return [&ran, name, token]() -> std::shared_ptr<const Core::IAwaitToken>
        {
            ran.push_back(name);
            return token.has_value() ? token->AsAny() : nullptr;
        };
    };
    // Nothing is current before the first registration: the action waits rather than running blind.
    manager.ExecuteWhenSafe(action("before any stage"));
    EXPECT_TRUE(ran.empty());
    manager.RegisterStageInstance("Combat", &combat);
    combat.safe = false;
    manager.ExecuteWhenSafe(action("slow", slow));
    manager.ExecuteWhenSafe(action("after slow"));
    EXPECT_TRUE(ran.empty());
    // The first action is still counted: registering Combat, which was safe at that moment, did
    // not run it.
    EXPECT_EQ(manager.QueuedActionCount(), 3u);

    Engine::Routine drain = manager.ProcessSafeActionsRoutine();
    // One step runs the first action, whose null token holds nothing up, then the slow one, and
    // stops at its token. The drain goes ahead although Combat still says it is not safe.
    EXPECT_TRUE(drain.Step());
    EXPECT_EQ(ran, (std::vector<std::string>{"before any stage", "slow"}));
    manager.ExecuteWhenSafe(action("joined the drain"));
    const auto* wait = std::get_if<Engine::Waits::Until>(&drain.Current());
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->done()) << "the drain waits for the slow action's token";
    slow.SetResult(true);
    EXPECT_TRUE(wait->done());
    EXPECT_FALSE(drain.Step());
    EXPECT_EQ(ran, (std::vector<std::string>{"before any stage", "slow", "after slow", "joined the drain"}));

    combat.safe = true;
    manager.ExecuteWhenSafe(action("at once"));
    EXPECT_EQ(ran.back(), "at once");
    EXPECT_EQ(manager.QueuedActionCount(), 0u);
}

} // namespace

TEST_F(StageManagerTest, TheNamesOfTheStagesThatComeOnTopReachAListenerUntilItsSubscriptionEnds)
{
    Core::Systems::GameSystems systems;
    // The manager is looked up when this function is called, not when it is made: the same
    // function finds none at first and finds it after the registration below.
    const auto subscribe = Scripts::StageNameChanges(systems);
    std::vector<std::string> heard;
    const auto listener = [&heard](std::string_view name) { heard.emplace_back(name); };
    EXPECT_FALSE(subscribe(listener).IsActive()) << "no stage manager, nothing to hear";

    // The fixture owns the manager as a plain member, so the shared pointer gets a deleter that
    // does nothing; the default one would delete an object it does not own.
    systems.RegisterSystem<Scripts::IStageManager>(std::shared_ptr<StageManager>(&manager, [](StageManager*) {}),
                                                   false);
    Core::Subscription subscription = subscribe(listener);
    manager.RegisterStageInstance("Village", &village);
    manager.RegisterStageInstance("Dungeon", &dungeon);
    manager.PushStage("Dungeon");
    // The pop below brings Village on top again, which would add a third name if the subscription
    // still held.
    subscription.Reset();
    manager.PopStage();
    EXPECT_EQ(heard, (std::vector<std::string>{"Village", "Dungeon"}));
}
