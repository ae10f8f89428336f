/*
 * Keeps an editable copy of one slot of one entity and publishes it to a model context. Open
 * builds the repository that holds the copy, Add and Remove change it, Save sends it, and Close
 * drops it; without a repository the queries give an empty or neutral answer and the changes do
 * nothing. Show writes the counts directly and leaves the lists to the coroutine ShowLists, which
 * has to wait for conversions. A generation counter shared with that coroutine keeps outdated
 * lists from being written.
 */
#include "Scripts/Screens/Equipment/SlotEditor.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts
{

namespace
{

using Convert = ModelBinding::ToModeContextConversions;

std::shared_ptr<Core::Systems::GameSystems> Systems()
{
    return Core::Systems::GameSystems::StaticInstance();
}

} // namespace

// Tries "Instance" as a live entity first, then as an inventory row that is resolved through the
// inventory manager. A null context, a missing key, another kind of value or a player without a
// context all give null, so callers must check the result.
Core::EntityPtr SlotEditor::EntityOf(EngineLib::ModelContext* context)
{
    if (context == nullptr)
    {
        return nullptr;
    }
    Core::Value instance;
    if (!context->SearchWithKey(std::string(Actions::INSTANCE), instance))
    {
        return nullptr;
    }
    if (auto entity = instance.GetObject<Core::EntityInstance>())
    {
        return entity;
    }
    const auto row = instance.GetObject<Core::Storage::InventoryInstance>();
    const auto systems = Systems();
    if (row == nullptr || systems == nullptr)
    {
        return nullptr;
    }
    // A row stands for its one live entity, made in the player's context as the session makes it.
    const auto session = Actions::Optional<ModelBinding::SessionData>(*systems);
    const auto inventory = Actions::Optional<Core::IInventoryManager>(*systems);
    const Core::EntityPtr player = session != nullptr ? session->playerLoadout.Value() : nullptr;
    if (inventory == nullptr || player == nullptr || !player->context)
    {
        return nullptr;
    }
    return inventory->GetPersistentEntity(row, systems.get(), *player->context, session->globalBoostMap.Value(), true);
}

Core::EntityPtr SlotEditor::EntityOf(Engine::UIDragDropItem& item)
{
    return EntityOf(item.Object().GetComponent<EngineLib::ModelContext>());
}

// Gives 0 when the definition, its size or the boost map is missing, so such an entity fits even a
// slot that is exactly full. A value beyond the 32-bit range is clamped to its nearest end.
std::int32_t SlotEditor::SizeOf(const Core::EntityInstance& entity)
{
    const auto definition = entity.GetData();
    if (definition == nullptr || !definition->sizeInSlot.has_value() || entity.boostMap == nullptr)
    {
        return 0;
    }
    return Core::Math::Saturate<std::int32_t>(entity.boostMap->GetValue(*definition->sizeInSlot));
}

bool SlotEditor::Open(Core::EntityPtr equipee, std::string_view slotName)
{
    // Closing first means that a failed Open leaves the editor closed, and that unsaved changes of
    // an earlier slot are dropped: call Save beforehand to keep them.
    Close();
    const auto systems = Systems();
    if (equipee == nullptr || systems == nullptr)
    {
        Core::Debug::LogErrorF("An equipment screen opened on no one, for its slot {}", slotName);
        return false;
    }
    Core::EntityEquipmentRepository::Services services;
    const auto entities = Actions::Optional<Core::IEntityManager>(*systems);
    const auto inventory = Actions::Optional<Core::IInventoryManager>(*systems);
    const auto connection = Actions::Optional<Core::IConnectionManager>(*systems);
    services.entityManager = entities.get();
    services.inventoryManager = inventory.get();
    services.connectionManager = connection.get();
    if (entities == nullptr || inventory == nullptr || connection == nullptr)
    {
        Core::Debug::LogError("An equipment screen needs the entities, the inventory and the connection");
        return false;
    }
    try
    {
        // The constructor reports a slot it cannot use by std::invalid_argument, which is logged
        // here and becomes false; other exceptions pass through to the caller.
        m_repository = std::make_unique<Core::EntityEquipmentRepository>(equipee, slotName, services);
    }
    catch (const std::invalid_argument& error)
    {
        Core::Debug::LogError(error.what());
        return false;
    }
    // Set only once the repository exists, and cleared with it in Close, so an open editor has an
    // equipee.
    m_equipee = std::move(equipee);
    return true;
}

void SlotEditor::Save()
{
    // The repository stays open after a save, so editing can go on and a later save is allowed.
    if (m_repository != nullptr)
    {
        m_repository->SaveChanges();
    }
}

void SlotEditor::Close()
{
    m_repository.reset();
    m_equipee = nullptr;
    // Makes a ShowLists that is still converting find another number than it started with, so it
    // writes nothing for the closed slot.
    ++*m_generation;
}

std::vector<Core::EntityPtr> SlotEditor::Tracked() const
{
    return m_repository != nullptr ? m_repository->ToList() : std::vector<Core::EntityPtr>();
}

bool SlotEditor::Tracks(const Core::EntityPtr& entity) const
{
    return m_repository != nullptr && entity != nullptr && m_repository->Contains(entity);
}

bool SlotEditor::HasRoomFor(const Core::EntityInstance& entity) const
{
    if (m_repository == nullptr)
    {
        return false;
    }
    // Added in 64 bits so that a large size cannot overflow. With a limit of 5 and 3 used, an
    // entity of size 2 fits (5 >= 5) and one of size 3 does not (5 < 6).
    const std::int64_t limit = m_repository->slotInstance().GetLimit();
    return limit >= static_cast<std::int64_t>(m_repository->GetSlotCountUsed()) + SizeOf(entity);
}

std::string SlotEditor::ConditionName() const
{
    if (m_repository == nullptr || m_repository->slotInstance().data == nullptr)
    {
        return {};
    }
    return m_repository->slotInstance().data->condition.str();
}

bool SlotEditor::MeetsCondition(const Core::EntityPtr& entity, bool withEquipee) const
{
    const std::string condition = ConditionName();
    const auto systems = Systems();
    const auto conditions = systems != nullptr ? Actions::Optional<Core::IConditionLibrary>(*systems) : nullptr;
    // Without a condition or a library to evaluate it, every entity passes, a null one included.
    if (condition.empty() || conditions == nullptr)
    {
        return true;
    }
    Core::ContextContainer context;
    context.Set(Core::Data::Consts::Target, Core::Value(entity));
    if (withEquipee)
    {
        context.Set(Core::Data::Consts::Source, Core::Value(m_equipee));
    }
    return conditions->Evaluate(condition, context);
}

bool SlotEditor::Add(const Core::EntityPtr& entity)
{
    return m_repository != nullptr && entity != nullptr && m_repository->Add(entity);
}

void SlotEditor::Remove(const Core::EntityPtr& entity)
{
    if (m_repository != nullptr && entity != nullptr)
    {
        m_repository->Delete(entity);
    }
}

void SlotEditor::Show(EngineLib::ModelContext& model, std::vector<Core::EntityPtr> candidates)
{
    if (m_repository == nullptr)
    {
        return;
    }
    const std::vector<Core::EntityPtr> tracked = Tracked();
    const std::int32_t used = m_repository->GetSlotCountUsed();
    const std::int32_t available = m_repository->GetSlotCountAvailable();
    model.SetValue(SLOT_COUNT_USED_KEY, Core::Value(used));
    model.SetValue(SLOT_COUNT_AVAILABLE_KEY, Core::Value(available));
    model.SetValue(SLOT_COUNT_LIMIT_KEY,
                   Core::Value(Core::Math::Saturate<std::int32_t>(m_repository->slotInstance().GetLimit())));
    // Adds the number of tracked entities, not their sizes: 2 available and 3 tracked give 5, even
    // if each of the three takes up two.
    model.SetValue(AVAILABLE_SLOT_COUNT_KEY,
                   Core::Value(Core::Math::WrappingAdd(available, static_cast<std::int32_t>(tracked.size()))));
    // Tracked entities already appear in the equipped list, and the equipee is not offered for its
    // own slot.
    std::erase_if(candidates, [&](const Core::EntityPtr& entity)
                  { return entity == nullptr || Tracks(entity) || entity == m_equipee; });
    // The counter is raised for this call and the new number handed over as `started`. The task is
    // not awaited, so the lists may appear after Show has returned.
    static_cast<void>(ShowLists(model.HandleAs<EngineLib::ModelContext>(), m_generation, ++*m_generation, m_equipee,
                                tracked, std::move(candidates)));
}

// Static, with its arguments taken by value, because it can still be running after the caller's
// vectors, or the editor itself, are gone.
Core::Task<> SlotEditor::ShowLists(Engine::Handle<EngineLib::ModelContext> model, std::shared_ptr<int> generation,
                                   int started, Core::EntityPtr equipee, std::vector<Core::EntityPtr> tracked,
                                   std::vector<Core::EntityPtr> available)
{
    const ModelBinding::DisplayDictionary latest =
        tracked.empty() ? nullptr : co_await Convert::ToModelContext(tracked.back());
    const ModelBinding::DisplayList equipped = co_await Convert::ToModelContext(tracked);
    const ModelBinding::DisplayList offered = co_await Convert::ToModelContext(available);
    // Relies on the conversion keeping the order: entry i of `offered` describes available[i].
    // Both sizes bound the loop in case the lists differ in length.
    for (std::size_t i = 0; offered != nullptr && i < offered->size() && i < available.size(); ++i)
    {
        const auto entry = (*offered)[i].GetMap();
        if (entry == nullptr || *entry == nullptr)
        {
            continue;
        }
        const Core::EntityPtr holder = available[i]->EquippedBy();
        // An entity taken out of the copy but not yet saved can still name the equipee as its
        // holder. It counts as free, so the player can put it back before saving.
        const bool free = holder == nullptr || holder == equipee;
        (*entry)->insert_or_assign(CAN_EQUIP_KEY, Core::Value(free));
        (*entry)->insert_or_assign(STATE_KEY, Core::Value(std::string(free ? "Default" : "Disabled")));
        if (!free)
        {
            (*entry)->insert_or_assign(EQUIPPED_BY_KEY, Core::Value(co_await Convert::ToModelContext(holder)));
        }
    }
    // Checked after the last wait, as the context may have gone or a newer call begun meanwhile.
    // If calls 4 and 5 overlap and 4 finishes last, it reads 5 in the counter and leaves the newer
    // lists alone.
    EngineLib::ModelContext* context = model.Get();
    if (context == nullptr || *generation != started)
    {
        co_return;
    }
    context->SetValue(EQUIPPED_ENTITIES_KEY, Core::Value(equipped));
    context->SetValue(AVAILABLE_ENTITIES_KEY, Core::Value(offered));
    if (latest != nullptr)
    {
        context->SetValue(LATEST_EQUIPPED_KEY, Core::Value(latest));
    }
    else
    {
        // An emptied slot removes the key, or the template would go on showing the entity that was
        // last in it.
        context->ClearValue(LATEST_EQUIPPED_KEY);
    }
}

} // namespace Scripts
