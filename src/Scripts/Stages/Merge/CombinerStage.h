#pragma once
/// The merge stages: the scene behind the crafting screen, with one display
/// position per side of a merge and a spot where the merged result shows.
///
/// The crafting screen fills and empties the sides through `ICombinerStage`;
/// a stage never decides what may be merged, never crafts and never sends
/// anything. What always holds:
/// - one entity object stands in at most one side (rows of the same entity
///   give the same object, so placing it on the other side changes nothing);
/// - a side's display context holds the converted entity only while it stands
///   there; each placement and removal is announced on the game's message hub,
///   whose sounds play on them;
/// - the animation rests in its "Default" state with no progress and no
///   result, except from `SetResult` until at least five seconds later.
///
/// `EquipCraftStage` (equipment) and `MonsterCombinerStage` (monsters) are
/// twins that differ only in the name they are registered and pushed under.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Events/EventMessages.h"
#include "Engine/Animation/Animator.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Stages/Stage.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
class EntityInstance;
class IInventoryManager;
class MessageHub;
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

using Core::EventBus::Messages::CombinerStageSelectionSlotType;

/// What the crafting screen asks of the stage behind it (a stage as well).
class ICombinerStage
{
public:
    using Row = std::shared_ptr<Core::Storage::InventoryInstance>;

    /// Shows the row's entity on that side; the conversion for display finishes later.
    virtual ~ICombinerStage() = default;

    virtual void AddItem(CombinerStageSelectionSlotType slot, Row inventoryInstance) = 0;
    /// Empties every side that shows the row's entity.
    virtual void RemoveItem(Row inventoryInstance) = 0;
    virtual void Clear() = 0;
    /// Shows a merged result, then returns to rest and calls `onReset` (when given).
    virtual void SetResult(Row inventoryInstance, std::function<void()> onReset) = 0;
    /// The merge's progress as the animation shows it, clamped to 0..1.
    virtual void UpdateMergeState(float t) = 0;
};

class CombinerStage : public Stage, public ICombinerStage
{
    QUARRIN_COMPONENT(CombinerStage)

public:
    static constexpr const char* MERGE_STATE_PERCENTAGE = "MergeStatePercentage";
    static constexpr const char* MERGE_RESULTS_GENERATED = "MergeResultsGenerated";
    static constexpr const char* RESTING_STATE = "Default";
    static constexpr double RESULT_SECONDS = 5.0;

    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<EngineLib::ModelContext> m_resultContext;
    /// One display context per side, in the order of `CombinerStageSelectionSlotType`.
    std::vector<Engine::Handle<EngineLib::ModelContext>> m_modelContexts;

    void Initialize() override;
    void OnStagePopped() override;

    void AddItem(CombinerStageSelectionSlotType slot, Row inventoryInstance) override;
    void RemoveItem(Row inventoryInstance) override;
    void Clear() override;
    void SetResult(Row inventoryInstance, std::function<void()> onReset) override;
    void UpdateMergeState(float t) override;
    void ResetAnimator();

    void mergeStatePercentage(float value);
    void resultGenerated(bool value);

    /// The entity standing on a side, or null.
    std::shared_ptr<Core::EntityInstance> EntityAt(CombinerStageSelectionSlotType slot) const;

private:
    std::shared_ptr<Core::EntityInstance> EntityOf(const Row& row, bool createIfMissing);
    EngineLib::ModelContext* SlotContext(std::size_t slot) const;
    void EmptySlot(std::size_t slot);
    void Publish(const Core::EventBus::Messages::CraftingItemPlacedMessage& message) const;
    void Publish(const Core::EventBus::Messages::CraftingItemRemovedMessage& message) const;
    Core::Task<> ShowOnSlot(std::size_t slot, std::shared_ptr<Core::EntityInstance> entity);
    Core::Task<> ShowResult(std::shared_ptr<Core::EntityInstance> entity);
    Engine::Routine ResetAfterResult(std::function<void()> onReset);

    std::vector<std::shared_ptr<Core::EntityInstance>> m_entityInstances;
    std::shared_ptr<Core::IInventoryManager> m_inventoryManager;
    std::shared_ptr<ModelBinding::SessionData> m_sessionData;
    std::shared_ptr<Core::MessageHub> m_messenger;
};

class EquipCraftStage final : public CombinerStage
{
    QUARRIN_COMPONENT(EquipCraftStage)

public:
    static constexpr const char* STAGE_NAME = "EquipCraftStage";
    std::string StageName() const override { return STAGE_NAME; }
};

class MonsterCombinerStage final : public CombinerStage
{
    QUARRIN_COMPONENT(MonsterCombinerStage)

public:
    static constexpr const char* STAGE_NAME = "MonsterCombinerStage";
    std::string StageName() const override { return STAGE_NAME; }
};

} // namespace Scripts
