/*
 * Keeps one entity per side of the merge in m_entityInstances, in step with the display contexts
 * of the same index. A placed row is turned into its entity and recorded at once, while its
 * display values arrive later from a coroutine that checks the side again before writing. A result
 * takes a separate path: SetResult raises the animator's flag, starts the conversion and leaves
 * the return to rest to a timed routine. Initialize has to run first, because it sizes the sides
 * and finds the services; without those, rows give no entity and the calls that take a row do
 * nothing.
 */
#include "Scripts/Stages/Merge/CombinerStage.h"

#include <algorithm>

#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(CombinerStage, "Scripts.CombinerStage", Stage,
                         QUARRIN_FIELDS(Field<&CombinerStage::m_animator>("m_animator", 0),
                                        Field<&CombinerStage::m_resultContext>("m_resultContext", 0),
                                        Field<&CombinerStage::m_modelContexts>("m_modelContexts", 0)),
                         QUARRIN_OPERATIONS(Operation<&CombinerStage::UpdateMergeState>("UpdateMergeState"),
                                            Operation<&CombinerStage::ResetAnimator>("ResetAnimator")))

QUARRIN_DEFINE_COMPONENT(EquipCraftStage, "Scripts.EquipCraftStage", CombinerStage, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(MonsterCombinerStage, "Scripts.MonsterCombinerStage", CombinerStage, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

using Core::EventBus::Messages::CraftingItemPlacedMessage;
using Core::EventBus::Messages::CraftingItemRemovedMessage;

void CombinerStage::Initialize()
{
    Stage::Initialize();
    // The number of bound contexts decides which sides exist: with two contexts, indices 0 and 1
    // are accepted and AddItem ignores index 2.
    m_entityInstances.assign(m_modelContexts.size(), nullptr);
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        m_inventoryManager = Actions::Optional<Core::IInventoryManager>(*systems);
        m_sessionData = Actions::Optional<ModelBinding::SessionData>(*systems);
        m_messenger = Actions::Optional<Core::MessageHub>(*systems);
    }
}

void CombinerStage::OnStagePopped()
{
    Stage::OnStagePopped();
    // The sides' entities stay: the crafting screen takes them off before it pops the stage.
    for (std::size_t slot = 0; slot < m_modelContexts.size(); ++slot)
    {
        if (EngineLib::ModelContext* context = SlotContext(slot))
        {
            context->ClearValues(true);
        }
    }
    if (EngineLib::ModelContext* result = m_resultContext.Get())
    {
        result->ClearValues(true);
    }
}

// Resolves a row against the loadout as it is at this call, so the loadout is read again each time
// and not kept. Null means that the row, the loadout, its context or a service is absent, or that
// the inventory manager gave no entity; callers treat these cases alike.
std::shared_ptr<Core::EntityInstance> CombinerStage::EntityOf(const Row& row, bool createIfMissing)
{
    const Core::EntityPtr loadout = m_sessionData != nullptr ? m_sessionData->playerLoadout.Value() : nullptr;
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (row == nullptr || loadout == nullptr || !loadout->context || m_inventoryManager == nullptr ||
        systems == nullptr)
    {
        return nullptr;
    }
    return m_inventoryManager->GetPersistentEntity(row, systems.get(), *loadout->context, loadout->boostMap,
                                                   createIfMissing);
}

EngineLib::ModelContext* CombinerStage::SlotContext(std::size_t slot) const
{
    // Null covers both an index out of range and a context that no longer exists, so callers need
    // a single check.
    return slot < m_modelContexts.size() ? m_modelContexts[slot].Get() : nullptr;
}

std::shared_ptr<Core::EntityInstance> CombinerStage::EntityAt(CombinerStageSelectionSlotType slot) const
{
    // A negative value would become a huge index in this cast and fail the range check below.
    const auto index = static_cast<std::size_t>(slot);
    return index < m_entityInstances.size() ? m_entityInstances[index] : nullptr;
}

void CombinerStage::Publish(const CraftingItemPlacedMessage& message) const
{
    if (m_messenger != nullptr)
    {
        m_messenger->Publish(message);
    }
}

void CombinerStage::Publish(const CraftingItemRemovedMessage& message) const
{
    if (m_messenger != nullptr)
    {
        m_messenger->Publish(message);
    }
}

void CombinerStage::AddItem(CombinerStageSelectionSlotType slot, Row inventoryInstance)
{
    const auto index = static_cast<std::size_t>(slot);
    const std::shared_ptr<Core::EntityInstance> entity = EntityOf(inventoryInstance, true);
    if (entity == nullptr || index >= m_entityInstances.size())
    {
        return;
    }
    // The search covers all sides, the target included, so placing an entity again neither
    // announces it nor converts it a second time.
    if (std::find(m_entityInstances.begin(), m_entityInstances.end(), entity) != m_entityInstances.end())
    {
        return;
    }
    // Announced before the side is recorded: a handler that runs inside Publish and calls EntityAt
    // still gets the side's previous content.
    Publish(CraftingItemPlacedMessage{this, slot, entity});
    // Must come before ShowOnSlot, which compares the side with its entity; if the conversion
    // finished at once, the old content would make it drop the new values.
    m_entityInstances[index] = entity;
    static_cast<void>(ShowOnSlot(index, entity));
}

// The entity is taken by value so that the coroutine keeps it alive while suspended. The stage is
// held by handle and looked up again after the wait, because it may be gone by then.
Core::Task<> CombinerStage::ShowOnSlot(std::size_t slot, std::shared_ptr<Core::EntityInstance> entity)
{
    const Engine::Handle<CombinerStage> self = HandleAs<CombinerStage>();
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(entity);
    CombinerStage* stage = self.Get();
    // A side emptied or given another entity while the conversion ran keeps what it shows now.
    if (stage == nullptr || values == nullptr ||
        stage->EntityAt(static_cast<CombinerStageSelectionSlotType>(slot)) != entity)
    {
        co_return;
    }
    if (EngineLib::ModelContext* context = stage->SlotContext(slot))
    {
        context->SetValues(*values);
    }
}

// Announces nothing; that is left to the callers, which also guarantee a valid index by looping
// over the sides. Setting the entity to null makes a conversion still running for this side
// discard its values.
void CombinerStage::EmptySlot(std::size_t slot)
{
    m_entityInstances[slot] = nullptr;
    if (EngineLib::ModelContext* context = SlotContext(slot))
    {
        context->ClearValues(true);
    }
}

void CombinerStage::RemoveItem(Row inventoryInstance)
{
    // Only cached entities stand on a side, and a row that a craft consumed must not get one again.
    const std::shared_ptr<Core::EntityInstance> entity = EntityOf(inventoryInstance, false);
    if (entity == nullptr)
    {
        return;
    }
    for (std::size_t slot = 0; slot < m_entityInstances.size(); ++slot)
    {
        // Sides are matched by instance id, not by pointer, so another object for the same
        // instance would be found too.
        if (m_entityInstances[slot] != nullptr && m_entityInstances[slot]->instanceId == entity->instanceId)
        {
            EmptySlot(slot);
        }
    }
    Publish(CraftingItemRemovedMessage{this, entity});
}

void CombinerStage::Clear()
{
    for (std::size_t slot = 0; slot < m_entityInstances.size(); ++slot)
    {
        // Sent for empty sides as well, with a null entity, so handlers must accept null. Unlike
        // in RemoveItem, the side is still filled while the message goes out.
        Publish(CraftingItemRemovedMessage{this, m_entityInstances[slot]});
        EmptySlot(slot);
    }
}

void CombinerStage::mergeStatePercentage(float value)
{
    if (Engine::Animator* animator = m_animator.Get())
    {
        animator->SetFloat(MERGE_STATE_PERCENTAGE, std::clamp(value, 0.0F, 1.0F));
    }
}

void CombinerStage::resultGenerated(bool value)
{
    if (Engine::Animator* animator = m_animator.Get())
    {
        animator->SetBool(MERGE_RESULTS_GENERATED, value);
    }
}

void CombinerStage::UpdateMergeState(float t)
{
    mergeStatePercentage(t);
}

// Acts at once and does not stop a running ResetAfterResult, which still makes its own reset and
// callback later.
void CombinerStage::ResetAnimator()
{
    mergeStatePercentage(0.0F);
    resultGenerated(false);
}

void CombinerStage::SetResult(Row inventoryInstance, std::function<void()> onReset)
{
    const std::shared_ptr<Core::EntityInstance> entity = EntityOf(inventoryInstance, true);
    // Without an entity nothing starts, and onReset is not called either.
    if (entity == nullptr)
    {
        return;
    }
    resultGenerated(true);
    static_cast<void>(ShowResult(entity));
    StartRoutine(ResetAfterResult(std::move(onReset)));
}

// The values written here stay after the animation has gone back to rest; they go when a later
// result replaces them or the stage is popped.
Core::Task<> CombinerStage::ShowResult(std::shared_ptr<Core::EntityInstance> entity)
{
    const Engine::Handle<CombinerStage> self = HandleAs<CombinerStage>();
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(entity);
    CombinerStage* stage = self.Get();
    EngineLib::ModelContext* result = stage != nullptr ? stage->m_resultContext.Get() : nullptr;
    if (result != nullptr && values != nullptr)
    {
        result->SetValues(*values);
    }
}

Engine::Routine CombinerStage::ResetAfterResult(std::function<void()> onReset)
{
    co_yield Engine::Waits::Seconds{RESULT_SECONDS};
    while (true)
    {
        // Fetched anew each frame, since the animator can disappear between frames. A missing one
        // counts as rested, so the callback is still reached.
        Engine::Animator* animator = m_animator.Get();
        if (animator == nullptr || animator->IsInState(RESTING_STATE))
        {
            break;
        }
        co_yield Engine::Waits::NextFrame{};
    }
    mergeStatePercentage(0.0F);
    resultGenerated(false);
    // Called last, so that a callback which starts the next merge does not have its progress set
    // back to zero by the lines above.
    if (onReset)
    {
        onReset();
    }
}

} // namespace Scripts
