/*
 * Moves stages on and off a stack and runs work that has to wait for a safe moment. A stage
 * registers by name; the first to meet an empty stack is shown at once and becomes the default.
 * Pushing and popping change the stack under the lock but call hooks and listeners after letting
 * it go, so these may call back into the manager without holding up other threads. The safe
 * checkpoint of a registered stage starts a routine that drains the queued actions.
 */
#include "Scripts/Stages/StageManager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/FrameRoutine.h"

namespace Scripts
{

void IStageManager::LogWrongStageType(std::string_view wanted)
{
    // Logged as the failed conversion it is; the caller gets none and goes on.
    Core::Debug::LogException(std::logic_error("The current stage is not a " + std::string(wanted)));
}

void StageManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&StageManager::_behaviourUtility);
    description.Start("StartSystem", &StageManager::StartSystem);
    description.Stop("StopSystem", &StageManager::StopSystem);
}

std::shared_ptr<Core::Dependency::JobExecutionState> StageManager::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

void StageManager::StopSystem(Core::ResetSettings /*reset*/)
{
    // Each pop brings back the stage below before that one is popped in turn. With A below B, B is
    // popped, A is returned to and enabled, then A is popped. The resets follow on an empty stack
    // and reach the stages that were never pushed too.
    while (!m_stageStack.empty())
    {
        PopStage();
    }
    for (auto& [name, stage] : m_stageInstancesByName)
    {
        stage->ResetStage();
    }
}

IStage* StageManager::Top() const
{
    const std::scoped_lock guard(m_lock);
    return m_stageStack.empty() ? nullptr : m_stageStack.back();
}

void StageManager::RegisterStageInstance(const std::string& stage, IStage* instance)
{
    if (instance == nullptr)
    {
        return;
    }
    // The map stores plain pointers and owns no stage. A name registered again leads to the newer
    // instance.
    m_stageInstancesByName[stage] = instance;
    if (Top() == nullptr)
    {
        {
            const std::scoped_lock guard(m_lock);
            m_stageStack.push_back(instance);
        }
        instance->Enable(true);
        instance->OnStagePushed();
        m_stageChanged.Invoke(instance);
        // The default follows any registration that finds the stack empty, so it can change again
        // after the stack has been emptied.
        m_defaultStageName = stage;
    }
    else
    {
        instance->Enable(false);
    }
    instance->safeCheckpoint().Add(Core::Delegate<void()>(this, &StageManager::OnCheckpoint));
}

void StageManager::SetDefaultStage()
{
    // Before any stage has become the default this name is empty, and the lookup then goes by
    // "IStage".
    PushStage(m_defaultStageName);
}

namespace
{
/// A name left empty stands for the type asked for, which is the stage interface itself for the untyped calls.
std::string StageNameOr(std::string_view name)
{
    return name.empty() ? std::string("IStage") : std::string(name);
}
} // namespace

IStage* StageManager::PushStage(std::string_view requested)
{
    const std::string environmentName = StageNameOr(requested);
    const auto found = m_stageInstancesByName.find(environmentName);
    if (found == m_stageInstancesByName.end())
    {
        nlohmann::json names = nlohmann::json::array();
        // The names come in order of registration, which the ordered map keeps.
        for (const auto& [name, stage] : m_stageInstancesByName)
        {
            names.push_back(name);
        }
        Core::Debug::LogError("No environment by the name [" + environmentName +
                              "] was registered\n Available stages are " + names.dump());
        return nullptr;
    }
    IStage* old = Top();
    IStage* next = found->second;
    // Pushing the stage already on top runs no hook and adds no entry. A stage further down gets a
    // second entry: pushing A on A, B gives A, B, A, and a pop then returns to B.
    if (next != old)
    {
        // The next stage is enabled before the old one is disabled, so for a moment both are.
        next->Enable(true);
        if (old != nullptr)
        {
            old->Enable(false);
        }
        {
            const std::scoped_lock guard(m_lock);
            m_stageStack.push_back(next);
        }
        next->OnStagePushed();
        m_stageChanged.Invoke(next);
    }
    // Read afresh, since a hook or listener may have pushed or popped in the meantime.
    return Top();
}

IStage* StageManager::PopStage()
{
    IStage* popped = nullptr;
    {
        const std::scoped_lock guard(m_lock);
        if (m_stageStack.empty())
        {
            return nullptr;
        }
        popped = m_stageStack.back();
        m_stageStack.pop_back();
    }
    // The order differs from a push: here the hooks run before the enabling and disabling. With A
    // below B the calls are B's popped hook, B disabled, A's returned hook, A enabled, then
    // StageChanged with A. When the last stage goes, StageChanged is not raised.
    popped->OnStagePopped();
    popped->Enable(false);
    if (IStage* top = Top())
    {
        top->OnStageReturned();
        top->Enable(true);
        m_stageChanged.Invoke(top);
    }
    return popped;
}

IStage* StageManager::GetStageInstance(std::string_view stageName) const
{
    const auto found = m_stageInstancesByName.find(StageNameOr(stageName));
    return found == m_stageInstancesByName.end() ? nullptr : found->second;
}

IStage* StageManager::GetCurrentStage() const
{
    return Top();
}

void StageManager::ExecuteWhenSafe(SafeAction action)
{
    {
        // One hold of the lock covers both the question and the queueing, so the top cannot change
        // between them.
        const std::scoped_lock guard(m_lock);
        IStage* current = m_stageStack.empty() ? nullptr : m_stageStack.back();
        // Without a current stage nothing can say it is safe: the action waits for the first checkpoint.
        if (current == nullptr || !current->IsSafeToRunQueuedActions())
        {
            _executeWhenSafe.push_back(std::move(action));
            return;
        }
    }
    // Runs on the caller's thread with the lock released, so the action may itself use the
    // manager.
    action();
}

void StageManager::ProcessSafeActions()
{
    // Without the behaviour utility nothing is started and the actions stay queued.
    if (_behaviourUtility != nullptr)
    {
        _behaviourUtility->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(ProcessSafeActionsRoutine()));
    }
}

Engine::Routine StageManager::ProcessSafeActionsRoutine()
{
    while (true)
    {
        SafeAction action;
        {
            const std::scoped_lock guard(m_lock);
            if (_executeWhenSafe.empty())
            {
                co_return;
            }
            // Each action leaves the queue before it runs, and runs outside the lock. One that it
            // queues meanwhile is picked up by this same loop.
            action = std::move(_executeWhenSafe.front());
            _executeWhenSafe.pop_front();
        }
        // An empty action or a null token counts as done. If A's token is complete and B's is not,
        // A and B run one after the other without a wait, and C waits for B's token.
        std::shared_ptr<const Core::IAwaitToken> token = action ? action() : nullptr;
        if (token != nullptr && !token->IsComplete())
        {
            co_yield Engine::Waits::Until{[token] { return token->IsComplete(); }};
        }
    }
}

size_t StageManager::StackCount() const
{
    const std::scoped_lock guard(m_lock);
    return m_stageStack.size();
}

size_t StageManager::QueuedActionCount() const
{
    const std::scoped_lock guard(m_lock);
    return _executeWhenSafe.size();
}

std::function<Core::Subscription(std::function<void(std::string_view stageName)>)>
StageNameChanges(Core::Systems::GameSystems& systems)
{
    // The registry is held by reference and must outlive the returned function. The stage manager
    // is looked up at each subscription, and a listener hears only the changes that follow, not
    // the stage already on top.
    return [&systems](std::function<void(std::string_view stageName)> listener)
    {
        const std::shared_ptr<IStageManager> stages =
            systems.SystemExists<IStageManager>() ? systems.GetSystem<IStageManager>() : nullptr;
        if (stages == nullptr)
        {
            return Core::Subscription();
        }
        // The listener's own copy is its key: each subscription is removed alone.
        auto heard = std::make_shared<std::function<void(std::string_view)>>(std::move(listener));
        const Core::Delegate<void(IStage*)> delegate(heard.get(), 0,
                                                     [heard](IStage* stage)
                                                     {
                                                         if (stage != nullptr)
                                                         {
                                                             (*heard)(stage->debugSceneName());
                                                         }
                                                     });
        stages->StageChanged().Add(delegate);
        // The subscription does not keep the stage manager alive; once the manager has gone there
        // is nothing left to remove.
        std::weak_ptr<IStageManager> weak = stages;
        return Core::Subscription(
            [weak, delegate]
            {
                if (const auto live = weak.lock())
                {
                    live->StageChanged().Remove(delegate);
                }
            });
    };
}

} // namespace Scripts
