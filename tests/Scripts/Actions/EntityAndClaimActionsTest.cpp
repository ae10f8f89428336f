/*
 * Runs client actions for paying a cost, raising an entity's level and claiming leaderboard
 * rewards against an inventory in memory and a connection that records requests. The fixture
 * registers its managers on the registry the screens use, so actions and screens see the same
 * state. A test builds an item with Item, passes it as the target through Run, and then checks the
 * inventory, the sent requests and the top screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "CoreLib/Context/Consts.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{
namespace
{

using Testing::InventoryWorld;
namespace Net = Shared::NetMessages;

/// Grants one gold per claim, so that a second grant shows.
class GoldBoards final : public Core::ILeaderboardManager, public Core::Object
{
public:
    explicit GoldBoards(InventoryWorld& world) : m_world(world) {}

    bool TryGetDeltas(std::shared_ptr<Core::LeaderboardPointDeltas>&) override { return false; }
    void AddPoints(std::int32_t, std::int32_t, std::int64_t) override {}
    // Changes the inventory itself and also returns what it gave. Having no memory of earlier
    // claims, it would pay again on a second call, so guarding against that is left to the action
    // under test.
    std::optional<std::vector<Core::Data::Obtainable>> ClaimRewards(const Core::LeaderboardParticipant&,
                                                                    Core::ContextContainer&) override
    {
        m_world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {1});
        return std::vector<Core::Data::Obtainable>{
            Core::Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1)};
    }
    bool IsFinished(const Core::LeaderboardParticipant&) override { return true; }

private:
    // Borrowed from the fixture, which must outlive the registered manager.
    InventoryWorld& m_world;
};

// The player's hero (level 3 of 5, each level costing 60 gold), the action library and a connection whose answers
// the test chooses, on the screens' registry.
class EntityAndClaimActionsTest : public ::testing::Test
{
protected:
    EntityAndClaimActionsTest()
    {
        auto& world = player.entities.world;
        auto& systems = *screens.systems;
        // The inventory is a member of the player's world, so the shared pointer gets a deleter
        // that does nothing; the default one would delete an object it does not own.
        systems.RegisterSystem<Core::IInventoryManager>(
            std::shared_ptr<Core::IInventoryManager>(&world.inventory, [](Core::IInventoryManager*) {}), false);
        systems.RegisterSystem<Core::IEntityManager>(player.entities.manager, false);
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
        systems.RegisterSystem<Core::ILeaderboardManager>(std::make_shared<GoldBoards>(world), false);
        library = std::make_shared<QuarrinActionLibrary>(&systems);
        systems.RegisterSystem<Core::Actions::IActionLibrary>(library, false);
    }

    // Makes a new scene object on every call, so values from an earlier item never leak into the
    // next. The scene owns the object, and the returned reference is good for as long as the
    // object stays there.
    EngineLib::ModelContext& Item(const std::vector<std::pair<std::string, Core::Value>>& values)
    {
        Engine::SceneObject& object = screens.stage.app.Scenes().ActiveScene().CreateObject("Item");
        auto& context = object.AddComponent<EngineLib::ModelContext>();
        for (const auto& [key, value] : values)
        {
            context.SetValue(key, value);
        }
        return context;
    }

    void Run(std::string_view name, EngineLib::ModelContext& target)
    {
        // The target is set on a child context, so the hero's own context is not changed and runs
        // do not see each other's target.
        Core::ContextHandle context = player.entities.Hero()->context->CreateChild();
        context->Set(Core::Data::Consts::Target, ModelContextValue::Of(&target));
        library->RunAction(name, {}, *context);
        // Gives up the test's handle before any frame runs. Work that the action continues over
        // later frames has to keep alive whatever it needs by itself.
        context = {};
        screens.Frames(6);
    }

    // Counts requests of type T, including types derived from it, since the last time the list was
    // cleared.
    template <typename T>
    std::size_t SentCount() const
    {
        std::size_t count = 0;
        for (const auto& request : connection->sent)
        {
            count += std::dynamic_pointer_cast<T>(request) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Must stay ahead of `player`, whose initializer takes the registry from it; members are built
    // in the order they are declared.
    Testing::ScreenWorld screens;
    Testing::PlayerConditions player{*screens.systems};
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
    std::shared_ptr<QuarrinActionLibrary> library;
};

TEST_F(EntityAndClaimActionsTest, TheTestOfOneCostShowsTheAmountThatIsMissing)
{
    auto& world = player.entities.world;
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {10});
    // Exactly what the player owns: 10 of 10 is enough, so the comparison must include equality.
    // The later cost of 25 is 15 short.
    const Core::Data::Obtainable affordable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 10);
    EXPECT_TRUE(Actions::TestAffordability(*screens.systems, affordable));
    screens.Frames(6);
    // The cast also gives null when the layer is empty, so this passes with no screen or with a
    // different one.
    EXPECT_EQ(dynamic_cast<ResourceMissingScreen*>(screens.Layer().GetTop()), nullptr);

    const Core::Data::Obtainable tooMuch(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 25);
    EXPECT_FALSE(Actions::TestAffordability(*screens.systems, tooMuch));
    screens.Frames(6);
    auto* shown = dynamic_cast<ResourceMissingScreen*>(screens.Layer().GetTop());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->modelContext(), nullptr);
    const std::optional<Core::Value> costs = (*shown->modelContext())[ResourceMissingScreen::COSTS_MISSING_KEY];
    ASSERT_TRUE(costs.has_value());
    const auto* list = costs->GetList();
    // GetList returns a pointer to a list pointer. The outer one is null when the value is no
    // list, the inner one when the list itself is absent, so both are checked before use.
    ASSERT_TRUE(list != nullptr && *list != nullptr);
    EXPECT_EQ((*list)->size(), 1U);
}

TEST_F(EntityAndClaimActionsTest, APaidLevelIsSentOnlyWhenItCanBeMade)
{
    struct Case
    {
        const char* name;
        /// Added to what the earlier cases left.
        std::int64_t gold;
        const char* condition;
        std::int32_t level;
        std::size_t sent;
        bool shortfallShown;
    };
    // The order matters because gold carries over. The first case has 30 of the 60 needed. The
    // second adds 70, making 100, but its condition stops it and nothing is spent. The third adds
    // none and pays 60 out of those 100.
    const Case CASES[] = {
        {"too little gold", 30, "", 3, 0, true},
        {"the level's condition fails", 70, "Closed", 3, 0, false},
        {"paid", 0, "", 4, 1, false},
    };
    // Definitions are handed out as const; the cast lets the test edit the table in place, so the
    // action sees the changed condition.
    auto table = std::const_pointer_cast<Core::Data::EntityLevelDefinition>(
        player.entities.world.data.data->GetData<Core::Data::EntityLevelDefinition>("HeroLevels"));
    // The entry of the level to be reached: the hero stands at 3, so the condition for 4 decides.
    auto* next = const_cast<Core::Data::EntityProgression*>(table->levels->Find(4));
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        auto& world = player.entities.world;
        if (c.gold > 0)
        {
            world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {c.gold});
        }
        next->condition = Core::RecordText(c.condition);
        const auto hero = player.entities.Hero();
        // Undoes what an earlier case may have raised, and the next line drops its requests, so
        // level and count belong to this case alone.
        hero->level = 3;
        connection->sent.clear();

        Run("EnginePaidEntityLevel", Item({{"Instance", Core::Value(hero)}}));

        EXPECT_EQ(hero->level, c.level);
        EXPECT_EQ(SentCount<Net::EntityPaidLevelRequest>(), c.sent);
        EXPECT_EQ(dynamic_cast<ResourceMissingScreen*>(screens.Layer().GetTop()) != nullptr, c.shortfallShown);
        // Without this, the shortfall screen of the first case would still be on top and be
        // counted in the second.
        screens.Layer().PopAllScreens();
        screens.Frames(4);
    }
}

TEST_F(EntityAndClaimActionsTest, AFailedClaimGrantsItsRewardsOnceAndARetryOnlyAsksAgain)
{
    auto package = player.entities.world.data.Add<Core::Data::DisplayPackageData>("Delve");
    package->contents.emplace();
    package->contents->Add("locNameId", "DelveName");
    auto participant = std::make_shared<Core::LeaderboardParticipant>();
    // The board's id fills the upper 32 bits and the player's id 7 the lower ones. The id is
    // widened to 64 bits before the shift, since shifting a 32-bit value by 32 is undefined. The
    // item below carries the same two parts separately.
    participant->id = (std::int64_t{Core::GetID("Delve")} << 32) | 7;
    auto& board = Item({{"LeaderboardId", Core::Value(Core::GetID("Delve"))},
                        {"PlayerId", Core::Value(std::int32_t{7})},
                        {"Participant", Core::Value(participant)}});
    const auto gold = [&] { return player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD); };

    {
        // No answer has been chosen yet, so the request fails. The block limits the expected log
        // line to this first run.
        Testing::ExpectLog failed("but request failed");
        Run("EngineClaimLeaderboardRewards", board);
    }
    // The reward is paid although the server did not confirm the claim.
    EXPECT_EQ(gold(), (std::vector<std::int64_t>{1}));

    connection->answer = [](const Core::BaseRequestMessage&) { return std::make_shared<Core::SuccessResponse>(); };
    Run("EngineClaimLeaderboardRewards", board);
    EXPECT_EQ(gold(), (std::vector<std::int64_t>{1})) << "the retry pays nothing more";
    // Both attempts reach the server; only the payment is skipped the second time.
    EXPECT_EQ(SentCount<Net::LeaderboardClaimRewardsRequest>(), 2u);
}

} // namespace
} // namespace Scripts
