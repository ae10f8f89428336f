#pragma once
/// The stage system: the stages by name, the stack whose top is the stage
/// shown, the switch with its fixed order of hooks, and the queue of safe
/// actions, work that may run only when the current stage allows it.
///
/// What always holds:
/// - exactly one stage is enabled while the stack is not empty: its top;
/// - `StageChanged` follows every change of the top that leaves a stage on it;
/// - safe actions run in the order queued, each once its predecessor's token
///   has completed. An action asked for while no stage is current waits in the
///   queue for the first checkpoint.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/Routine.h"
#include "Scripts/Stages/IStage.h"

namespace Core::Systems
{
class GameSystems;
}

namespace Scripts
{

using SafeAction = std::function<std::shared_ptr<const Core::IAwaitToken>()>;

class IStageManager
{
    QUARRIN_SYSTEM_NAME(IStageManager, "Scripts.IStageManager")

public:
    virtual ~IStageManager() = default;

    virtual Core::ActionSet<IStage*>& StageChanged() = 0;
    virtual void RegisterStageInstance(const std::string& stage, IStage* instance) = 0;
    virtual void SetDefaultStage() = 0;
    /// The stage now on top (the one pushed, or the one already there); null when the name is not registered.
    virtual IStage* PushStage(std::string_view environmentName) = 0;
    /// The stage popped; null when the stack was empty.
    virtual IStage* PopStage() = 0;
    virtual IStage* GetStageInstance(std::string_view stageName) const = 0;
    virtual IStage* GetCurrentStage() const = 0;
    virtual void ExecuteWhenSafe(SafeAction action) = 0;
    virtual void ProcessSafeActions() = 0;
    virtual Engine::Routine ProcessSafeActionsRoutine() = 0;

    /// Registers under the stage type's own name.
    template <typename T>
    void RegisterStageInstance(T* instance)
    {
        RegisterStageInstance(std::string(T::STAGE_NAME), instance);
    }
    template <typename T>
    T* PushStage(std::string_view environmentName = {})
    {
        return dynamic_cast<T*>(PushStage(environmentName.empty() ? T::STAGE_NAME : environmentName));
    }
    template <typename T>
    T* GetStageInstance(std::string_view stageName = {}) const
    {
        return dynamic_cast<T*>(GetStageInstance(stageName.empty() ? T::STAGE_NAME : stageName));
    }
    template <typename T>
    T* PopStage()
    {
        return dynamic_cast<T*>(PopStage());
    }
    /// Pops the top only when it is a T.
    template <typename T>
    bool PopStageIfOnTop(T*& stage)
    {
        stage = dynamic_cast<T*>(GetCurrentStage());
        if (stage == nullptr)
        {
            return false;
        }
        PopStage();
        return true;
    }
    /// The top as a T; null when empty, and logged when the top is another kind of stage.
    template <typename T>
    T* GetCurrentStage() const
    {
        IStage* top = GetCurrentStage();
        if (top == nullptr)
        {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(top);
        if (typed == nullptr)
        {
            LogWrongStageType(T::STAGE_NAME);
        }
        return typed;
    }

protected:
    static void LogWrongStageType(std::string_view wanted);
};

class StageManager final : public IStageManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(StageManager, "Scripts.StageManager")

    Core::IBehaviourUtility* _behaviourUtility = nullptr;

    Core::ActionSet<IStage*>& StageChanged() override { return m_stageChanged; }
    void RegisterStageInstance(const std::string& stage, IStage* instance) override;
    void SetDefaultStage() override;
    IStage* PushStage(std::string_view environmentName) override;
    IStage* PopStage() override;
    IStage* GetStageInstance(std::string_view stageName) const override;
    IStage* GetCurrentStage() const override;
    void ExecuteWhenSafe(SafeAction action) override;
    void ProcessSafeActions() override;
    Engine::Routine ProcessSafeActionsRoutine() override;
    using IStageManager::GetCurrentStage;
    using IStageManager::GetStageInstance;
    using IStageManager::PopStage;
    using IStageManager::PushStage;
    using IStageManager::RegisterStageInstance;

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    /// Pops every stage, then resets every registered one.
    void StopSystem(Core::ResetSettings reset);

    size_t StackCount() const;
    size_t QueuedActionCount() const;

private:
    void OnCheckpoint() { ProcessSafeActions(); }
    IStage* Top() const;

    std::string m_defaultStageName;
    tsl::ordered_map<std::string, IStage*> m_stageInstancesByName;
    std::vector<IStage*> m_stageStack;
    /// Guards the queue and the reads of the top made for it, which workers may ask for.
    mutable std::recursive_mutex m_lock;
    std::deque<SafeAction> _executeWhenSafe;
    Core::ActionSet<IStage*> m_stageChanged;
};

/// The names (`debugSceneName`) of the stages that come on top of the registry's stage manager, for listeners in
/// a lower layer: the audio manager picks its music by them. Nothing is heard while no stage manager is
/// registered; the subscription ends with its handle.
std::function<Core::Subscription(std::function<void(std::string_view stageName)>)>
StageNameChanges(Core::Systems::GameSystems& systems);

} // namespace Scripts
