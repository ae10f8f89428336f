/*
 * Waits over frames for time, conditions, loads and timelines, then hands the outcome to a
 * callback. A routine here yields a wait object to its host and goes on from that point once the
 * wait is over, so its arguments are taken by value and live in the routine itself. Polling
 * routines test before they yield, so something already finished costs no frame. Loads start
 * either at the engine's content through AssetCatalogManager or at the registered
 * IAssetCatalogManager, while streaming files are read directly below a folder setting shared by
 * the whole program.
 */
#include "EngineLib/Coroutines/Coroutines.h"

#include <filesystem>
#include <fstream>

#include "EngineLib/Assets/AssetCatalogManager.h"

namespace EngineLib::Coroutines
{

namespace
{
// The setting is built on first use, so it is ready even for a caller that runs during static
// initialisation.
std::string& Folder()
{
    static std::string folder = "content";
    return folder;
}
} // namespace

// This is a plain function, not a routine: a missing catalog throws at the call itself. Called
// from WaitForResourceLoad, the same exception fails that routine's step.
std::shared_ptr<Engine::LoadOperation> LoadResourceAsync(std::string_view resourceName)
{
    AssetCatalogManager* catalog = AssetCatalogManager::Instance().Get();
    if (catalog == nullptr)
    {
        throw std::logic_error("there is no content catalog to load the resource " + std::string(resourceName) +
                               " from");
    }
    return catalog->Content().Load(AssetAddress::GetValidatedAddress(resourceName));
}

Engine::Routine DelayAfterOneFrame(Callback pCallback)
{
    co_yield Engine::Waits::NextFrame{};
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine DelayUntilEndOfFrame(Callback pCallback)
{
    co_yield Engine::Waits::EndOfFrame{};
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine WaitForEndOfFrame(Callback pCallback)
{
    co_yield Engine::Waits::EndOfFrame{};
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine DelayAfterFrames(int pFrames, Callback pCallback)
{
    // A count of 3 yields three times and then calls back; 0 or a negative count calls back in the
    // first step.
    for (int remaining = pFrames; remaining > 0; --remaining)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine DelayAfterTime(float pSeconds, Callback pCallback, bool pRealtime)
{
    co_yield Engine::Waits::Seconds{pSeconds, pRealtime};
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine WaitForCondition(std::function<bool()> pCondition, Callback pCallback)
{
    // An empty condition is not tolerated as an empty callback is: calling it throws
    // std::bad_function_call.
    while (!pCondition())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine Repeating(int pRepeatCount, float pDelayBetween, std::function<void(int)> pAction, Callback pCallback)
{
    for (int i = 0; i < pRepeatCount; ++i)
    {
        if (pAction)
        {
            pAction(i);
        }
        // The delay also follows the last action: 3 repeats with 1 second between them act at
        // about 0, 1 and 2 seconds and call back at about 3. With a delay of 0 or less nothing is
        // yielded, so all actions and the callback run in one step.
        if (pDelayBetween > 0.0F)
        {
            co_yield Engine::Waits::Seconds{pDelayBetween, false};
        }
    }
    if (pCallback)
    {
        pCallback();
    }
}

Engine::Routine After(Engine::RoutineHandle coroutine, Callback callback)
{
    co_yield Engine::Waits::Handle{coroutine};
    callback();
}

Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, Callback onCompleteCallback)
{
    while (!operation->IsDone())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    onCompleteCallback();
}

Engine::Routine WaitForAsyncOperation(std::shared_ptr<Engine::LoadOperation> operation, Callback onCompleteCallback,
                                      std::function<void(float)> onProgressUpdate)
{
    while (!operation->IsDone())
    {
        // Progress is reported only while the operation is unfinished, so one that is done at the
        // first test reports none, and a final value of 1 is not guaranteed.
        onProgressUpdate(operation->Progress());
        co_yield Engine::Waits::NextFrame{};
    }
    onCompleteCallback();
}

Engine::Routine PlayTimeline(Engine::Handle<Engine::TimelinePlayer> director,
                             std::function<void(Engine::TimelineState)> callback)
{
    // The handle is tested again after each wait because the player may be destroyed between two
    // frames.
    while (director != nullptr && director->State() == Engine::TimelineState::Playing)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    callback(director != nullptr ? director->State() : Engine::TimelineState::Stopped);
}

Engine::Routine AwaitOperation(std::shared_ptr<Engine::LoadOperation> operation)
{
    if (!operation->IsDone())
    {
        // The predicate holds its own shared pointer, which keeps the operation alive for as long
        // as the wait may test it.
        co_yield Engine::Waits::Until{[operation] { return operation->IsDone(); }};
    }
}

Engine::Routine WaitForAssetCatalogStreamingAssetLoad(std::string filePath, BytesCallback onCompleteCallback)
{
    const std::string address = AssetAddress::FromDataFilePath(filePath);
    std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    // Carries the task out of the try block to the wait below; it stays empty when the load could
    // not be started.
    std::optional<Core::Task<std::shared_ptr<Engine::TextAsset>>> load;
    try
    {
        if (catalog == nullptr)
        {
            throw std::logic_error("no asset catalog manager is registered to load " + address);
        }
        load = catalog->LoadAssetAsync<Engine::TextAsset>(address);
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
    if (load.has_value())
    {
        // The wait gets a copy of the task, so the original can still be asked for its result
        // afterwards.
        co_yield Await(*load);
    }
    std::optional<std::vector<uint8_t>> bytes;
    // The callback runs inside this block too, so an exception it throws is logged and the routine
    // still ends normally.
    try
    {
        if (load.has_value())
        {
            if (load->IsFaulted())
            {
                Core::Debug::LogException(load->Exception());
            }
            else if (std::shared_ptr<Engine::TextAsset> asset = load->Get())
            {
                // Copied, not moved: the asset is shared, and other holders must still find its
                // bytes.
                bytes = asset->bytes;
            }
            else
            {
                Core::Debug::LogError("Failed to load text asset at address " + address);
            }
        }
        // A failed load still calls back, with no bytes, so that whoever waits
        // for the file goes on instead of hanging.
        if (onCompleteCallback)
        {
            onCompleteCallback(std::move(bytes));
        }
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
}

Engine::Routine WaitForAssetLoads(Callback onCompleteCallback)
{
    std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    // The count covers every pending load, not just the caller's, so loads started during the wait
    // prolong it. Without a manager the callback runs at once.
    while (catalog != nullptr && catalog->GetPendingLoadCount() > 0)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (onCompleteCallback)
    {
        onCompleteCallback();
    }
}

Engine::Routine WaitForStreamingAssetsLoad(std::string filePath,
                                           std::function<void(const StreamingAssetRequest&)> onCompleteCallback)
{
    // The read is quick and local; one frame stands in for the request's sending.
    co_yield Engine::Waits::NextFrame{};
    StreamingAssetRequest request;
    request.path = filePath;
    // The folder is read after the frame's wait, so a change made in between already applies.
    const std::filesystem::path path = std::filesystem::path(Folder()) / filePath;
    std::ifstream in(path, std::ios::binary);
    if (in)
    {
        // Binary mode keeps the bytes as stored. An empty file still opens, so it succeeds with no
        // bytes.
        request.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        request.succeeded = true;
    }
    else
    {
        request.error = "cannot read " + path.string();
    }
    // The request belongs to this routine; a callback that needs it later must copy it.
    onCompleteCallback(request);
}

void SetStreamingAssetsFolder(std::string folder)
{
    Folder() = std::move(folder);
}

// Returns a reference to the live setting, so a holder sees later changes.
const std::string& StreamingAssetsFolder()
{
    return Folder();
}

} // namespace EngineLib::Coroutines
