/*
 * Keeps the display in step with the statuses on the fighters. Statuses are counted by name, so
 * the session's list gains a name with the first and loses it with the last. Adding and destroying
 * also start or recycle the looping effect on the main thread and then refresh the entity's
 * display; a change refreshes the icons alone. Each refresh converts asynchronously and writes to
 * the handler's model context only if that still shows the same entity. ShowActiveAbility fills
 * the HUD's ability list by the same kind of conversion.
 */
#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Audio/AudioManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"
#include "SharedLib/Statuses/StatusInstance.h"

// Statuses on the fighters: a looping effect while an effect-bearing status lasts, the entity's icons and
// health refreshed, and the HUD's list of the statuses present in the fight.

namespace Scripts
{

namespace
{
using StatusList = std::vector<std::shared_ptr<const Core::Data::StatusDefinition>>;

/// The session's list with `status` added or taken out; a new list each time, so listeners see a change.
void ChangeDisplayable(const std::shared_ptr<const Core::Data::StatusDefinition>& status, bool add)
{
    auto session = Optional<ModelBinding::SessionData>();
    if (session == nullptr)
    {
        return;
    }
    const auto& current = session->currentDisplayableStatuses.Value();
    auto list = current != nullptr ? std::make_shared<StatusList>(*current) : std::make_shared<StatusList>();
    if (add)
    {
        // Adds without looking for a duplicate; the caller's count by name keeps each name to one
        // entry.
        list->push_back(status);
    }
    else
    {
        // Goes by name and not by pointer, so the entry leaves even if the destroyed status brings
        // another definition object of that name. Null entries are passed over and stay.
        std::erase_if(*list, [&](const auto& each) { return each != nullptr && each->name == status->name; });
    }
    session->currentDisplayableStatuses.SetValue(list);
}

/// The status's definition; null, and logged, when it has none or the definition has no name to count it by.
std::shared_ptr<const Core::Data::StatusDefinition> NamedDefinition(const Core::StatusInstance& status)
{
    // Both adding and destroying go through this check, so a status that was never counted is not
    // taken off the count either.
    auto definition = status.GetData();
    if (definition == nullptr || definition->name.empty())
    {
        Core::Debug::LogError("Status instance with no name detected");
        return nullptr;
    }
    return definition;
}

/// The entity the status sits on, or null.
Core::EntityPtr TargetOf(const Core::StatusInstance& status)
{
    return status.Context() != nullptr ? EntityAt(*status.Context(), Core::Data::Consts::Target) : nullptr;
}
} // namespace

bool CombatStage::ChangesHealth(const Core::Data::StatusDefinition& definition)
{
    // Looked up on the first call and kept, so later calls only compare ids.
    static const Core::StringId HEALTH = Core::GetID("Health");
    return std::any_of(definition.boosts.begin(), definition.boosts.end(),
                       [](const auto& boost) { return boost != nullptr && boost->BoostId() == HEALTH; });
}

// Needs a non-null entity, which RefreshStatuses sees to. With wholeEntity all of the entity's
// values are converted and written, health among them; without it only the "Statuses" value is,
// which is enough when just the icons differ.
Core::Task<> CombatStage::RefreshDisplay(Engine::Handle<CombatStage> self, Core::EntityPtr entity, bool wholeEntity)
{
    // What it needs comes as parameters, which the routine's frame keeps: captures would stay with the lambda
    // that started it, gone once that call has returned.
    CombatStage* stage = self.Get();
    EntityHandler* handler = stage != nullptr ? stage->GetEntityController(entity->instanceId) : nullptr;
    if (handler == nullptr)
    {
        co_return;
    }
    // Taken before the wait: the bare handler pointer must not be used after it, as the object may
    // be destroyed meanwhile.
    const Engine::Handle<EntityHandler> handle = handler->HandleAs<EntityHandler>();
    Core::Value display;
    if (wholeEntity)
    {
        display = Core::Value(co_await ModelBinding::ToModeContextConversions::ToModelContext(entity));
    }
    else
    {
        const ModelBinding::DisplayList list =
            co_await ModelBinding::ToModeContextConversions::ToModelContext(entity->statusContainer.AllStatuses());
        display = Core::Value(list);
    }
    EntityHandler* shown = handle.Get();
    EngineLib::ModelContext* context = shown != nullptr ? shown->modelContext() : nullptr;
    // The handler may have been pooled or given to another entity during the conversion, and these
    // values would then appear on the wrong fighter.
    if (context == nullptr || shown->entityInstance() != entity)
    {
        co_return;
    }
    if (wholeEntity)
    {
        context->SetValuesOf(display);
    }
    else
    {
        context->SetValue("Statuses", display);
    }
}

void CombatStage::RefreshStatuses(const Core::EntityPtr& entity, bool wholeEntity)
{
    if (entity == nullptr)
    {
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    // The task is dropped on purpose: nobody waits for a refresh, and the routine keeps its own
    // handle and entity until it ends.
    RunOnMainThread([self, entity, wholeEntity] { static_cast<void>(RefreshDisplay(self, entity, wholeEntity)); });
}

void CombatStage::OnStatusAdded(Core::StatusInstance& status)
{
    if (m_skipCombat)
    {
        return;
    }
    const auto definition = NamedDefinition(status);
    if (definition == nullptr)
    {
        return;
    }
    Core::EntityPtr entity = TargetOf(status);
    const AestheticDictionary aesthetic = GetAesthetic(definition->aesthetic.str());
    const std::string name = definition->name.str();
    auto count = m_currentDisplayedStatuses.find(name);
    // A status of one name on three fighters brings the count to 1, 2 and 3, and only the first
    // touches the session's list. This comes before the check on the target, so a status without
    // one is counted too.
    if (count != m_currentDisplayedStatuses.end())
    {
        ++count->second;
    }
    else
    {
        m_currentDisplayedStatuses[name] = 1;
        ChangeDisplayable(definition, true);
    }
    if (entity == nullptr)
    {
        return;
    }
    const bool health = ChangesHealth(*definition);
    if (aesthetic == nullptr)
    {
        // With no effect to show, the display only needs a refresh when the status changes health.
        if (health)
        {
            RefreshStatuses(entity, true);
        }
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    // Copied here, as the work below may run after this call has returned, when the reference to
    // the status may no longer hold.
    const std::int64_t statusId = status.uniqueId;
    // The routine keeps what it needs in its own frame, as the refresh does.
    const auto show = [](Engine::Handle<CombatStage> self, Core::EntityPtr entity, AestheticDictionary aesthetic,
                         std::int64_t statusId, bool health) -> Core::Task<>
    {
        CombatStage* stage = self.Get();
        EntityHandler* handler = stage != nullptr ? stage->GetEntityController(entity->instanceId) : nullptr;
        if (handler == nullptr)
        {
            co_return;
        }
        if (AestheticCache::Has(aesthetic, "onHitSFX"))
        {
            static_cast<void>(PlaySound(aesthetic, "onHitSFX"));
        }
        Engine::SceneObject& bone = handler->GetBone(AestheticCache::GetString(aesthetic, "vfxTargetBone"));
        const Engine::Handle<EngineLib::VFXObject> effect = co_await stage->PlayVFX(bone.GetHandle(), aesthetic);
        // Looked up again after the wait, since the stage may have been destroyed while the effect
        // was loading or starting.
        stage = self.Get();
        if (stage == nullptr)
        {
            co_return;
        }
        if (const EngineLib::VFXObject* got = effect.Get())
        {
            // The value of returns() is kept beside the handle so that OnStatusDestroyed can tell
            // whether the pooled object is still in the same use.
            stage->m_vfxByStatusId[statusId] = StatusEffect{effect, got->returns()};
        }
        // Done even when no effect came back, so that the icons do not depend on it.
        stage->RefreshStatuses(entity, health);
    };
    RunOnMainThread([show, self, entity, aesthetic, statusId, health]
                    { static_cast<void>(show(self, entity, aesthetic, statusId, health)); });
}

void CombatStage::OnStatusChanged(Core::StatusInstance& status)
{
    const auto definition = status.GetData();
    // Only a status with an aesthetic and the "statusDisplay" tag has something on show that a
    // change could alter; the others are left without the cost of a conversion.
    if (definition == nullptr || definition->aesthetic.str().empty() ||
        std::find(definition->tags.begin(), definition->tags.end(), "statusDisplay") == definition->tags.end())
    {
        return;
    }
    if (GetAesthetic(definition->aesthetic.str()) == nullptr)
    {
        return;
    }
    if (Core::EntityPtr entity = TargetOf(status))
    {
        RefreshStatuses(entity, false);
    }
}

void CombatStage::OnStatusDestroyed(Core::StatusInstance& status)
{
    if (m_skipCombat)
    {
        return;
    }
    const auto definition = NamedDefinition(status);
    if (definition == nullptr)
    {
        return;
    }
    Core::EntityPtr entity = TargetOf(status);
    auto count = m_currentDisplayedStatuses.find(definition->name.str());
    if (count != m_currentDisplayedStatuses.end())
    {
        // The reverse of the count in OnStatusAdded: with three of one name, the first two to end
        // leave 2 and then 1, and the third finds 1, erases the entry and takes the name off the
        // session's list.
        if (count->second <= 1)
        {
            m_currentDisplayedStatuses.erase(count);
            // The definition is captured as a shared pointer, so it outlives the status that is
            // being destroyed.
            RunOnMainThread([definition] { ChangeDisplayable(definition, false); });
        }
        else
        {
            --count->second;
        }
    }
    if (GetAesthetic(definition->aesthetic.str()) == nullptr || entity == nullptr)
    {
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    const std::int64_t statusId = status.uniqueId;
    const bool health = ChangesHealth(*definition);
    RunOnMainThread(
        [self, entity, statusId, health]
        {
            CombatStage* stage = self.Get();
            if (stage == nullptr || stage->GetEntityController(entity->instanceId) == nullptr)
            {
                return;
            }
            auto effect = stage->m_vfxByStatusId.find(statusId);
            if (effect != stage->m_vfxByStatusId.end())
            {
                // Only an effect this status still holds goes back: once pooled, the same object may already
                // be showing something else.
                EngineLib::VFXObject* looping = effect->second.effect.Get();
                // If 2 was stored and the object now answers 3, it has been back in the pool since
                // and is left alone. An effect that is inactive or already recycling is not
                // recycled a second time.
                if (looping != nullptr && looping->returns() == effect->second.returns &&
                    looping->IsActiveAndEnabled() && !looping->recycling())
                {
                    looping->Recycle();
                }
            }
            stage->RefreshStatuses(entity, health);
        });
}

// Needs a package and a source that are not null, as both are read unchecked. A package without
// contents still gets an entry, with an empty ability.
Core::Task<> ShowActiveAbility(Engine::Handle<CombatStage> stage,
                               std::shared_ptr<const Core::Data::DisplayPackageData> package, Core::EntityPtr source)
{
    const ModelBinding::DisplayDictionary entity =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(source);
    ModelBinding::DisplayDictionary ability;
    if (package->contents.has_value())
    {
        ability = co_await ModelBinding::ToModeContextConversions::ToModelContext(*package->contents);
    }
    // Looked up only after both conversions, as the stage or its HUD may have closed meanwhile;
    // the entry is then dropped.
    CombatStage* shown = stage.Get();
    CombatHUDScreen* screen = shown != nullptr ? shown->hud() : nullptr;
    EngineLib::ModelContext* context = screen != nullptr ? screen->modelContext() : nullptr;
    if (context == nullptr)
    {
        co_return;
    }
    std::optional<Core::Value> stored = (*context)["ActiveAbilities"];
    const auto* existing = stored.has_value() ? stored->GetList() : nullptr;
    // A copy is extended and stored as a new value, so anyone still holding the old list does not
    // see it change. The list is read after the last wait, so an entry added during the
    // conversions is kept.
    auto list = existing != nullptr && *existing != nullptr ? std::make_shared<Core::ValueList>(**existing)
                                                            : std::make_shared<Core::ValueList>();
    auto entry = std::make_shared<Core::ValueMap>();
    (*entry)["EntityId"] = Core::Value(source->instanceId);
    (*entry)["Entity"] = Core::Value(entity);
    (*entry)["Ability"] = Core::Value(ability);
    list->push_back(Core::Value(entry));
    context->SetValue("ActiveAbilities", Core::Value(list));
}

} // namespace Scripts
