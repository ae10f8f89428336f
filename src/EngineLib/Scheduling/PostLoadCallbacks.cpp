#include "EngineLib/Scheduling/PostLoadCallbacks.h"

#include <exception>
#include <string>
#include <vector>

#include "CoreLib/Log/Debug.h"

namespace EngineLib::PostLoad
{

namespace
{
struct State
{
    bool loaded = false;
    std::vector<std::function<void()>> waiting;
};

State& Shared()
{
    static State state;
    return state;
}

void Run(const std::function<void()>& callback)
{
    try
    {
        callback();
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogError(std::string("A post-load callback failed: ") + error.what());
    }
}
} // namespace

void RegisterPostLoadCallback(std::function<void()> callback)
{
    if (!callback)
    {
        return;
    }
    if (Shared().loaded)
    {
        Run(callback);
        return;
    }
    Shared().waiting.push_back(std::move(callback));
}

void MarkLoaded()
{
    Shared().loaded = true;
    // Callbacks may register more; those run at once now that the state is loaded.
    std::vector<std::function<void()>> due;
    due.swap(Shared().waiting);
    for (const auto& callback : due)
    {
        Run(callback);
    }
}

void ResetLoadingState()
{
    Shared().loaded = false;
}

bool IsLoaded()
{
    return Shared().loaded;
}

} // namespace EngineLib::PostLoad
