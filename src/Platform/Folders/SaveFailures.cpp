/*
 * Keeps one listener for the whole process behind a mutex and hands each report to it on the
 * calling thread.
 */
#include "Platform/Folders/SaveFailures.h"

#include <memory>
#include <mutex>

namespace Platform::SaveFailures
{

namespace
{
std::mutex& Guard()
{
    static std::mutex guard;
    return guard;
}

std::shared_ptr<const Listener>& Current()
{
    static std::shared_ptr<const Listener> listener;
    return listener;
}
} // namespace

void Report(std::string_view what)
{
    std::shared_ptr<const Listener> listener;
    {
        const std::lock_guard lock(Guard());
        // Sharing ownership keeps the listener alive through the call even when another thread
        // replaces it, and lets the listener call SetListener without a deadlock.
        listener = Current();
    }
    if (listener != nullptr && *listener)
    {
        (*listener)(std::string(what));
    }
}

void SetListener(Listener listener)
{
    const std::lock_guard lock(Guard());
    Current() = listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr;
}

} // namespace Platform::SaveFailures
