/*
 * Turns a callback-style completion into a blocking wait: test, subscribe, then sleep until the
 * callback fires.
 */
#include "CoreLib/Tasks/AwaitToken.h"

#include <condition_variable>

#include "CoreLib/Tasks/WorldLock.h"

namespace Core::Detail
{

void BlockUntilSignalled(const std::function<bool()>& isDone,
                         const std::function<void(std::function<void()>)>& subscribe)
{
    if (isDone())
    {
        return;
    }
    struct Signal
    {
        std::mutex mutex;
        std::condition_variable woken;
        bool done = false;
    };
    // Shared with the callback, which may still be notifying after the waiter has returned.
    auto signal = std::make_shared<Signal>();
    subscribe(
        [signal]
        {
            {
                const std::scoped_lock guard(signal->mutex);
                signal->done = true;
            }
            signal->woken.notify_all();
        });
    // Declared before the guard, so the signal's mutex is unlocked before the world lock is
    // retaken.
    const WorldLock::Released released;
    std::unique_lock guard(signal->mutex);
    signal->woken.wait(guard, [&] { return signal->done; });
}

} // namespace Core::Detail
