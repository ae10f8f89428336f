/*
 * Hands work from a scene component to the registered behaviour utility or, when there is none,
 * mostly to a routine on the component itself. Every function asks Scheduler() anew, so no
 * reference to the utility is kept between calls. Priority counts only on the scheduler path,
 * because the fallback routines take none.
 */
#include "EngineLib/Scheduling/BehaviourExtensions.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "Engine/Scene/SceneObject.h"

namespace EngineLib::BehaviourExtensions
{

namespace
{
std::shared_ptr<Core::IBehaviourUtility> Scheduler()
{
    using Core::Systems::GameSystems;
    return GameSystems::Exists<Core::IBehaviourUtility>() ? GameSystems::Get<Core::IBehaviourUtility>() : nullptr;
}
} // namespace

void StartCoroutineEx(Engine::Component& target, Engine::Routine routine)
{
    if (auto scheduler = Scheduler())
    {
        // The wrapper is not returned or kept here, so a caller who may want to stop the routine
        // later has to use the utility directly.
        scheduler->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(std::move(routine)));
        return;
    }
    target.StartRoutine(std::move(routine));
}

void RunOnMainThread(Engine::Component& /*target*/, Action callback, int priority)
{
    if (auto scheduler = Scheduler())
    {
        scheduler->RunOnMainThread(std::move(callback), priority);
        return;
    }
    Core::Debug::LogError("Could not run function on main thread, there is no behaviour utility instance");
}

void RunOnEndOfFrameEx(Engine::Component& target, Action callback, int priority)
{
    if (auto scheduler = Scheduler())
    {
        scheduler->RunOnEndOfFrame(std::move(callback), priority);
        return;
    }
    if (target.Object().ActiveInHierarchy())
    {
        target.StartRoutine(Coroutines::WaitForEndOfFrame(std::move(callback)));
    }
}

void RunAfterFramesEx(Engine::Component& target, int frames, Action callback, int priority)
{
    if (auto scheduler = Scheduler())
    {
        scheduler->RunAfterFrames(frames, std::move(callback), priority);
        return;
    }
    target.StartRoutine(Coroutines::DelayAfterFrames(frames, std::move(callback)));
}

void RunAfterForEveryFrameEx(Engine::Component& target, int frames, Action callback, int priority)
{
    // The first run happens inside this call, on the caller's thread, so the callback must not be
    // empty. With frames = 2 it runs now and is queued with delays 1 and 2, three runs in all;
    // zero or a negative count leaves just the immediate one.
    callback();
    for (int k = 1; k <= frames; ++k)
    {
        // The scheduler may come or go between the calls; each one asks again.
        if (auto scheduler = Scheduler())
        {
            // Passed as a copy, not moved, because later rounds of the loop need the callback
            // again.
            scheduler->RunAfterFrames(k, callback, priority);
        }
        else
        {
            target.StartRoutine(Coroutines::DelayAfterFrames(k, callback));
        }
    }
}

} // namespace EngineLib::BehaviourExtensions
