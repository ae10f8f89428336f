#pragma once
/// Lets a button, a toggle or an animation event of a template run a named
/// client action. The action gets "Source" and "Target" from the component's
/// two model-context values, on a child of the player's context, and runs
/// only while the component's condition holds for the player. Nothing runs
/// before the game has loaded.

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Model/ModelContextObserver.h"

namespace Core
{
class EntityInstance;
namespace Actions
{
class IActionLibrary;
}
} // namespace Core

namespace Scripts
{

class RunActionLibrary final : public Engine::Component
{
    QUARRIN_COMPONENT(RunActionLibrary)

public:
    /// Where a value without a context of its own looks.
    Engine::Handle<EngineLib::ModelContext> sourceContext;
    Engine::Handle<EngineLib::ModelContext> targetContext;
    /// The key of each context whose entry is handed on; empty hands on the whole context.
    std::string m_sourceKey;
    std::string m_targetKey;
    /// A condition of the player; empty always holds.
    std::string m_condition;
    std::string m_parameterlessActionName = "None";

    /// Runs `actionName` with `actionData` on a child of the player's context that holds "Source" and "Target",
    /// when the condition holds. An unknown name (also "None") fails as the library fails it.
    void RunAction(const std::string& actionName, const Core::Value& actionData);
    /// The same with no data: the form a template's call names.
    void RunAction(const std::string& actionName);
    /// Runs the action the template names in `m_parameterlessActionName`.
    void RunParameterlessAction();
    void PopScreen();
    void PushScreen(const std::string& screenName);
    /// The two run with no condition and no items: a debug push (which does nothing) and a stage push by name.
    void PushScreenDebug(const std::string& screenName);
    void SetEnvironment(const std::string& environmentName);
    void BuildingCollect();
    void SetTargetAsCurrent(const std::string& keyName);
    void CopyTargetToCurrent(const std::string& keyName);
    void ClearCurrent(const std::string& keyName);
    void SetCurrentTrue(const std::string& keyName);
    void SetCurrentFalse(const std::string& keyName);
    /// Equips the item of the source value onto, or takes it off, the entity the current context holds under
    /// `keyName`; no condition.
    void EquipCurrent(const std::string& keyName);
    void UnEquipCurrent(const std::string& keyName);
    /// Buys the offer the current context holds under `keyName` from the store of the target value; no condition.
    void StorePurchaseStaticFromCurrent(const std::string& keyName);
    /// Plays the loading transition into the equipment merge stage and its crafting screen.
    void OpenEquipmentMergingScreen();
    /// Writes the display values of the entity that the target context holds under "Instance" into the source
    /// context, once they are converted; nothing when the component has gone by then.
    void SetSourceAsEntityTarget();

    /// The value under `keyName` of the session's current context; none, logged, when it is not there.
    Core::Value FetchFromCurrentKey(const std::string& keyName) const;
    /// "None", then every action a template may name, in the table's order; only "None" before the library exists.
    static std::vector<std::string> GetAvailableActionNames();

    /// Fetches the action library once the game has loaded; until then no operation runs an action.
    void OnStart() override;

private:
    bool PlayerPasses() const;
    /// Runs `actionName` with no condition on an empty context of its own, for the operations that hand the
    /// action nothing.
    void RunWithoutContext(const std::string& actionName, const Core::Value& data);
    /// Runs `actionName` with no condition on a child of the component's own context holding the two items.
    void RunOnOwnContext(const std::string& actionName, Core::Value source, Core::Value target);
    static Engine::Routine ConvertTargetIntoSource(Engine::Handle<RunActionLibrary> self,
                                                   std::shared_ptr<Core::EntityInstance> entity);

    /// The component's own context, whose children carry the items of the operations that take no condition.
    std::unique_ptr<Core::ContextContainer> m_rootContext = std::make_unique<Core::ContextContainer>();
    std::shared_ptr<Core::Actions::IActionLibrary> m_actionLibrary;
    Engine::RoutineHandle m_conversion;
};

} // namespace Scripts
