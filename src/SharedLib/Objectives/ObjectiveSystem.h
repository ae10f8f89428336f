#pragma once
/// The shared objective system: progresses the tracked objective rows on each
/// objective event and completes those that reach their target.
///
/// Rows of one list are progressed from the last tracked to the first, so a
/// completion may take its own row out while the walk goes on. Progress past
/// the target carries over: a target of 10 that receives 25 completes twice
/// and keeps 5. Events come from the main thread and from the workers of
/// combats and dungeon rooms, always under the world lock, which also
/// serialises the progress of a row and its save.

#include <cstdint>
#include <memory>
#include <string_view>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Objectives/ObjectiveSessionData.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core
{

class ObjectiveSystem : public IObjectiveSystem, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ObjectiveSystem, "Core.ObjectiveSystem")

    /// What the system works with; normally injected, given here for a system made outside a registry.
    struct Services
    {
        IConditionLibrary* conditionLibrary = nullptr;
        DataRef<Data::IGameData>* gameDataRef = nullptr;
        Systems::IGameSystems* gameSystems = nullptr;
        IInventoryManager* inventory = nullptr;
    };

    /// Publishes the session data through `dataCenter` when there is one.
    explicit ObjectiveSystem(IDataCenter* dataCenter = nullptr);
    ObjectiveSystem(IDataCenter* dataCenter, const Services& services);

    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
               std::int32_t eventSubType) override;
    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context) override;
    void Track(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem) override;
    void UnTrack(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem) override;
    void LoadFromInventory(IInventoryManager& inventory) override;
    IObjectiveSessionData& SessionData() override { return *m_sessionData->Ref(); }

    /// Rebuilds the index from the injected inventory.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();

private:
    /// Progresses every row of `rows`, from the last to the first.
    void ProgressAll(const ObjectiveSessionData::RowList& rows, std::string_view eventName, std::int64_t progress,
                     ContextContainer* context);
    void Progress(const InventoryRow& row, std::int64_t progress, ContextContainer* context);
    void Complete(const InventoryRow& row, std::int32_t completions, ContextContainer* context);
    /// The list a row of `definition` is tracked in; created when `create`, else null when there is none.
    ObjectiveSessionData::RowList ListFor(const Data::ObjectiveDefinition& definition, bool create);
    Data::DefinitionPtr<Data::ObjectiveDefinition> DefinitionOf(const Storage::InventoryInstance& row) const;
    ObjectiveSessionData& Index() { return *m_sessionData->Ref(); }
    IInventoryManager& Inventory() const;

protected:
    IConditionLibrary* m_conditionLibrary = nullptr;
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    Systems::IGameSystems* m_gameSystems = nullptr;
    IInventoryManager* m_inventory = nullptr;
    SyncManager* m_syncManager = nullptr;

private:
    std::shared_ptr<DataRef<ObjectiveSessionData>> m_sessionData;
};

} // namespace Core
