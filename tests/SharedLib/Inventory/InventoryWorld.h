#pragma once
// An inventory over a store in memory, with game data that tests fill with item policies and grants, the real
// rules system, and an objective system that records the events it is told.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "SharedLib/Inventory/MemoryInventoryStorage.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Rules/TestGameData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Testing
{

/// One objective event as the inventory raised it.
struct ObjectiveEvent
{
    std::string name;
    std::int64_t progress = 0;
    std::int32_t subType = 0;

    friend bool operator==(const ObjectiveEvent&, const ObjectiveEvent&) = default;
};

class RecordedObjectives : public Core::IObjectiveSystem
{
public:
    class NoSession : public Core::IObjectiveSessionData
    {
    public:
        void Reset() override {}
    };

    void Event(std::string_view eventName, std::int64_t progress, Core::ContextContainer*,
               std::int32_t eventSubType) override
    {
        events.push_back({std::string(eventName), progress, eventSubType});
    }
    void Event(std::string_view eventName, std::int64_t progress, Core::ContextContainer* context) override
    {
        Event(eventName, progress, context, 0);
    }
    void Track(const std::shared_ptr<Core::Storage::InventoryInstance>& row) override { tracked.push_back(row); }
    void UnTrack(const std::shared_ptr<Core::Storage::InventoryInstance>&) override {}
    void LoadFromInventory(Core::IInventoryManager&) override {}
    Core::IObjectiveSessionData& SessionData() override { return m_session; }

    std::vector<ObjectiveEvent> events;
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> tracked;

private:
    NoSession m_session;
};

class InventoryWorld
{
public:
    static constexpr std::int64_t PLAYER = 7;
    static constexpr std::int32_t RESOURCE = Core::GetID("Resource");
    static constexpr std::int32_t GOLD = Core::GetID("Gold");
    static constexpr std::int32_t WOOD = Core::GetID("Wood");
    static constexpr std::int32_t ORE = Core::GetID("Ore");
    static constexpr std::int32_t SCROLL = Core::GetID("Scroll");
    static constexpr std::int32_t CAVE = Core::GetID("Cave");

    InventoryWorld()
        : tuning(data.Add<Core::Data::GlobalData>("Global")),
          newPlayer(data.Add<Core::Data::ObtainablesDefinition>("NewPlayer")),
          storage(std::make_shared<MemoryInventoryStorage>()), inventory(dataCenter, storage)
    {
        Core::InventoryCollaborators collaborators;
        collaborators.gameDataRef = data.reference;
        collaborators.rulesManager = &rules;
        collaborators.objectiveSystem = &objectives;
        inventory.SetCollaborators(collaborators);
    }

    /// Sets the limits of one pair of kind and definition.
    void SetPolicy(std::int32_t type, std::int32_t subType, double valueLimit, double stackLimit)
    {
        tuning->itemPolicyByTypeThenSubType[type][subType] = Core::Data::InventoryItemPolicy(
            Core::Data::BoostableNumber(valueLimit), Core::Data::BoostableNumber(stackLimit));
    }

    /// Loads player 7 with no stored rows: the counter row and the "NewPlayer" grant.
    void StartNewPlayer() { inventory.LoadSession(PLAYER, std::make_shared<Core::BoostMap>(), {}); }

    /// Places rows of the given values as they are, as if they had come from the server.
    void GiveRows(std::int32_t type, std::int32_t subType, const std::vector<std::int64_t>& values)
    {
        const Core::InventoryContext scope = inventory.GetContext();
        for (const std::int64_t value : values)
        {
            auto row = std::make_shared<Core::Storage::InventoryInstance>();
            row->id = inventory.GenerateUniqueID();
            row->playerId = PLAYER;
            row->type = type;
            row->subType = subType;
            row->level = 1;
            row->value = value;
            inventory.ReconcileAdd(row);
        }
    }

    /// The values of the pair's rows, in list order.
    std::vector<std::int64_t> Values(std::int32_t type, std::int32_t subType) const
    {
        std::vector<std::int64_t> values;
        const Core::InventoryRowList rows = inventory.GetInstances(type, subType);
        for (const Core::InventoryRow& row : *rows)
        {
            values.push_back(row->value);
        }
        return values;
    }

    /// Every row in memory as (id, type, subType, level, value), in inventory order.
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> Rows() const
    {
        std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> rows;
        for (const Core::InventoryRow& row : inventory.GetInstances())
        {
            rows.emplace_back(row->id, row->type, row->subType, row->level, row->value);
        }
        return rows;
    }

    /// Every stored row in the same form, in the order of the store.
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> StoredRows() const
    {
        std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> rows;
        for (const auto& [id, row] : storage->Stored())
        {
            rows.emplace_back(row.id, row.type, row.subType, row.level, row.value);
        }
        return rows;
    }

    TestGameData data;
    std::shared_ptr<Core::Data::GlobalData> tuning;
    std::shared_ptr<Core::Data::ObtainablesDefinition> newPlayer;
    Core::DataCenter dataCenter;
    Core::RulesSystem rules{nullptr, nullptr};
    RecordedObjectives objectives;
    std::shared_ptr<MemoryInventoryStorage> storage;
    Core::InventoryManager inventory;
};

} // namespace Testing
