/*
 * Runs a fight with nothing drawn and passes its events to an optional listener. Setup puts the
 * shared relay into the fight's context, StartCombat starts the simulation, and the fight then
 * reports to the relay, which calls the listener directly or sends the call to the main thread and
 * blocks until it is taken. Setup must come before StartCombat. Clear and the destructor first
 * close the relay, which wakes a blocked worker, and then let go of the held set-up.
 */
#include "Scripts/Dungeons/HeadlessCombatPresenter.h"

#include <mutex>
#include <optional>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Statuses/StatusInstance.h"

namespace Scripts::Dungeons
{

/// What the fight reports to: each event goes to the listener, on the main thread in quick mode, where the
/// worker waits until it has been taken, as it waits for the combat stage.
class HeadlessCombatPresenter::Relay final : public Core::ICombatAesthetic
{
public:
    Relay(Mode mode, Core::IBehaviourUtility* scheduler) : m_mode(mode), m_scheduler(scheduler) {}

    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer&) override
    {
        Report(std::string(aestheticName), std::string(eventName));
    }
    void OnStatusAdded(Core::StatusInstance& status) override { Report("StatusAdded", status.DefinitionName()); }
    void OnStatusDestroyed(Core::StatusInstance& status) override
    {
        Report("StatusDestroyed", status.DefinitionName());
    }
    void OnStatusChanged(Core::StatusInstance& status) override { Report("StatusChanged", status.DefinitionName()); }

    void SetListener(EventListener listener)
    {
        const std::scoped_lock guard(m_mutex);
        m_listener = std::move(listener);
    }

    /// Events are taken again, for the next fight.
    void Reopen()
    {
        const std::scoped_lock guard(m_mutex);
        m_cleared = false;
    }

    /// Later events are ignored, and a worker waiting for the main thread goes on.
    void Clear()
    {
        // The token is taken out under the lock but completed after it, because the woken worker
        // locks the same mutex at the end of Report. The swap leaves m_waiting empty, so a second
        // Clear completes nothing.
        std::optional<Core::AwaitToken<bool>> waiting;
        {
            const std::scoped_lock guard(m_mutex);
            m_cleared = true;
            waiting.swap(m_waiting);
        }
        if (waiting.has_value())
        {
            waiting->SetResult(false);
        }
    }

private:
    void Report(std::string aestheticName, std::string eventName)
    {
        // The listener is copied under the lock and called outside it, so a listener may itself
        // call SetListener or Clear without locking the mutex twice.
        EventListener listener;
        {
            const std::scoped_lock guard(m_mutex);
            if (m_cleared)
            {
                return;
            }
            listener = m_listener;
        }
        if (m_mode == Mode::NoStage || m_scheduler == nullptr)
        {
            if (listener)
            {
                listener(aestheticName, eventName);
            }
            return;
        }
        // Each event waits on a token of its own; the copy in m_waiting lets Clear end the wait
        // even when the main thread has not reached the posted call.
        Core::AwaitToken<bool> taken;
        {
            const std::scoped_lock guard(m_mutex);
            m_waiting = taken;
        }
        m_scheduler->RunOnMainThread(
            [listener, aestheticName = std::move(aestheticName), eventName = std::move(eventName), taken]() mutable
            {
                // A token that Clear has completed means the fight was let go while this call was
                // queued, so the listener is not told.
                if (listener && !taken.IsComplete())
                {
                    listener(aestheticName, eventName);
                }
                taken.SetResult(true);
            });
        taken.Get();
        const std::scoped_lock guard(m_mutex);
        m_waiting.reset();
    }

    Mode m_mode;
    Core::IBehaviourUtility* m_scheduler;
    std::mutex m_mutex;
    EventListener m_listener;
    std::optional<Core::AwaitToken<bool>> m_waiting;
    bool m_cleared = false;
};

HeadlessCombatPresenter::HeadlessCombatPresenter(Mode mode, Core::IBehaviourUtility* scheduler)
    : m_relay(std::make_shared<Relay>(mode, scheduler))
{
}

HeadlessCombatPresenter::~HeadlessCombatPresenter()
{
    // The relay is closed first: a worker blocked in Report ends only after it is woken, and
    // ReleaseAfter holds the set-up until the worker has ended.
    m_relay->Clear();
    m_fight.ReleaseAfter(m_task);
}

void HeadlessCombatPresenter::SetListener(EventListener listener)
{
    m_relay->SetListener(std::move(listener));
}

Core::Task<> HeadlessCombatPresenter::Setup(std::shared_ptr<EngineLib::AestheticData> /*dungeonAesthetic*/,
                                            std::shared_ptr<EngineLib::AestheticData> /*roomAesthetic*/,
                                            std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                                            Core::ContextContainer& context, Core::EntityPtr /*left*/,
                                            Core::EntityPtr /*right*/)
{
    // Clear leaves the relay closed; without this a presenter used again would drop the events of
    // its next fight.
    m_relay->Reopen();
    context.Set(Core::Data::Consts::Aesthetic, Core::Value(Aesthetic()));
    m_simulation = std::move(simulation);
    m_ready = true;
    return Core::Tasks::Completed();
}

Core::Task<Core::ICombatSimulation*> HeadlessCombatPresenter::StartCombat()
{
    // The task is kept as well as returned, so that Clear and the destructor can tell whether the
    // fight still runs.
    m_task = m_simulation->Start({});
    return m_task;
}

void HeadlessCombatPresenter::Clear()
{
    m_relay->Clear();
    m_simulation = nullptr;
    m_ready = false;
    m_fight.ReleaseAfter(m_task);
}

std::shared_ptr<Core::ICombatAesthetic> HeadlessCombatPresenter::Aesthetic()
{
    return m_relay;
}

} // namespace Scripts::Dungeons
