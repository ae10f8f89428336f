#pragma once
/// Small frame-stepped routines: waits, delays and loads spread over frames on
/// the main thread, each ending in a callback or simply in its own end so that
/// an enclosing routine can wait for it.
///
/// "When present" callbacks may be empty; any other callback is required, and
/// an empty one fails the step that reaches it (the host logs it and the routine
/// ends). Waits poll once per frame; nothing blocks the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Animation/Timeline.h"
#include "Engine/Content/LoadOperation.h"
#include "Engine/Frame/Routine.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"

namespace EngineLib::Coroutines
{

using Callback = std::function<void()>;

Engine::Routine DelayAfterOneFrame(Callback pCallback);
Engine::Routine DelayUntilEndOfFrame(Callback pCallback);
Engine::Routine WaitForEndOfFrame(Callback pCallback);
/// `pFrames` next-frame waits (none for 0 or less), then the callback when present.
Engine::Routine DelayAfterFrames(int pFrames, Callback pCallback);
Engine::Routine DelayAfterTime(float pSeconds, Callback pCallback, bool pRealtime = false);
/// Tests `pCondition` at the first step and once a frame; then the callback when present.
Engine::Routine WaitForCondition(std::function<bool()> pCondition, Callback pCallback);
/// `pAction(i)` for each i, each followed by `pDelayBetween` seconds of scaled time when above 0.
Engine::Routine Repeating(int pRepeatCount = 1, float pDelayBetween = 1.0F, std::function<void(int)> pAction = {},
                          Callback pCallback = {});
/// Waits for the routine behind the handle, then the (required) callback.
Engine::Routine After(Engine::RoutineHandle coroutine, Callback callback);

/// Ends in the first step at which the task has completed in any way.
template <typename T>
Engine::Routine Await(Core::Task<T> task)
{
    while (!task.IsCompleted())
    {
        co_yield Engine::Waits::NextFrame{};
    }
}

template <typename T>
Engine::Routine WaitForTask(Core::Task<T> task)
{
    co_yield Await(std::move(task));
}

template <typename T>
Engine::Routine Await(Core::AwaitToken<T> token)
{
    while (!token.IsComplete())
    {
        co_yield Engine::Waits::NextFrame{};
    }
}

/// Tests the tasks from the first at every step and waits at the first incomplete one.
template <typename T>
Engine::Routine Await(std::vector<Core::Task<T>> tasks)
{
    while (true)
    {
        bool allDone = true;
        for (const Core::Task<T>& task : tasks)
        {
            if (!task.IsCompleted())
            {
                allDone = false;
                break;
            }
        }
        if (allDone)
        {
            co_return;
        }
        co_yield Engine::Waits::NextFrame{};
    }
}

/// Always complete: ends at its first step.
inline Engine::Routine Await(std::vector<Core::DummyAwait> /*awaiters*/)
{
    co_return;
}

/// Always one frame first, then until every task has completed.
template <typename T>
Engine::Routine WaitForTasks(std::vector<Core::Task<T>> tasks)
{
    co_yield Engine::Waits::NextFrame{};
    co_yield Await(std::move(tasks));
}

Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, Callback onCompleteCallback);
/// Calls `onProgressUpdate` with the progress at each step that finds the operation not done.
Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, Callback onCompleteCallback,
                                      std::function<void(float)> onProgressUpdate);
/// The same, handing `data` to the callback when the operation is done.
template <typename T>
Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, T data,
                                      std::function<void(T)> onCompleteCallback)
{
    co_yield WaitForAsyncOperation(std::move(operation),
                                   [&data, &onCompleteCallback] { onCompleteCallback(std::move(data)); });
}
template <typename T>
Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, T data,
                                      std::function<void(T)> onCompleteCallback,
                                      std::function<void(float)> onProgressUpdate)
{
    co_yield WaitForAsyncOperation(
        std::move(operation), [&data, &onCompleteCallback] { onCompleteCallback(std::move(data)); },
        std::move(onProgressUpdate));
}
/// Ends when the operation is done; no callback.
Engine::Routine AwaitOperation(std::shared_ptr<Engine::LoadOperation> operation);

using BytesCallback = std::function<void(std::optional<std::vector<uint8_t>>)>;

/// Loads a data file as a text asset through the catalog manager, at the
/// address of its path below "GameData/". The callback, when present, gets the
/// bytes, or nothing when the load failed (logged), so a caller waiting for it
/// always goes on; an empty file gives empty bytes.
Engine::Routine WaitForAssetCatalogStreamingAssetLoad(std::string filePath, BytesCallback onCompleteCallback);

/// Loads an asset through the catalog manager's load operation, at the address
/// in lower case; calls back with it as a T when present, else logs the failure.
template <typename T>
Engine::Routine WaitForAssetCatalogLoad(std::string address, std::function<void(std::shared_ptr<T>)> onCompleteCallback)
{
    std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        throw std::logic_error("no asset catalog manager is registered");
    }
    std::shared_ptr<Engine::LoadOperation> operation = catalog->LoadAsyncOperation(AssetAddress::ToLower(address));
    while (!operation->IsDone())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (operation->Status() != Engine::LoadStatus::Succeeded)
    {
        Core::Debug::LogError("AssetCatalog Asset Load Operation Failed to load asset from address. " + address,
                              Core::Value("ASSETCATALOG"));
        co_return;
    }
    if (onCompleteCallback)
    {
        onCompleteCallback(std::dynamic_pointer_cast<T>(operation->Result()));
    }
}

/// Waits one frame at a time until the load is done, then calls back, when present, with `receiver` and the
/// load's result as a T. A result of another kind fails the step; a missing one passes as null.
template <typename T, typename TReceiver>
Engine::Routine WaitForAysncOperationHandle(std::shared_ptr<Engine::LoadOperation> opHandle, TReceiver receiver,
                                            std::function<void(TReceiver, std::shared_ptr<T>)> onCompleteCallback)
{
    while (!opHandle->IsDone())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (!onCompleteCallback)
    {
        co_return;
    }
    const std::shared_ptr<Engine::Asset>& result = opHandle->Result();
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(result);
    if (result != nullptr && typed == nullptr)
    {
        throw std::bad_cast();
    }
    onCompleteCallback(std::move(receiver), std::move(typed));
}

/// Starts reading the asset named `resourceName` from the engine's content catalog itself, which the client
/// has from its first frame, before any system exists; the name is made a valid address first.
std::shared_ptr<Engine::LoadOperation> LoadResourceAsync(std::string_view resourceName);

/// Loads the asset named `resourceName` from the engine's content, one frame at a time until the load is done,
/// then calls back (the callback is required) with it as a T. A missing asset passes as null; one of another
/// kind fails the step.
template <typename T>
Engine::Routine WaitForResourceLoad(std::string resourceName,
                                    std::function<void(std::shared_ptr<T>)> onCompleteCallback)
{
    std::shared_ptr<Engine::LoadOperation> operation = LoadResourceAsync(resourceName);
    while (!operation->IsDone())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    const std::shared_ptr<Engine::Asset>& result = operation->Result();
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(result);
    if (result != nullptr && typed == nullptr)
    {
        throw std::bad_cast();
    }
    onCompleteCallback(std::move(typed));
}

/// Next-frame waits while the timeline plays, then the (required) callback with the player's state. A player
/// destroyed meanwhile reads as stopped.
Engine::Routine PlayTimeline(Engine::Handle<Engine::TimelinePlayer> director,
                             std::function<void(Engine::TimelineState)> callback);

/// Waits while the catalog manager counts loads in flight.
Engine::Routine WaitForAssetLoads(Callback onCompleteCallback = {});

/// The outcome of reading a streaming asset: whether it was read, its bytes, and the error.
struct StreamingAssetRequest
{
    std::string path;
    bool succeeded = false;
    std::vector<uint8_t> bytes;
    std::string error;
};

/// Reads a file among the streaming assets (below `StreamingAssetsFolder`) and
/// calls back with the request, whatever its outcome.
Engine::Routine WaitForStreamingAssetsLoad(std::string filePath,
                                           std::function<void(const StreamingAssetRequest&)> onCompleteCallback);
/// Where streaming assets are read from; "content" by default.
void SetStreamingAssetsFolder(std::string folder);
const std::string& StreamingAssetsFolder();

} // namespace EngineLib::Coroutines
