/*
 * Runs the quest and achievement managers against a real inventory and objective system, with a
 * recording sign-in provider in place of the platform. Wood added to the inventory advances
 * objectives that count it; a finished objective completes its quest or achievement, which adds an
 * entry to the session's completed list. For an achievement, its googleId is also looked up in the
 * mapping given to Initialize and the resulting platform id is sent to the provider. Reports and
 * list entries may need several frames to arrive, so the tests pump frames and pending main-thread
 * work before they check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Progression/EngineQuestManager.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace
{

using ModelBinding::EngineAchievementManager;
using ModelBinding::EngineQuestManager;
namespace Consts = Core::Data::Consts;

constexpr std::int32_t RESOURCE = Testing::InventoryWorld::RESOURCE;

/// A platform that takes every unlock and remembers the ids.
class RecordingProvider final : public Platform::ISignInProvider
{
public:
    bool IsInitialized() const override { return true; }
    void Initialize(std::function<void()> done) override { done(); }
    bool HasSession() const override { return true; }
    void SignIn(std::vector<std::string>, std::function<void(Platform::ProviderSignInResult)>) override {}
    std::string CurrentCode() const override { return {}; }
    void RequestNewCode(std::function<void(std::string)>) override {}
    // The id and the thread are noted before the answer is given, so a refused unlock appears in
    // unlocked just like an accepted one. The callback runs inside this call.
    void UnlockAchievement(std::string_view id, std::function<void(bool)> done) override
    {
        unlocked.emplace_back(id);
        onMainThread.push_back(Core::MainThreadContext::IsMainThread());
        done(accepts);
    }
    void AddIdMapping(std::string_view from, std::string_view to) override { mappings.emplace_back(from, to); }
    // Answers at once with whatever the test put into listed, so retroactive granting finishes
    // within the call that started it.
    void LoadAchievements(std::function<void(std::vector<Platform::PlatformAchievement>)> onLoaded) override
    {
        onLoaded(listed);
    }

    std::vector<std::string> unlocked;
    std::vector<bool> onMainThread;
    std::vector<Platform::PlatformAchievement> listed;
    std::vector<std::pair<std::string, std::string>> mappings;
    // Passed to the callback of an unlock; a test sets it to false to play a platform that
    // refuses.
    bool accepts = true;
};

// Hands out the recording provider for the one platform the achievement manager asks for, and null
// for other names.
class RecordingSignIn final : public Platform::ISignInServices
{
public:
    Platform::ISignInProvider* Provider(std::string_view platform) override
    {
        return platform == EngineAchievementManager::PLATFORM ? &provider : nullptr;
    }
    Platform::ICloudAuthentication& Authentication() override { return authentication; }

    RecordingProvider provider;
    Platform::LocalCloudAuthentication authentication;
};

// The client's quest and achievement owners over the real inventory, objective system and display conversions:
// wood counts towards the objectives, and completions join the session's list of completions.
class EngineProgressionTest : public ::testing::Test
{
protected:
    // Wires the systems from the bottom up: the objective system first, because the owners struct
    // carries its pointer into both managers. The inventory gets its collaborators before the new
    // player starts, so that rows created from then on can reach the objective system.
    EngineProgressionTest()
    {
        auto& inventoryWorld = world.entities.world;
        objectives = std::make_shared<Core::ObjectiveSystem>(
            nullptr,
            Core::ObjectiveSystem::Services{world.entities.conditions.get(), inventoryWorld.data.reference.get(),
                                            world.registry.get(), &inventoryWorld.inventory});
        const Core::ObjectiveOwnerServices owners{inventoryWorld.data.reference.get(), &inventoryWorld.inventory,
                                                  objectives.get()};
        quests = std::make_shared<EngineQuestManager>(owners, world.session.get());
        achievements = std::make_shared<EngineAchievementManager>(owners, world.session.get(), &signIn);
        world.registry->RegisterSystem(quests, EngineQuestManager::REGISTERED_NAME, false);
        world.registry->RegisterSystem(achievements, EngineAchievementManager::REGISTERED_NAME, false);

        Core::InventoryCollaborators collaborators;
        collaborators.gameDataRef = inventoryWorld.data.reference;
        collaborators.rulesManager = &inventoryWorld.rules;
        collaborators.gameSystems = world.registry.get();
        collaborators.objectiveSystem = objectives.get();
        collaborators.entityManager = world.entities.manager.get();
        // An empty setup keeps the player's start free of extra grants, so the amounts in the
        // tests come from the tests themselves.
        collaborators.newPlayerSetup = [](std::int64_t, const std::shared_ptr<Core::BoostMap>&) {};
        inventoryWorld.inventory.SetCollaborators(collaborators);
        inventoryWorld.StartNewPlayer();
        world.session->playerLoadout.SetValue(world.entities.Hero());

        // The two targets are apart on purpose for the chained achievements: 10 wood finishes the
        // first objective and cannot finish the second.
        Objective("GatherWood", 10);
        Objective("GatherMoreWood", 40);
        EngineLib::PostLoad::MarkLoaded();
    }
    // The loading state is shared by the whole process, so it is put back for the next test.
    ~EngineProgressionTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    // Defines an objective that counts wood acquired until target is reached. The name is moved
    // into the definition, so the text entry below reads it back from there; its locNameId is the
    // name itself.
    void Objective(std::string name, std::int64_t target)
    {
        auto definition = world.entities.world.data.Add<Core::Data::ObjectiveDefinition>(std::move(name));
        definition->type.Set("Acquire");
        definition->targetNumber = target;
        definition->subType = Testing::InventoryWorld::WOOD;
        world.Package(definition->name.str(), {{"locNameId", definition->name.str()}});
    }

    // The child names the achievement that follows this one, or is empty at the end of a chain.
    // The googleId is the key looked up in the mapping, not the id the platform knows.
    std::shared_ptr<Core::Data::AchievementDefinition> Achievement(std::string name, std::string objective,
                                                                   std::string child, std::string googleId)
    {
        // The policy needs the id of the name, so it is set before the next line moves the name
        // away.
        world.entities.world.SetPolicy(Consts::Achievement, Core::GetID(name), 1, 1);
        auto achievement = world.entities.world.data.Add<Core::Data::AchievementDefinition>(std::move(name));
        achievement->objective.Set(std::move(objective));
        achievement->child.Set(std::move(child));
        achievement->googleId.Set(std::move(googleId));
        return achievement;
    }

    // Sets a policy for the item before adding one of it to the inventory. For quests and
    // achievements this is what starts them, so their definition and objective must exist by then.
    void Grant(std::int32_t kind, std::string_view name)
    {
        world.entities.world.SetPolicy(kind, Core::GetID(name), 1, 1);
        Core::Data::Obtainable obtainable(kind, Core::GetID(name), 1);
        world.entities.world.inventory.Add(obtainable, context);
    }

    // Adds the wood on the calling thread and then runs ten rounds of a frame plus the pending
    // main-thread work. Several rounds are needed to let work that was queued by an earlier round
    // finish as well.
    void GiveWood(std::int64_t amount)
    {
        Core::Data::Obtainable wood(RESOURCE, Testing::InventoryWorld::WOOD, amount);
        world.entities.world.inventory.Add(wood, context);
        for (int i = 0; i < 10; ++i)
        {
            world.frames.Frame();
            Core::MainThreadContext::RunPending();
        }
    }

    // A list that was never set, or was reset to null by a test, counts as empty.
    std::size_t Shown() const
    {
        const auto list = world.session->completedObjectiveContexts.Value();
        return list != nullptr ? list->size() : 0;
    }

    // Declared first and so destroyed last, since the systems below are given raw pointers into
    // its inventory and reference data.
    Testing::ConversionWorld world;
    RecordingSignIn signIn;
    std::shared_ptr<Core::ObjectiveSystem> objectives;
    std::shared_ptr<EngineQuestManager> quests;
    std::shared_ptr<EngineAchievementManager> achievements;
    Core::ContextContainer context;
};

TEST_F(EngineProgressionTest, ACompletedQuestIsShownOnceWithItsObjectiveAtItsTarget)
{
    auto quest = world.entities.world.data.Add<Core::Data::QuestDefinition>("Lumber");
    quest->objective.Set("GatherWood");
    quest->rewards = {Testing::Goods("Gold", 5)};
    Grant(Consts::Quest, "Lumber");
    // The row is fetched while the objective still runs, because the inventory no longer lists it
    // after completion. Holding it keeps its final value readable.
    const auto row = world.entities.world.inventory.GetInstances(Consts::Objective, Core::GetID("GatherWood"))->at(0);

    // 25 wood against a target of 10 overshoots, yet the row must stop at 10 and the quest must
    // pay its 5 gold only once.
    GiveWood(25);

    ASSERT_EQ(Shown(), 1U) << "two completions in one event are one quest done";
    EXPECT_EQ(row->value, 10) << "the popup shows the objective full";
    EXPECT_TRUE(world.entities.world.inventory.GetInstances(Consts::Objective, Core::GetID("GatherWood"))->empty());
    EXPECT_EQ(world.entities.world.inventory.GetCurrent(RESOURCE, Testing::InventoryWorld::GOLD).amount, 5);
}

TEST_F(EngineProgressionTest, AnAchievementIsReportedByItsMappedIdAndShownEvenWithoutOne)
{
    struct Case
    {
        const char* name;
        const char* googleId;
        std::vector<std::string> unlocked;
    };
    const std::vector<Case> cases = {
        {"mapped", "woodcutter", {"CgkI-woodcutter"}},
        {"missing from the mapping", "unknown", {}},
    };
    // The name attribute is the key and the element text the platform id. With woodcutter listed
    // twice, the later entry wins, so CgkI-old must not be reported.
    achievements->Initialize(R"(<?xml version="1.0"?>
<achievements>
  <!-- the platform's ids -->
  <item name="woodcutter">CgkI-old</item>
  <item name="woodcutter">CgkI-woodcutter</item>
</achievements>)");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        signIn.provider.unlocked.clear();
        // Drops the entry of the previous case; otherwise the second case would count two.
        world.session->completedObjectiveContexts.SetValue(nullptr);
        // The cases share one world, so each needs an achievement name of its own, such as
        // "Woodcutter-mapped".
        Achievement(std::string("Woodcutter-") + test.name, "GatherWood", "", test.googleId);
        Grant(Consts::Achievement, std::string("Woodcutter-") + test.name);
        {
            // One log line is expected where no id should be unlocked and none otherwise. The
            // block keeps the expectation to the wood given inside it.
            const Testing::ExpectLog unmapped("has no platform id", test.unlocked.empty() ? 1 : 0);
            GiveWood(10);
        }
        EXPECT_EQ(signIn.provider.unlocked, test.unlocked);
        EXPECT_EQ(Shown(), 1U);
    }
}

TEST_F(EngineProgressionTest, AnAchievementDoneOnAWorkerIsReportedAndShownOnTheMainThread)
{
    // A running scheduler is registered for this test, so that work finished on the worker has a
    // way back to the main thread.
    EngineLib::BehaviourUtility& scheduler = EngineLib::BehaviourUtility::CreateInstance(world.scenes);
    scheduler.StartSystem();
    world.registry->RegisterSystem<Core::IBehaviourUtility>(scheduler.AsShared(), false);
    // The element names are free: this short form is read like the longer one with achievements
    // and item, by name attribute and text.
    achievements->Initialize(R"(<a><i name="woodcutter">W</i></a>)");
    Achievement("Woodcutter", "GatherWood", "", "woodcutter");
    Grant(Consts::Achievement, "Woodcutter");

    std::thread worker(
        [this]
        {
            Core::Data::Obtainable wood(RESOURCE, Testing::InventoryWorld::WOOD, 10);
            world.entities.world.inventory.Add(wood, context);
        });
    // Joining first makes it sound to read the provider's lists here and proves that the wood was
    // already added when nothing had been reported.
    worker.join();
    EXPECT_TRUE(signIn.provider.unlocked.empty()) << "the worker leaves the report to the main thread";

    for (int i = 0; i < 10; ++i)
    {
        world.frames.Frame();
        Core::MainThreadContext::RunPending();
    }
    // One id and one true together show a single report, made on the main thread.
    EXPECT_EQ(signIn.provider.unlocked, std::vector<std::string>{"W"});
    EXPECT_EQ(signIn.provider.onMainThread, std::vector<bool>{true});
    EXPECT_EQ(Shown(), 1U);
}

TEST_F(EngineProgressionTest, AnAchievementCountsAsDoneOnlyOnceItsObjectiveRowIsGone)
{
    achievements->Initialize(R"(<a><i name="woodcutter">W</i></a>)");
    Achievement("Woodcutter", "GatherWood", "Forester", "woodcutter");
    Achievement("Forester", "GatherMoreWood", "", "forester");
    auto newPlayer = world.entities.world.newPlayer;
    // The player has already started, so this entry grants nothing by itself; Grant below creates
    // the row. AfterRead is called by hand because the entry is built in code rather than read
    // from data.
    newPlayer->obtainables.emplace_back("Achievement", "Woodcutter", Core::Data::BoostableNumber(1));
    newPlayer->obtainables.back().AfterRead();
    Grant(Consts::Achievement, "Woodcutter");

    EXPECT_TRUE(achievements->GatherCompletedAchievements(false).empty())
        << "a running objective with no progress yet is not done";
    GiveWood(10);
    // The finished achievement is listed both by its name and by its googleId. Forester is absent,
    // since its objective wants 40 wood and only 10 were given.
    EXPECT_EQ(achievements->GatherCompletedAchievements(true), (std::set<std::string>{"Woodcutter", "woodcutter"}));
}

TEST_F(EngineProgressionTest, RetroactiveGrantingUnlocksOnlyWhatThePlatformLacks)
{
    achievements->Initialize(R"(<a><i name="woodcutter">W</i><i name="forester">F</i></a>)");
    Achievement("Woodcutter", "GatherWood", "Forester", "woodcutter");
    Achievement("Forester", "GatherMoreWood", "", "forester");
    auto newPlayer = world.entities.world.newPlayer;
    newPlayer->obtainables.emplace_back("Achievement", "Woodcutter", Core::Data::BoostableNumber(1));
    newPlayer->obtainables.back().AfterRead();
    Grant(Consts::Achievement, "Woodcutter");
    GiveWood(10);
    // Finishing Woodcutter already reported W in the normal way. Clearing it leaves only what
    // retroactive granting sends from here on.
    signIn.provider.unlocked.clear();
    // The platform lists both ids as still locked, but only W may be sent, because Forester cannot
    // be done with 10 wood.
    signIn.provider.listed = {{"W", false}, {"F", false}};

    achievements->RetroactiveAchievementGranting(Core::AchievementObjectiveManager::SocialPlatform::None);
    EXPECT_TRUE(signIn.provider.unlocked.empty()) << "only the platform's own accounts take achievements";
    achievements->RetroactiveAchievementGranting(Core::AchievementObjectiveManager::SocialPlatform::GooglePlayGames);
    EXPECT_EQ(signIn.provider.unlocked, std::vector<std::string>{"W"}) << "the forester still runs";
    signIn.provider.unlocked.clear();
    // The same completed achievement is now marked as unlocked on the platform, so a second run
    // has nothing to send.
    signIn.provider.listed = {{"W", true}};
    achievements->RetroactiveAchievementGranting(Core::AchievementObjectiveManager::SocialPlatform::GooglePlayGames);
    EXPECT_TRUE(signIn.provider.unlocked.empty()) << "already unlocked there";
}

TEST_F(EngineProgressionTest, ThePlatformGetsTheMappingAndARefusedUnlockIsLoggedByWhatItReported)
{
    achievements->Initialize(R"(<a><i name="woodcutter">W</i></a>)");
    // Every pair is handed over in both directions, from platform id to key and from key to
    // platform id.
    EXPECT_EQ(signIn.provider.mappings,
              (std::vector<std::pair<std::string, std::string>>{{"W", "woodcutter"}, {"woodcutter", "W"}}));

    Achievement("Woodcutter", "GatherWood", "", "woodcutter");
    auto newPlayer = world.entities.world.newPlayer;
    newPlayer->obtainables.emplace_back("Achievement", "Woodcutter", Core::Data::BoostableNumber(1));
    newPlayer->obtainables.back().AfterRead();
    Grant(Consts::Achievement, "Woodcutter");
    signIn.provider.accepts = false;
    {
        // The live report names the achievement by its platform id W, whereas the retroactive one
        // below logs the key woodcutter. Only the start of the message is given, as the user
        // follows it.
        const Testing::ExpectLog refused("Google Play Achievement [W] reporting Failed for user [");
        GiveWood(10);
    }
    // W is still locked after the refusal, so the retroactive run tries it once more and is
    // refused again.
    signIn.provider.listed = {{"W", false}};
    const Testing::ExpectLog retroactive(
        "Retroactive Google Play Achievement [woodcutter] reporting Failed for user [");
    achievements->RetroactiveAchievementGranting(Core::AchievementObjectiveManager::SocialPlatform::GooglePlayGames);
    // Two entries, because the provider records refused attempts too: one from the live report and
    // one from the retroactive run.
    EXPECT_EQ(signIn.provider.unlocked, (std::vector<std::string>{"W", "W"}));
}

} // namespace
