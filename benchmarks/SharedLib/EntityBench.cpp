// Entities as the game makes them: a monster rebuilt from its inventory row with the pieces its row records, then
// let go of, as every load and every combat set-up does; and the stat reads that every turn makes through the
// boost maps of a piece and its holder.

#include <benchmark/benchmark.h>

#include "SharedLib/Entities/EntityWorld.h"

namespace
{

using namespace Core;
using Testing::Entity;
using Testing::GiveSlots;

std::vector<std::shared_ptr<Data::NamedResource>> Bestiary()
{
    auto knight = Entity("Knight");
    GiveSlots(*knight, {{"Hands", 10, ""}, {"Abilities", 10, ""}});
    knight->levelDataName = RecordText("KnightLevels");
    knight->levelModifier = Data::BoostableNumber(0.0);
    std::vector<double> health;
    for (int level = 1; level <= 30; ++level)
    {
        health.push_back(100.0 + 10.0 * level);
    }
    return {knight, Testing::Levels("KnightLevels", health), Entity("Sword", {}, 1), Entity("Shield", {}, 1),
            Entity("Fireball", {}, 1)};
}

Storage::InventoryInstance KnightRow()
{
    Storage::InventoryInstance row;
    row.id = (std::int64_t{7} << 32) | 2;
    row.playerId = 7;
    row.type = GetID("Entity");
    row.subType = GetID("Knight");
    row.level = 12;
    auto stored = std::make_shared<Storage::EntityStoredData>();
    stored->startLevel = 1;
    auto hands = std::make_shared<Storage::EquipmentList>();
    hands->equipIds = {GetID("Sword"), GetID("Shield")};
    auto abilities = std::make_shared<Storage::EquipmentList>();
    abilities->equipIds = {GetID("Fireball")};
    stored->equipment = {hands, abilities};
    row.SetMetaData(stored);
    return row;
}

void EntityFromRow(benchmark::State& state)
{
    Testing::EntityWorld world(Bestiary());
    const Storage::InventoryInstance row = KnightRow();
    for (auto _ : state)
    {
        const EntityPtr knight = world.manager->CreateEntityInstance(row, world.root, nullptr);
        benchmark::DoNotOptimize(knight->health);
        knight->ReleaseTree();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EntityFromRow);

void BoostedStatReads(benchmark::State& state)
{
    Testing::EntityWorld world(Bestiary());
    const EntityPtr knight = world.Make("Knight", 12);
    const EntityPtr sword = world.Make("Sword");
    world.manager->Equip(*knight, sword);
    sword->statByName.insert_or_assign("Attack", Data::BoostableNumber(25.0, {GetID("Might"), GetID("Rage")}));
    for (const char* boost : {"Might", "Rage"})
    {
        BoostParts parts;
        parts.boostId = GetID(boost);
        parts.percent = 10.0F;
        knight->boostMap->Add(parts);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sword->GetStat("Attack"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BoostedStatReads);

} // namespace
