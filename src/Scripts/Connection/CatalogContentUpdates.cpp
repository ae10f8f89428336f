#include "Scripts/Connection/CatalogContentUpdates.h"

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "Scripts/Boot/GameLoader.h"

namespace Scripts
{

using Core::Systems::GameSystems;

std::int32_t CatalogContentUpdates::GameDataVersion() const
{
    auto catalog = GameSystems::Get<EngineLib::IAssetCatalogManager>();
    return catalog != nullptr ? catalog->GameDataVersion() : 0;
}

void CatalogContentUpdates::SetTrackedDataVersion(std::int32_t version)
{
    if (auto catalog = GameSystems::Get<EngineLib::IAssetCatalogManager>())
    {
        catalog->SetTrackedDataVersion(version);
    }
}

bool CatalogContentUpdates::ClearDownloads()
{
    auto catalog = GameSystems::Get<EngineLib::IAssetCatalogManager>();
    return catalog != nullptr && catalog->ClearDownloads();
}

void CatalogContentUpdates::ResetDungeonSession()
{
    // The walk keeps its origin row and dungeon and is stored again without its tiles, results and choices, so
    // the next start offers it from its entrance under the new data.
    auto dungeons = GameSystems::Get<Core::IDungeonManager>();
    if (dungeons == nullptr)
    {
        return;
    }
    try
    {
        dungeons->ResetSession();
    }
    catch (const std::exception& error)
    {
        // The update goes on; the walk left behind is one the new content may not restore, which its flow handles.
        Core::Debug::LogException(error);
    }
}

Core::Task<bool> CatalogContentUpdates::HasStoredDungeonSession()
{
    auto blobs = GameSystems::Get<Core::IBlobManager>();
    auto connection = GameSystems::Get<Core::IConnectionManager>();
    if (blobs == nullptr || connection == nullptr)
    {
        co_return false;
    }
    try
    {
        const Core::Value stored = co_await blobs->LoadValue(connection->storageData().userId.Value(),
                                                             std::string(Quarrin::QuarrinDungeonManager::STORAGE_KEY),
                                                             Core::LoadRequestOptions::FetchFromStorage);
        co_return !stored.IsNone();
    }
    catch (const std::exception& error)
    {
        // Read as no walk stored, as a read that finds nothing: the update restarts without touching the store.
        Core::Debug::LogException(error);
        co_return false;
    }
}

void CatalogContentUpdates::QuitApplication()
{
    if (const auto& quit = GameLoader::Environment().quitApplication)
    {
        quit();
    }
}

} // namespace Scripts
