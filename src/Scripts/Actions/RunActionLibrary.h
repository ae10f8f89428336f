#pragma once
/// Lets a button, a toggle or an animation event of a template run a named
/// client action. The action gets "Source" and "Target" from the component's
/// two model-context values, on a child of the player's context, and runs
/// only while the component's condition holds for the player.

#include <string>

#include "Engine/Scene/Component.h"
#include "EngineLib/Model/ModelContextObserver.h"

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

    /// Runs `actionName` with no data on "Source" and "Target".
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

private:
    bool PlayerPasses() const;
    void Run(const std::string& actionName, const Core::Value& data, bool withItems);
};

} // namespace Scripts
