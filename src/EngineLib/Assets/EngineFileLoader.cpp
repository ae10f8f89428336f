/*
 * Turns a content load that is driven by main-thread frames into tokens and, for worker threads,
 * into plain blocking calls. LoadBytesAsync does the fetching; LoadFileAsync hangs the decoding on
 * its token, and LoadFile and LoadBytes wait on those two once CanWait has let them through. A
 * failed fetch or decode comes back as an empty optional, not as an exception.
 */
#include "EngineLib/Assets/EngineFileLoader.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "EngineLib/Coroutines/Coroutines.h"

namespace EngineLib
{

namespace
{
/// A blocking load waits for frames of the main thread, so it cannot run there.
bool CanWait(const std::string& filePath)
{
    std::shared_ptr<Core::IBehaviourUtility> utility = Core::Systems::GameSystems::Get<Core::IBehaviourUtility>();
    // Without a utility the thread cannot be checked, so the wait is let through; LoadBytesAsync
    // does its own lookup and completes the token at once if that finds none as well.
    if (utility != nullptr && utility->IsMainThread())
    {
        Core::Debug::LogError("Failed to load file at path : " + filePath +
                              " (a blocking load cannot run on the main thread)");
        return false;
    }
    return true;
}
} // namespace

Core::AwaitToken<EngineFileLoader::Bytes> EngineFileLoader::LoadBytesAsync(std::string filePath)
{
    Core::AwaitToken<Bytes> token;
    std::shared_ptr<Core::IBehaviourUtility> utility = Core::Systems::GameSystems::Get<Core::IBehaviourUtility>();
    if (utility == nullptr)
    {
        Core::Debug::LogError("Failed to load file at path : " + filePath + " (no behaviour utility)");
        token.SetResult(std::nullopt);
        return token;
    }
    // Holds a copy of the token that shares its result with the one returned below. SetResult must
    // be reached for missing bytes too, or a waiting caller would not wake.
    auto complete = [token, filePath](Bytes bytes) mutable
    {
        if (!bytes.has_value())
        {
            Core::Debug::LogError("Failed to load file at path : " + filePath);
        }
        token.SetResult(std::move(bytes));
    };
    // The caller may be on a worker, so starting the coroutine is handed over. The lambda owns
    // what it captures, since this method may have returned before it runs.
    utility->RunOnMainThread(
        [utility, filePath, complete]
        {
            utility->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(
                Coroutines::WaitForAssetCatalogStreamingAssetLoad(filePath, complete)));
        });
    return token;
}

Core::AwaitToken<EngineFileLoader::Definitions> EngineFileLoader::LoadFileAsync(std::string filePath)
{
    Core::AwaitToken<Definitions> token;
    LoadBytesAsync(std::move(filePath))
        .RegisterOnComplete(
            [token](const Bytes& bytes) mutable
            {
                // LoadBytesAsync has already logged this failure, so it is passed on without a
                // second message.
                if (!bytes.has_value())
                {
                    token.SetResult(std::nullopt);
                    return;
                }
                Definitions result;
                // An exception leaving this callback would skip SetResult and leave LoadFile
                // waiting, so whatever the decoder throws ends here as an empty result.
                try
                {
                    result = Core::Data::DecodeDataFile(*bytes);
                }
                catch (...)
                {
                    Core::Debug::LogException(std::current_exception());
                    result.reset();
                }
                token.SetResult(std::move(result));
            });
    return token;
}

EngineFileLoader::Definitions EngineFileLoader::LoadFile(const std::string& filePath)
{
    if (!CanWait(filePath))
    {
        return std::nullopt;
    }
    return LoadFileAsync(filePath).Get();
}

EngineFileLoader::Bytes EngineFileLoader::LoadBytes(const std::string& filePath)
{
    if (!CanWait(filePath))
    {
        return std::nullopt;
    }
    return LoadBytesAsync(filePath).Get();
}

} // namespace EngineLib
