/*
 * Turns calls from scene templates into named actions run through the action library, handing each
 * one a context that may carry a source and a target item. RunAction tests the component's
 * condition and works on a child of the player's context, RunWithoutContext uses an empty
 * container, and RunOnOwnContext uses a child of m_rootContext; the last two leave the condition
 * to their callers. All three depend on m_actionLibrary, which stays null until the callback
 * registered in OnStart has run, and they return quietly while it is null. Entity conversion and
 * the merge screen bypass the library, the conversion running as a coroutine that writes into the
 * source context when it finishes.
 */
#include "Scripts/Actions/RunActionLibrary.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Screens/Crafting/MergeOpeners.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

// RunAction is overloaded, so the cast picks the form that takes a name alone; without it the
// member pointer would be ambiguous. The registered strings are separate from the C++ names, so
// renaming a member does not rename what is registered.
QUARRIN_DEFINE_COMPONENT(
    RunActionLibrary, "Scripts.RunActionLibrary", Engine::Component,
    QUARRIN_FIELDS(Field<&RunActionLibrary::sourceContext>("sourceContext", 0),
                   Field<&RunActionLibrary::targetContext>("targetContext", 0),
                   Field<&RunActionLibrary::m_sourceKey>("m_sourceKey", 0),
                   Field<&RunActionLibrary::m_targetKey>("m_targetKey", 0),
                   Field<&RunActionLibrary::m_condition>("m_condition", 0),
                   Field<&RunActionLibrary::m_parameterlessActionName>("m_parameterlessActionName", 0)),
    QUARRIN_OPERATIONS(
        Operation<static_cast<void (RunActionLibrary::*)(const std::string&)>(&RunActionLibrary::RunAction)>(
            "RunAction"),
        Operation<&RunActionLibrary::RunParameterlessAction>("RunParameterlessAction"),
        Operation<&RunActionLibrary::PopScreen>("PopScreen"), Operation<&RunActionLibrary::PushScreen>("PushScreen"),
        Operation<&RunActionLibrary::PushScreenDebug>("PushScreenDebug"),
        Operation<&RunActionLibrary::SetEnvironment>("SetEnvironment"),
        Operation<&RunActionLibrary::BuildingCollect>("BuildingCollect"),
        Operation<&RunActionLibrary::SetTargetAsCurrent>("SetTargetAsCurrent"),
        Operation<&RunActionLibrary::CopyTargetToCurrent>("CopyTargetToCurrent"),
        Operation<&RunActionLibrary::ClearCurrent>("ClearCurrent"),
        Operation<&RunActionLibrary::SetCurrentTrue>("SetCurrentTrue"),
        Operation<&RunActionLibrary::SetCurrentFalse>("SetCurrentFalse"),
        Operation<&RunActionLibrary::EquipCurrent>("EquipCurrent"),
        Operation<&RunActionLibrary::UnEquipCurrent>("UnEquipCurrent"),
        Operation<&RunActionLibrary::StorePurchaseStaticFromCurrent>("StorePurchaseStaticFromCurrent"),
        Operation<&RunActionLibrary::OpenEquipmentMergingScreen>("OpenEquipmentMergingScreen"),
        Operation<&RunActionLibrary::SetSourceAsEntityTarget>("SetSourceAsEntityTarget")))

namespace
{
/// The entry under `key` when there is one, else the whole context.
Core::Value ItemValue(EngineLib::ModelContext* context, const std::string& key)
{
    if (context == nullptr)
    {
        return {};
    }
    if (!key.empty())
    {
        // A key the context lacks falls through to the whole context. With key "Item" on a context
        // that has no such entry, this returns the context, where InspectorValue returns none.
        if (const std::optional<Core::Value> entry = (*context)[key]; entry.has_value())
        {
            return *entry;
        }
    }
    return ModelContextValue::Of(context);
}

/// The value of a context and key as the editor sets them: none without a context, the context itself for an
/// empty key, else the entry under the key (none when the context lacks it).
Core::Value InspectorValue(EngineLib::ModelContext* context, const std::string& key)
{
    if (context == nullptr)
    {
        return {};
    }
    if (key.empty())
    {
        return ModelContextValue::Of(context);
    }
    std::optional<Core::Value> entry = (*context)[key];
    return entry.has_value() ? *std::move(entry) : Core::Value();
}

// Yields null as soon as one link is missing: no session, no loadout, or a loadout without a
// context. The pointer is borrowed and keeps nothing alive, so callers use it at once and do not
// store it.
Core::ContextContainer* PlayerContext(Core::Systems::IGameSystems& systems)
{
    const auto session = Actions::Session(systems);
    return session != nullptr && session->playerLoadout.Value() != nullptr
               ? session->playerLoadout.Value()->context.Get()
               : nullptr;
}
} // namespace

bool RunActionLibrary::PlayerPasses() const
{
    // An empty condition passes before anything is looked up, so it holds even when there is no
    // player. RunAction therefore has to test for the player again.
    if (m_condition.empty())
    {
        return true;
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    Core::ContextContainer* player = systems != nullptr ? PlayerContext(*systems) : nullptr;
    const auto conditions = systems != nullptr ? Actions::Optional<Core::IConditionLibrary>(*systems) : nullptr;
    // A condition that cannot be evaluated, for want of a player or a condition library, counts as
    // failed.
    return player != nullptr && conditions != nullptr && conditions->Evaluate(m_condition, *player);
}

void RunActionLibrary::OnStart()
{
    // The callback may run after this component has been destroyed, so it captures a handle and
    // asks it for the component again instead of capturing this.
    Engine::Handle<RunActionLibrary> self = HandleAs<RunActionLibrary>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            RunActionLibrary* component = self.Get();
            const auto systems = Core::Systems::GameSystems::StaticInstance();
            if (component != nullptr && systems != nullptr)
            {
                component->m_actionLibrary = Actions::Optional<Core::Actions::IActionLibrary>(*systems);
            }
        });
}

void RunActionLibrary::RunAction(const std::string& actionName, const Core::Value& actionData)
{
    // Both cases end quietly, unlike the missing player below. That throw is reached when the
    // condition is empty, since a set condition has already failed without a player.
    if (!PlayerPasses() || m_actionLibrary == nullptr)
    {
        return;
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    Core::ContextContainer* player = systems != nullptr ? PlayerContext(*systems) : nullptr;
    if (player == nullptr)
    {
        throw std::logic_error("There is no player context to run [" + actionName + "] in");
    }
    // Source and Target are written on a child, so they do not end up on the player's own context.
    // The handle has to live until the action returns.
    Core::ContextHandle context = player->CreateChild();
    // A none item is left unset instead of being stored as a none value.
    if (Core::Value source = ItemValue(sourceContext.Get(), m_sourceKey); !source.IsNone())
    {
        context->Set(Core::Data::Consts::Source, std::move(source));
    }
    if (Core::Value target = ItemValue(targetContext.Get(), m_targetKey); !target.IsNone())
    {
        context->Set(Core::Data::Consts::Target, std::move(target));
    }
    m_actionLibrary->RunAction(actionName, Core::Actions::ActionArgument(actionData), *context);
}

void RunActionLibrary::RunAction(const std::string& actionName)
{
    RunAction(actionName, Core::Value());
}

void RunActionLibrary::RunParameterlessAction()
{
    RunAction(m_parameterlessActionName);
}

void RunActionLibrary::RunWithoutContext(const std::string& actionName, const Core::Value& data)
{
    if (m_actionLibrary == nullptr)
    {
        return;
    }
    // The container is local, so whatever an action writes on it is gone when the call returns.
    // Actions that need Source, Target or player values cannot be run this way.
    Core::ContextContainer none;
    m_actionLibrary->RunAction(actionName, Core::Actions::ActionArgument(data), none);
}

void RunActionLibrary::PopScreen()
{
    // RunWithoutContext does not test the condition, so it is tested here.
    if (PlayerPasses())
    {
        RunWithoutContext("PopScreen", {});
    }
}

void RunActionLibrary::PushScreen(const std::string& screenName)
{
    if (PlayerPasses())
    {
        // This goes through RunAction because the PushScreen action copies the values of Target
        // into the new screen, and an empty context would have none to give.
        RunAction("PushScreen", Core::Value(screenName));
    }
}

void RunActionLibrary::PushScreenDebug(const std::string& screenName)
{
    RunWithoutContext("PushScreenDebug", Core::Value(screenName));
}

void RunActionLibrary::SetEnvironment(const std::string& environmentName)
{
    RunWithoutContext("SetEnvironment", Core::Value(environmentName));
}

void RunActionLibrary::BuildingCollect()
{
    RunAction("EngineBuildingCollect");
}

void RunActionLibrary::SetTargetAsCurrent(const std::string& keyName)
{
    // The action stores the Target item, so the call needs the context RunAction builds. The key
    // travels as the action's data.
    RunAction("SelectCurrentTargetContext", Core::Value(keyName));
}

void RunActionLibrary::CopyTargetToCurrent(const std::string& keyName)
{
    RunAction("CopyCurrentTargetBlackboard", Core::Value(keyName));
}

void RunActionLibrary::ClearCurrent(const std::string& keyName)
{
    // The action reads just the key and the session's current context, so an empty container is
    // enough. The component's condition is not consulted here, nor in the two setters below.
    RunWithoutContext("ClearCurrentContextKey", Core::Value(keyName));
}

void RunActionLibrary::SetCurrentTrue(const std::string& keyName)
{
    RunWithoutContext("SetTrueCurrentContextKey", Core::Value(keyName));
}

void RunActionLibrary::SetCurrentFalse(const std::string& keyName)
{
    RunWithoutContext("SetFalseCurrentContextKey", Core::Value(keyName));
}

void RunActionLibrary::RunOnOwnContext(const std::string& actionName, Core::Value source, Core::Value target)
{
    if (m_actionLibrary == nullptr)
    {
        return;
    }
    // Each call gets a fresh child, so the items of one call are not left on m_rootContext for the
    // next.
    Core::ContextHandle child = m_rootContext->CreateChild();
    if (!source.IsNone())
    {
        child->Set(Core::Data::Consts::Source, std::move(source));
    }
    if (!target.IsNone())
    {
        child->Set(Core::Data::Consts::Target, std::move(target));
    }
    m_actionLibrary->RunAction(actionName, Core::Actions::ActionArgument(Core::Value()), *child);
}

void RunActionLibrary::EquipCurrent(const std::string& keyName)
{
    // A failed fetch is logged and gives none, and the action then still runs, without a Target.
    RunOnOwnContext("EngineEntityEquip", InspectorValue(sourceContext.Get(), m_sourceKey),
                    FetchFromCurrentKey(keyName));
}

void RunActionLibrary::UnEquipCurrent(const std::string& keyName)
{
    RunOnOwnContext("EngineEntityUnEquip", InspectorValue(sourceContext.Get(), m_sourceKey),
                    FetchFromCurrentKey(keyName));
}

void RunActionLibrary::StorePurchaseStaticFromCurrent(const std::string& keyName)
{
    // The roles are the reverse of the equip calls: the entry from the current context becomes
    // Source and the component's target value becomes Target. The static purchase reads
    // "StoreInstance" from Source and "Index" from Target, so the two must not be swapped.
    RunOnOwnContext("EngineStorePurchaseStatic", FetchFromCurrentKey(keyName),
                    InspectorValue(targetContext.Get(), m_targetKey));
}

void RunActionLibrary::OpenEquipmentMergingScreen()
{
    OpenEquipmentMerging();
}

void RunActionLibrary::SetSourceAsEntityTarget()
{
    EngineLib::ModelContext* target = targetContext.Get();
    if (sourceContext.Get() == nullptr || target == nullptr)
    {
        return;
    }
    Core::Value instance;
    if (!target->SearchWithKey(std::string(Actions::INSTANCE), instance))
    {
        return;
    }
    // A value under the key that holds no entity gives null, and any conversion already under way
    // is then left running.
    if (auto entity = instance.GetObject<Core::EntityInstance>())
    {
        // The last conversion asked for is the one written.
        StopRoutine(m_conversion);
        m_conversion = StartRoutine(ConvertTargetIntoSource(HandleAs<RunActionLibrary>(), std::move(entity)));
    }
}

// Static and fed by value, because the coroutine outlives the call that starts it: the handle can
// report that the component has gone, and the shared pointer keeps the entity alive for the
// conversion.
Engine::Routine RunActionLibrary::ConvertTargetIntoSource(Engine::Handle<RunActionLibrary> self,
                                                          std::shared_ptr<Core::EntityInstance> entity)
{
    Core::Task<ModelBinding::DisplayDictionary> conversion =
        ModelBinding::ToModeContextConversions::ToModelContext(std::move(entity));
    co_yield EngineLib::Coroutines::Await(conversion);
    // The result is read further down, so a task that failed or was cancelled has to leave here
    // first.
    if (!conversion.IsCompletedSuccessfully())
    {
        Core::Debug::LogException(conversion.Exception());
        co_return;
    }
    // Looked up after the wait, not before it, since the component or its source context may have
    // changed or gone in the meantime.
    RunActionLibrary* component = self.Get();
    EngineLib::ModelContext* source = component != nullptr ? component->sourceContext.Get() : nullptr;
    if (source != nullptr && conversion.Get() != nullptr)
    {
        source->SetValues(*conversion.Get());
    }
}

Core::Value RunActionLibrary::FetchFromCurrentKey(const std::string& keyName) const
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto session = systems != nullptr ? Actions::Session(*systems) : nullptr;
    const std::shared_ptr<EngineLib::ModelContext> current =
        session != nullptr ? session->currentContext.Value() : nullptr;
    Core::Value value;
    // A missing session, a missing current context and a missing key all end in the same log line
    // and a none value, so the caller cannot tell them apart.
    if (current == nullptr || !current->SearchWithKey(keyName, value))
    {
        Core::Debug::LogError("QuarrinAction Behaviour failed to fetch [" + keyName + "] from the current context");
        return {};
    }
    return value;
}

std::vector<std::string> RunActionLibrary::GetAvailableActionNames()
{
    std::vector<std::string> names{"None"};
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto library = systems != nullptr ? Actions::Optional<Core::Actions::IActionLibrary>(*systems) : nullptr;
    if (library == nullptr)
    {
        return names;
    }
    const Core::Actions::ActionMap actions = library->GetActions();
    // Walking the exposed table instead of the map keeps the table's order, and the lookup drops
    // names the library does not have. If the table lists A, B, C and the map holds C and A, the
    // result is None, A, C.
    for (const std::string_view name : QuarrinActionLibrary::ExposedToUI())
    {
        if (actions.contains(std::string(name)))
        {
            names.emplace_back(name);
        }
    }
    return names;
}

} // namespace Scripts
