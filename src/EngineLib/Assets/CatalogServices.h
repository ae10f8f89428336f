#pragma once
/// What the asset catalog manager needs from systems above and beside it,
/// each as the narrowest interface: the content version the server expects,
/// analytics events, and the download of remote content.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"

namespace EngineLib
{

/// The larger of the recommended and required content versions of the
/// latest reply that carried them; none before such a reply.
class IContentVersionSource
{
    QUARRIN_SYSTEM_NAME(IContentVersionSource, "EngineLib.IContentVersionSource")

public:
    virtual ~IContentVersionSource() = default;
    virtual std::optional<int> GetServerGameDataVersion() const = 0;
};

class IAnalyticsEvents
{
    QUARRIN_SYSTEM_NAME(IAnalyticsEvents, "EngineLib.IAnalyticsEvents")

public:
    virtual ~IAnalyticsEvents() = default;
    virtual void LogEvent(std::string_view name) = 0;
};

/// A finished or running content download.
class ContentDownload : public DownloadOperation
{
public:
    virtual bool Succeeded() const = 0;
    virtual std::string Error() const = 0;
};

/// Remote content: how much of a label is missing here, its download into the
/// cache, and the pack installed from earlier downloads.
class IContentDownloader
{
public:
    virtual ~IContentDownloader() = default;
    virtual bool IsCacheReady() const = 0;
    /// Bytes still to fetch for the label; 0 when the installed content is current.
    virtual int64_t GetDownloadSize(std::string_view label) = 0;
    /// Fetches aside, verifies, then replaces the installed pack; the old one
    /// stays in use when anything fails.
    virtual std::shared_ptr<ContentDownload> DownloadDependencies(std::string_view label) = 0;
    /// The installed downloaded pack, or an empty path when there is none.
    virtual std::filesystem::path InstalledPack() const = 0;
    /// Forgets partial downloads; false while the cache is in use.
    virtual bool ClearCache() = 0;
};

} // namespace EngineLib
