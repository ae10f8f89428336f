#include <gtest/gtest.h>

#include <map>

#include "SharedLib/Conditions/OwnershipConditions.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::ENTITY;
using Testing::InventoryWorld;

/// Rewards held by a run and not yet confirmed, by kind and definition.
class PendingRewards final : public IRewardContainer
{
public:
    RowList AddSecureRewards(const ObtainableList&, ContextContainer&) override { return {}; }
    void AddInsecureRewards(const ObtainableList&) override {}
    // Looks up without inserting, so asking about an unknown pair gives 0 and leaves held
    // unchanged.
    std::int64_t GetInsecureAmount(std::int32_t type, std::int32_t subType) override
    {
        const auto found = held.find({type, subType});
        return found != held.end() ? found->second : 0;
    }
    Task<> AddExperienceEarned(std::shared_ptr<EntityInstance>, std::int64_t, ContextContainer&) override
    {
        return Tasks::Completed();
    }
    RowList ApplyInsecureRewards(ContextContainer&) override { return {}; }
    void Clear(ContextContainer&) override {}

    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> held;
};

// The world is a base class and rewards is declared before services, so what the bundle points to
// is built before it and destroyed after it.
class OwnershipConditionsTest : public ::testing::Test, public Testing::OwnedEntityWorld
{
protected:
    OwnershipConditionsTest() : services{&world.inventory, &rewards, world.data.reference.get(), &systems} {}

    std::int32_t Evaluate(ICondition&& kind, std::string subType = "")
    {
        const Data::Condition condition("Kind", std::move(subType), "Equal", 0);
        return kind.Evaluate(condition, context);
    }

    PendingRewards rewards;
    Conditions::OwnershipServices services;
    ContextContainer context;
};

TEST_F(OwnershipConditionsTest, OwnedAmountsIncludeWhatTheRunHasEarned)
{
    world.StartNewPlayer();
    rewards.held[{ENTITY, GetID("Ruby")}] = 2;
    rewards.held[{GetID("AdTicket"), GetID("Pass")}] = 5;
    rewards.held[{GetID("Scroll"), GetID("Pass")}] = 3;
    rewards.held[{GetID("Quest"), GetID("Hunt")}] = 1;

    // The new player owns one Ruby and the run holds two more, which makes 3.
    EXPECT_EQ(Evaluate(Conditions::EntityOwned(services), "Ruby"), 3);
    EXPECT_EQ(Evaluate(Conditions::ScrollOwned(services), "Pass"), 3);
    EXPECT_EQ(Evaluate(Conditions::AdTicketOwned(services), "Pass"), 3)
        << "pending scrolls of the ticket's id count, pending tickets do not";
    EXPECT_EQ(Evaluate(Conditions::QuestInsecureAcquired(services), "Hunt"), 1);
    // Set up only now, because the check just above names a subtype and logs nothing; without one
    // the answer is 0 and a message.
    const Testing::ExpectLog dataError("Can't check a QuestInsecureAcquired without a subtype defined");
    EXPECT_EQ(Evaluate(Conditions::QuestInsecureAcquired(services)), 0);
}

TEST_F(OwnershipConditionsTest, EntityRowsAreSearchedByLevelTagAndHolder)
{
    EXPECT_EQ(Evaluate(Conditions::EntityHighestLevel(services)), 0) << "no rows at all";
    world.StartNewPlayer();
    const InventoryRow swordRow = world.inventory.GetInstances(ENTITY, GetID("Sword"))->front();
    {
        // Held in its own block so that the inventory context spans the level change and its
        // update, and is gone before the inventory is loaded again.
        const InventoryContext scope = world.inventory.GetContext();
        swordRow->level = 8;
        world.inventory.Update(swordRow);
    }
    world.inventory.LoadFromLocalStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>());

    // Without a subtype all entity rows compete and the sword's new level 8 wins; naming Hero
    // narrows the search to the hero's 3.
    EXPECT_EQ(Evaluate(Conditions::EntityHighestLevel(services)), 8);
    EXPECT_EQ(Evaluate(Conditions::EntityHighestLevel(services), "Hero"), 3);
    EXPECT_EQ(Evaluate(Conditions::EntityTagOwned(services), "Weapon"), 1);
    EXPECT_EQ(Evaluate(Conditions::EntityIsEquipped(services)), 0);
    const InventoryRow heroRow = world.inventory.GetInstances(ENTITY, GetID("Hero"))->front();
    // Null here proves that no entity exists for the row yet, so the one found after the next
    // check must have been made by that check.
    ASSERT_EQ(world.inventory.GetPersistentEntity(heroRow, &systems, context, nullptr, false), nullptr);
    EXPECT_EQ(Evaluate(Conditions::EntityIsEquipped(services), "Hero"), 0) << "no one holds the hero";
    EXPECT_NE(world.inventory.GetPersistentEntity(heroRow, &systems, context, nullptr, false), nullptr)
        << "the entities looked at are made and kept";
    // Relies on the Hero check before it: the ruby was created as part of the hero's equipment and
    // so already has a holder.
    EXPECT_EQ(Evaluate(Conditions::EntityIsEquipped(services), "Ruby"), 1) << "made with the hero's tree";
}

} // namespace
} // namespace Core
