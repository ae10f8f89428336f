#include "Scripts/Actions/RunActionLibrary.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Screens/Crafting/MergeOpeners.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    RunActionLibrary, "Scripts.RunActionLibrary", Engine::Component,
    QUARRIN_FIELDS(Field<&RunActionLibrary::sourceContext>("sourceContext", 0),
                   Field<&RunActionLibrary::targetContext>("targetContext", 0),
                   Field<&RunActionLibrary::m_sourceKey>("m_sourceKey", 0),
                   Field<&RunActionLibrary::m_targetKey>("m_targetKey", 0),
                   Field<&RunActionLibrary::m_condition>("m_condition", 0),
                   Field<&RunActionLibrary::m_parameterlessActionName>("m_parameterlessActionName", 0)),
    QUARRIN_OPERATIONS(Operation<&RunActionLibrary::RunAction>("RunAction"),
                       Operation<&RunActionLibrary::RunParameterlessAction>("RunParameterlessAction"),
                       Operation<&RunActionLibrary::PopScreen>("PopScreen"),
                       Operation<&RunActionLibrary::PushScreen>("PushScreen"),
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
        if (const std::optional<Core::Value> entry = (*context)[key]; entry.has_value())
        {
            return *entry;
        }
    }
    return ModelContextValue::Of(context);
}

/// The entry under `key`, and only that: none when the context or the entry is missing.
Core::Value EntryValue(EngineLib::ModelContext* context, const std::string& key)
{
    if (context == nullptr || key.empty())
    {
        return {};
    }
    std::optional<Core::Value> entry = (*context)[key];
    return entry.has_value() ? *std::move(entry) : Core::Value();
}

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
    if (m_condition.empty())
    {
        return true;
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    Core::ContextContainer* player = systems != nullptr ? PlayerContext(*systems) : nullptr;
    const auto conditions = systems != nullptr ? Actions::Optional<Core::IConditionLibrary>(*systems) : nullptr;
    return player != nullptr && conditions != nullptr && conditions->Evaluate(m_condition, *player);
}

void RunActionLibrary::Run(const std::string& actionName, const Core::Value& data, bool withItems)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto library = systems != nullptr ? Actions::Optional<Core::Actions::IActionLibrary>(*systems) : nullptr;
    if (library == nullptr || actionName.empty() || actionName == "None")
    {
        return;
    }
    Core::ContextContainer* player = PlayerContext(*systems);
    Core::ContextHandle context = player != nullptr ? player->CreateChild() : Core::ContextHandle();
    Core::ContextContainer own;
    Core::ContextContainer& used = player != nullptr ? *context : own;
    if (withItems)
    {
        if (Core::Value source = ItemValue(sourceContext.Get(), m_sourceKey); !source.IsNone())
        {
            used.Set(Core::Data::Consts::Source, std::move(source));
        }
        if (Core::Value target = ItemValue(targetContext.Get(), m_targetKey); !target.IsNone())
        {
            used.Set(Core::Data::Consts::Target, std::move(target));
        }
    }
    library->RunAction(actionName, Core::Actions::ActionArgument(data), used);
}

void RunActionLibrary::RunAction(const std::string& actionName)
{
    if (PlayerPasses())
    {
        Run(actionName, {}, true);
    }
}

void RunActionLibrary::RunParameterlessAction()
{
    RunAction(m_parameterlessActionName);
}

void RunActionLibrary::PopScreen()
{
    if (PlayerPasses())
    {
        Run("PopScreen", {}, false);
    }
}

void RunActionLibrary::PushScreen(const std::string& screenName)
{
    if (PlayerPasses())
    {
        Run("PushScreen", Core::Value(screenName), true);
    }
}

void RunActionLibrary::PushScreenDebug(const std::string& screenName)
{
    Run("PushScreenDebug", Core::Value(screenName), false);
}

void RunActionLibrary::SetEnvironment(const std::string& environmentName)
{
    Run("SetEnvironment", Core::Value(environmentName), false);
}

void RunActionLibrary::BuildingCollect()
{
    RunAction("EngineBuildingCollect");
}

void RunActionLibrary::SetTargetAsCurrent(const std::string& keyName)
{
    if (PlayerPasses())
    {
        Run("SelectCurrentTargetContext", Core::Value(keyName), true);
    }
}

void RunActionLibrary::CopyTargetToCurrent(const std::string& keyName)
{
    if (PlayerPasses())
    {
        Run("CopyCurrentTargetBlackboard", Core::Value(keyName), true);
    }
}

void RunActionLibrary::ClearCurrent(const std::string& keyName)
{
    Run("ClearCurrentContextKey", Core::Value(keyName), false);
}

void RunActionLibrary::SetCurrentTrue(const std::string& keyName)
{
    Run("SetTrueCurrentContextKey", Core::Value(keyName), false);
}

void RunActionLibrary::SetCurrentFalse(const std::string& keyName)
{
    Run("SetFalseCurrentContextKey", Core::Value(keyName), false);
}

void RunActionLibrary::RunOnOwnContext(const std::string& actionName, Core::Value source, Core::Value target)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto library = systems != nullptr ? Actions::Optional<Core::Actions::IActionLibrary>(*systems) : nullptr;
    if (library == nullptr)
    {
        return;
    }
    Core::ContextHandle child = m_rootContext->CreateChild();
    if (!source.IsNone())
    {
        child->Set(Core::Data::Consts::Source, std::move(source));
    }
    if (!target.IsNone())
    {
        child->Set(Core::Data::Consts::Target, std::move(target));
    }
    library->RunAction(actionName, Core::Actions::ActionArgument(Core::Value()), *child);
}

void RunActionLibrary::EquipCurrent(const std::string& keyName)
{
    RunOnOwnContext("EngineEntityEquip", EntryValue(sourceContext.Get(), m_sourceKey), FetchFromCurrentKey(keyName));
}

void RunActionLibrary::UnEquipCurrent(const std::string& keyName)
{
    RunOnOwnContext("EngineEntityUnEquip", EntryValue(sourceContext.Get(), m_sourceKey), FetchFromCurrentKey(keyName));
}

void RunActionLibrary::StorePurchaseStaticFromCurrent(const std::string& keyName)
{
    RunOnOwnContext("EngineStorePurchaseStatic", FetchFromCurrentKey(keyName),
                    EntryValue(targetContext.Get(), m_targetKey));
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
    if (auto entity = instance.GetObject<Core::EntityInstance>())
    {
        // The last conversion asked for is the one written.
        StopRoutine(m_conversion);
        m_conversion = StartRoutine(ConvertTargetIntoSource(HandleAs<RunActionLibrary>(), std::move(entity)));
    }
}

Engine::Routine RunActionLibrary::ConvertTargetIntoSource(Engine::Handle<RunActionLibrary> self,
                                                          std::shared_ptr<Core::EntityInstance> entity)
{
    Core::Task<ModelBinding::DisplayDictionary> conversion =
        ModelBinding::ToModeContextConversions::ToModelContext(std::move(entity));
    co_yield EngineLib::Coroutines::Await(conversion);
    if (!conversion.IsCompletedSuccessfully())
    {
        Core::Debug::LogException(conversion.Exception());
        co_return;
    }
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
