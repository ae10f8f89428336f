#pragma once
/// Scheduler shortcuts for scene components: each uses the registered
/// main-thread scheduler when there is one and otherwise falls back to a
/// routine run by the calling component itself, so components work both in
/// the full client and in a scene without a scheduler.

#include <functional>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Coroutines/Coroutines.h"

namespace EngineLib::BehaviourExtensions
{

using Action = std::function<void()>;

void StartCoroutineEx(Engine::Component& target, Engine::Routine routine);
/// Without a scheduler the callback is dropped and the error logged.
void RunOnMainThread(Engine::Component& target, Action callback, int priority = 0);
/// Without a scheduler: at the end of the frame when the target's object is active, else dropped.
void RunOnEndOfFrameEx(Engine::Component& target, Action callback, int priority = 0);
void RunAfterFramesEx(Engine::Component& target, int frames, Action callback, int priority = 0);
/// Runs the callback at once, then once more after each of the next `frames` frames.
void RunAfterForEveryFrameEx(Engine::Component& target, int frames, Action callback, int priority = 0);

/// A routine that ends once the task has completed in any way.
template <typename T>
Engine::Routine Await(Engine::Component& /*target*/, Core::Task<T> task)
{
    co_yield Coroutines::Await(std::move(task));
}

} // namespace EngineLib::BehaviourExtensions
