#pragma once
/// Remote content over HTTP: a manifest at the base address lists every file
/// of the pack ("file<TAB>size<TAB>sha256"); files whose size or hash differ
/// from the installed copy are fetched.
///
/// A download fills a staging folder beside the installed pack, checks every
/// file's size and hash and refuses paths outside the pack, and only then
/// swaps the staging folder in. Anything that fails leaves the installed pack
/// untouched. The download runs on the thread pool without the world lock.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EngineLib/Assets/CatalogServices.h"

namespace EngineLib
{

class HttpContentDownloader final : public IContentDownloader
{
public:
    struct ManifestEntry
    {
        std::string file;
        int64_t size = 0;
        std::string sha256;
    };

    HttpContentDownloader(std::string baseUrl, std::filesystem::path cacheRoot);

    bool IsCacheReady() const override { return true; }
    /// Bytes of the files that differ from the installed pack; 0 when the manifest cannot be read (logged).
    int64_t GetDownloadSize(std::string_view label) override;
    std::shared_ptr<ContentDownload> DownloadDependencies(std::string_view label) override;
    std::filesystem::path InstalledPack() const override;
    /// Removes a left-over staging folder; false while a download runs.
    bool ClearCache() override;

    /// Reads a manifest; throws on a malformed line or a path outside the pack.
    static std::vector<ManifestEntry> ParseManifest(const std::string& text);

private:
    class Download;

    std::vector<ManifestEntry> InstalledManifest() const;
    static std::vector<ManifestEntry> ManifestAt(const std::filesystem::path& file);
    static void Run(const std::string& baseUrl, const std::filesystem::path& root,
                    const std::shared_ptr<Download>& download);

    std::string m_baseUrl;
    std::filesystem::path m_root;
    std::shared_ptr<Download> m_running;
    mutable std::mutex m_mutex;
};

} // namespace EngineLib
