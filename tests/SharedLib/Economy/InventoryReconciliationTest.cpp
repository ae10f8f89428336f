#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "SharedLib/Economy/InventoryReconciliation.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"

namespace Core::Economy
{
namespace
{

using Testing::InventoryWorld;

constexpr std::int32_t GOLD = InventoryWorld::GOLD;
constexpr std::int32_t WOOD = InventoryWorld::WOOD;
constexpr std::int32_t ORE = InventoryWorld::ORE;
constexpr std::int32_t RESOURCE = InventoryWorld::RESOURCE;

// Player 7 with one row of gold (10) and one of wood (4), weighed 2 and 5; ore weighs 3, and the threshold is 10.
struct Ledger
{
    Ledger() : reconciliation(world.inventory, world.inventory, *world.data.data)
    {
        world.tuning->mistrustByTypeThenSubType[RESOURCE][GOLD] = 2;
        world.tuning->mistrustByTypeThenSubType[RESOURCE][WOOD] = 5;
        world.tuning->mistrustByTypeThenSubType[RESOURCE][ORE] = 3;
        world.tuning->globalVariables["TrustThreshold"] = "10";
        world.StartNewPlayer();
        world.GiveRows(RESOURCE, GOLD, {10});
        world.GiveRows(RESOURCE, WOOD, {4});
    }

    /// The server's copy of every local row.
    InventoryRows ServerCopy() const
    {
        InventoryRows rows;
        for (const InventoryRow& row : world.inventory.GetInstances())
        {
            rows.push_back(std::make_shared<Storage::InventoryInstance>(*row));
        }
        return rows;
    }

    InventoryRow Local(std::int32_t subType) const { return world.inventory.GetInstances(RESOURCE, subType)->at(0); }

    InventoryWorld world;
    InventoryReconciliation reconciliation;
};

TEST(InventoryReconciliationTest, ARowOfTheSameIdIsTakenOverAndWeighed)
{
    struct Case
    {
        const char* name;
        std::int32_t serverSubType;
        std::int64_t serverValue;
        std::int32_t levelChange;
        std::int64_t mistrust;
        std::int32_t levelAfter;
    };
    const Case cases[] = {
        {"a raised value weighs each unit", GOLD, 15, 0, 10, 1},
        // Kept: when value and level both differ only the value is taken.
        {"value and level differ: only the value", GOLD, 12, 4, 4, 1},
        {"five levels up weigh one unit", GOLD, 10, 5, 2, 6},
        {"two levels down weigh nothing but are taken", GOLD, 10, -2, 0, -1},
        {"nothing differs", GOLD, 10, 0, 0, 1},
        {"another kind: the old weight leaves, the new enters", WOOD, 3, 2, -20 + 15, 3},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        Ledger fresh;
        const InventoryRow local = fresh.Local(GOLD);
        auto server = std::make_shared<Storage::InventoryInstance>(*local);
        server->subType = entry.serverSubType;
        server->value = entry.serverValue;
        server->level += entry.levelChange;
        server->data = std::vector<std::uint8_t>{1, 2};
        std::int64_t mistrust = 0;

        fresh.reconciliation.ReconcileInventorySameId(*fresh.world.tuning, local, server, mistrust);

        EXPECT_EQ(mistrust, entry.mistrust);
        EXPECT_EQ(local->value, entry.serverValue);
        EXPECT_EQ(local->level, entry.levelAfter);
        EXPECT_EQ(fresh.world.inventory.GetFromInstanceId(local->id), local);
        const InventoryRowList pair = fresh.world.inventory.GetInstances(RESOURCE, entry.serverSubType);
        EXPECT_NE(std::find(pair->begin(), pair->end(), local), pair->end());
    }
}

TEST(InventoryReconciliationTest, RowsAreAddedRemovedAndRetypedAndAllOfItIsStored)
{
    Ledger ledger;
    InventoryRows server = ledger.ServerCopy();
    const std::int64_t goldId = ledger.Local(GOLD)->id;
    const std::int64_t woodId = ledger.Local(WOOD)->id;
    // The server dropped the wood, holds more gold, and has a row of ore the client never saw.
    std::erase_if(server, [&](const InventoryRow& row) { return row->id == woodId; });
    for (const InventoryRow& row : server)
    {
        if (row->id == goldId)
        {
            row->value = 13;
        }
    }
    auto ore = std::make_shared<Storage::InventoryInstance>(*ledger.Local(GOLD));
    ore->id = goldId + 100;
    ore->subType = ORE;
    ore->value = 3;
    server.insert(server.begin(), ore);

    // 2 × 3 for the gold, 3 × 3 for the ore, less 5 × 4 for the wood: a negative total, which is trusted.
    EXPECT_TRUE(ledger.reconciliation.ReconcileInventory(server, false));

    EXPECT_EQ(ledger.world.Values(RESOURCE, GOLD), (std::vector<std::int64_t>{13}));
    EXPECT_EQ(ledger.world.Values(RESOURCE, ORE), (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(ledger.world.Values(RESOURCE, WOOD).empty());
    auto sorted = [](auto rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sorted(ledger.world.StoredRows()), sorted(ledger.world.Rows()));
}

TEST(InventoryReconciliationTest, RowsTheServerSendsInAnotherOrderAreFoundByIdOnEveryCall)
{
    Ledger ledger;
    {
        // Ids far apart and unevenly spaced, as rows restored from several sources can be, so that look-ups by id
        // meet each other in the table and not only one after the other.
        const InventoryContext scope = ledger.world.inventory.GetContext();
        for (std::int64_t i = 0; i < 300; ++i)
        {
            auto row = std::make_shared<Storage::InventoryInstance>(*ledger.Local(GOLD));
            row->id = (InventoryWorld::PLAYER << 32) + 1000 + i * i * 37;
            row->subType = ORE;
            row->value = 1;
            ledger.world.inventory.ReconcileAdd(row);
        }
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        InventoryRows server = ledger.ServerCopy();
        std::reverse(server.begin(), server.end());
        for (const InventoryRow& row : server)
        {
            if (row->subType == ORE)
            {
                row->value = 2 + pass;
            }
        }
        const auto ids = [&ledger]
        {
            std::vector<std::int64_t> order;
            for (const auto& row : ledger.world.Rows())
            {
                order.push_back(std::get<0>(row));
            }
            return order;
        };
        const std::vector<std::int64_t> before = ids();

        // 300 ore rows, one more unit each: 900 over the threshold.
        const Testing::ExpectLog mistrust("Massive Mistrust Detected [900]");
        EXPECT_FALSE(ledger.reconciliation.ReconcileInventory(server, true));
        EXPECT_EQ(ids(), before) << "every row was found: nothing added, nothing removed";
        EXPECT_EQ(ledger.world.Values(RESOURCE, ORE), std::vector<std::int64_t>(300, 2 + pass));
    }
}

TEST(InventoryReconciliationTest, RowsWhoseIdsCrowdOneSlotAreToldApart)
{
    // Rows are found by the running number in the lower half of their ids: each case crowds ids onto the same or
    // neighbouring slots. The server drops the first ore row on one call and sends it back on the next, so a
    // slot filled by an earlier call must read as free.
    struct Case
    {
        const char* name;
        std::int64_t (*id)(std::int64_t i);
    };
    const Case cases[] = {
        {"one running number under many players", [](std::int64_t i) { return ((10 + i) << 32) + 5; }},
        {"running numbers a power of two apart",
         [](std::int64_t i) { return (InventoryWorld::PLAYER << 32) + (i << 12); }},
        {"running numbers at the top of the lower half",
         [](std::int64_t i) -> std::int64_t { return (InventoryWorld::PLAYER << 32) + 0xFFFFFFFFll - i; }},
        {"negative ids", [](std::int64_t i) { return -1 - i * 65536; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        {
            const InventoryContext scope = ledger.world.inventory.GetContext();
            for (std::int64_t i = 0; i < 40; ++i)
            {
                auto row = std::make_shared<Storage::InventoryInstance>(*ledger.Local(GOLD));
                row->id = c.id(i);
                row->subType = ORE;
                row->value = 1;
                ledger.world.inventory.ReconcileAdd(row);
            }
        }
        const InventoryRows all = ledger.ServerCopy();
        for (int pass = 0; pass < 4; ++pass)
        {
            SCOPED_TRACE(pass);
            const bool dropped = pass % 2 == 0;
            InventoryRows server;
            for (const InventoryRow& row : all)
            {
                if (!(dropped && row->id == c.id(0)))
                {
                    server.push_back(std::make_shared<Storage::InventoryInstance>(*row));
                }
            }
            // The first two rows stay first, so that the rest are all looked up by id, last to first.
            std::reverse(server.begin() + 2, server.end());
            // The dropped row gives back 3 of mistrust, the one brought back costs 3 again: both below the threshold.
            EXPECT_TRUE(ledger.reconciliation.ReconcileInventory(server, false));
            std::vector<std::int64_t> ids;
            for (const auto& row : ledger.world.Rows())
            {
                ids.push_back(std::get<0>(row));
            }
            EXPECT_EQ(ids.size(), dropped ? all.size() - 1 : all.size());
            EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id(0)), dropped ? 0 : 1);
            EXPECT_EQ(ledger.world.Values(RESOURCE, ORE), std::vector<std::int64_t>(dropped ? 39 : 40, 1));
        }
    }
}

TEST(InventoryReconciliationTest, AServerRowRepeatedUnderOneIdIsAddedAndWeighedOnce)
{
    Ledger ledger;
    InventoryRows server = ledger.ServerCopy();
    auto ore = std::make_shared<Storage::InventoryInstance>(*ledger.Local(GOLD));
    ore->id = ledger.Local(GOLD)->id + 100;
    ore->subType = ORE;
    ore->value = 2;
    server.insert(server.begin(), ore);
    server.push_back(std::make_shared<Storage::InventoryInstance>(*ore));

    // 3 × 2 for the ore the client never saw, below the threshold of 10; its repeat finds the row just added and
    // changes nothing, where a second weighing would have made 12.
    EXPECT_TRUE(ledger.reconciliation.ReconcileInventory(server, false));
    EXPECT_EQ(ledger.world.Values(RESOURCE, ORE), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(ledger.world.Values(RESOURCE, GOLD), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(ledger.world.Values(RESOURCE, WOOD), (std::vector<std::int64_t>{4}));
}

TEST(InventoryReconciliationTest, ALocalRowPushedOutOfTheBagByAnotherOfItsIdIsStillTakenOverWhenNamedAgain)
{
    Ledger ledger;
    const std::int64_t goldId = ledger.Local(GOLD)->id;
    const auto copyOfGold = [&ledger] { return std::make_shared<Storage::InventoryInstance>(*ledger.Local(GOLD)); };
    {
        const InventoryContext scope = ledger.world.inventory.GetContext();
        auto twin = copyOfGold();
        twin->value = 20;
        ledger.world.inventory.ReconcileAdd(twin);
    }
    // Taking over the twin's 21 puts it in the first gold row's place in their list, so that only this call
    // still holds that row; a row the server adds ends the common start, and a later row under the same id takes
    // 12 over into the first row, which the call found first under the id.
    InventoryRows server = ledger.ServerCopy();
    server[2]->value = 21;
    auto ore = copyOfGold();
    ore->id = goldId + 100;
    ore->subType = ORE;
    ore->value = 1;
    auto gold = copyOfGold();
    gold->value = 12;
    server.back() = ore;
    server.push_back(gold);

    // 2 × 1 for the twin, 3 × 1 for the ore, 2 × 2 for the first row, less 5 × 4 for the wood the server dropped.
    EXPECT_TRUE(ledger.reconciliation.ReconcileInventory(server, false));
    EXPECT_EQ(ledger.world.Values(RESOURCE, GOLD), (std::vector<std::int64_t>{12, 21}));
    EXPECT_EQ(ledger.world.inventory.GetFromInstanceId(goldId)->value, 12);
    EXPECT_TRUE(ledger.world.Values(RESOURCE, WOOD).empty());
}

TEST(InventoryReconciliationTest, AMistrustAtTheThresholdIsReportedAndStopsSavingUnlessForced)
{
    for (const bool force : {false, true})
    {
        SCOPED_TRACE(force);
        Ledger fresh;
        InventoryRows server = fresh.ServerCopy();
        const std::int64_t goldId = fresh.Local(GOLD)->id;
        for (const InventoryRow& row : server)
        {
            if (row->id == goldId)
            {
                row->value = 15;
            }
        }
        {
            const Testing::ExpectLog mistrust("Massive Mistrust Detected [10]");
            std::optional<Testing::ExpectLog> stopped;
            if (!force)
            {
                stopped.emplace("Error detected");
            }
            EXPECT_FALSE(fresh.reconciliation.ReconcileInventory(server, force));
        }
        // The server's rows are taken over either way.
        EXPECT_EQ(fresh.world.Values(RESOURCE, GOLD), (std::vector<std::int64_t>{15}));
        const auto stored = fresh.world.StoredRows();
        const bool saved = std::find(stored.begin(), stored.end(),
                                     std::make_tuple(goldId, RESOURCE, GOLD, 1, std::int64_t{15})) != stored.end();
        EXPECT_EQ(saved, force);
    }
}

} // namespace
} // namespace Core::Economy
