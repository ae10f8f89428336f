/*
 * Compares a remote manifest with the one stored in the installed pack, then builds a complete new
 * pack in a staging folder and renames it into place. DownloadDependencies creates a Download,
 * remembers it in m_running and posts Run to the thread pool; Run reports through that object,
 * which the caller polls. InstalledPack and the manifest readers look at the folder on disk, so
 * they see a new pack once the rename is done. ClearCache consults m_running before it touches the
 * staging folder.
 */
#include "EngineLib/Assets/HttpContentDownloader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "Platform/Http/HttpGet.h"

namespace EngineLib
{

// Shared between the pool job, which calls Progress and finally End, and the caller, which polls
// the const methods from its own thread.
class HttpContentDownloader::Download final : public ContentDownload
{
public:
    bool IsDone() const override { return m_done.load(std::memory_order_acquire); }
    float PercentComplete() const override { return m_fraction.load(std::memory_order_relaxed); }
    // IsDone comes first: its acquire load makes the m_ok written before the release store in End
    // visible here. False therefore means either still running or failed.
    bool Succeeded() const override { return IsDone() && m_ok.load(); }
    std::string Error() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_error;
    }

    void Progress(float fraction) { m_fraction.store(fraction, std::memory_order_relaxed); }
    // The order matters: the error text and m_ok are in place before m_done is released, so a
    // reader that sees done also sees the final outcome. The fraction goes to 1 after a failure as
    // well, so it does not tell success.
    void End(bool ok, std::string error)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_error = std::move(error);
        }
        m_ok.store(ok);
        m_fraction.store(1.0F);
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_ok{false};
    std::atomic<float> m_fraction{0.0F};
    // Guards m_error alone, since a string cannot be atomic; the other fields are read without a
    // lock.
    mutable std::mutex m_mutex;
    std::string m_error;
};

namespace
{
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file that cannot be opened gives an empty vector and no error; Run notices it when the size
// and hash are compared. Binary mode keeps the bytes exactly as they were hashed.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

HttpContentDownloader::HttpContentDownloader(std::string baseUrl, std::filesystem::path cacheRoot)
    : m_baseUrl(std::move(baseUrl)), m_root(std::move(cacheRoot))
{
    // File names are appended to the base directly, so the slash is added here once: "host/pack"
    // becomes "host/pack/", and then "host/pack/manifest.tsv".
    if (!m_baseUrl.empty() && m_baseUrl.back() != '/')
    {
        m_baseUrl += '/';
    }
}

std::vector<HttpContentDownloader::ManifestEntry> HttpContentDownloader::ParseManifest(const std::string& text)
{
    std::vector<ManifestEntry> entries;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counts skipped blank and comment lines too, so the number in the error matches the line
        // in the file.
        ++number;
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream cells(line);
        ManifestEntry entry;
        std::string size;
        // The first three tab-separated cells are required; further cells on the line are ignored.
        if (!std::getline(cells, entry.file, '\t') || !std::getline(cells, size, '\t') ||
            !std::getline(cells, entry.sha256, '\t'))
        {
            throw std::runtime_error("content manifest line " + std::to_string(number) + " is incomplete");
        }
        const std::filesystem::path path(entry.file);
        // Normalising first exposes climbs hidden inside a path: "maps/../../x" becomes "../x" and
        // is refused, while "maps/../x" becomes "x" and passes. This matters because Run joins the
        // name to the staging folder and writes there.
        const std::string normal = path.lexically_normal().generic_string();
        if (path.is_absolute() || normal.rfind("..", 0) == 0 || normal.empty())
        {
            throw std::runtime_error("content manifest names a path outside the pack: " + entry.file);
        }
        // std::stoll throws on text that is not a number or is out of range; the callers here
        // catch that together with the errors thrown above.
        entry.size = std::stoll(size);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::filesystem::path HttpContentDownloader::InstalledPack() const
{
    const std::filesystem::path installed = m_root / "installed";
    std::error_code error;
    // The catalog file marks a usable pack. With the error_code overload a failed check counts as
    // absent, and the caller gets an empty path.
    return std::filesystem::exists(installed / "catalog.tsv", error) ? installed : std::filesystem::path();
}

std::vector<HttpContentDownloader::ManifestEntry> HttpContentDownloader::InstalledManifest() const
{
    return ManifestAt(m_root / "installed" / "manifest.tsv");
}

std::vector<HttpContentDownloader::ManifestEntry> HttpContentDownloader::ManifestAt(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
    {
        return {};
    }
    // An unreadable installed manifest counts as no pack at all, so the files are fetched again
    // instead of the download failing.
    try
    {
        return ParseManifest(ReadText(file));
    }
    catch (const std::exception&)
    {
        return {};
    }
}

int64_t HttpContentDownloader::GetDownloadSize(std::string_view /*label*/)
{
    const Platform::HttpResult answer = Platform::HttpGet(m_baseUrl + "manifest.tsv");
    if (!answer.Ok())
    {
        Core::Debug::LogErrorF("Cannot read the content manifest: {} {}", answer.status, answer.error);
        return 0;
    }
    std::vector<ManifestEntry> remote;
    try
    {
        remote = ParseManifest(std::string(answer.body.begin(), answer.body.end()));
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        return 0;
    }
    const std::vector<ManifestEntry> installed = InstalledManifest();
    int64_t missing = 0;
    for (const ManifestEntry& entry : remote)
    {
        // A file counts as present when both path and hash match. With a remote list of a (100
        // bytes, same hash), b (40, new hash) and c (10, not installed), the result is 50.
        const bool present = std::any_of(installed.begin(), installed.end(), [&](const ManifestEntry& have)
                                         { return have.file == entry.file && have.sha256 == entry.sha256; });
        missing += present ? 0 : entry.size;
    }
    return missing;
}

std::shared_ptr<ContentDownload> HttpContentDownloader::DownloadDependencies(std::string_view /*label*/)
{
    auto download = std::make_shared<Download>();
    {
        // Registered before the job is posted, so ClearCache already sees this download as running
        // while it waits in the queue.
        const std::lock_guard lock(m_mutex);
        m_running = download;
    }
    // The job takes copies: the downloader may be gone before the download ends.
    Core::ThreadPool::Shared().Post([url = m_baseUrl, root = m_root, download] { Run(url, root, download); },
                                    Core::WorldAccess::Free);
    return download;
}

void HttpContentDownloader::Run(const std::string& baseUrl, const std::filesystem::path& root,
                                const std::shared_ptr<Download>& download)
{
    const std::filesystem::path staging = root / "staging";
    const std::filesystem::path installed = root / "installed";
    std::error_code error;
    // Staging is removed before End, so the folder is already cleared when a caller sees the
    // download as done.
    auto fail = [&](const std::string& why)
    {
        std::filesystem::remove_all(staging, error);
        download->End(false, why);
    };
    // Left-overs of an interrupted run must go first, because the whole folder becomes the pack
    // and stray files would be installed with it.
    std::filesystem::remove_all(staging, error);
    std::filesystem::create_directories(staging, error);
    const Platform::HttpResult manifestAnswer = Platform::HttpGet(baseUrl + "manifest.tsv");
    if (!manifestAnswer.Ok())
    {
        fail("cannot read the content manifest: " + manifestAnswer.error);
        return;
    }
    const std::string manifestText(manifestAnswer.body.begin(), manifestAnswer.body.end());
    std::vector<ManifestEntry> remote;
    try
    {
        remote = ParseManifest(manifestText);
    }
    catch (const std::exception& problem)
    {
        fail(problem.what());
        return;
    }
    const std::vector<ManifestEntry> have = ManifestAt(installed / "manifest.tsv");
    for (size_t i = 0; i < remote.size(); ++i)
    {
        const ManifestEntry& entry = remote[i];
        const std::filesystem::path target = staging / entry.file;
        std::filesystem::create_directories(target.parent_path(), error);
        const bool unchanged = std::any_of(have.begin(), have.end(), [&](const ManifestEntry& old)
                                           { return old.file == entry.file && old.sha256 == entry.sha256; });
        std::vector<uint8_t> bytes;
        // Staging replaces the entire installed folder, so unchanged files are carried over from
        // it too. Installed files that the remote manifest no longer lists are dropped by the
        // swap.
        if (unchanged)
        {
            bytes = ReadBytes(installed / entry.file);
        }
        else
        {
            const Platform::HttpResult answer = Platform::HttpGet(baseUrl + entry.file);
            if (!answer.Ok())
            {
                fail("cannot fetch " + entry.file + ": " + std::to_string(answer.status) + " " + answer.error);
                return;
            }
            bytes = answer.body;
        }
        // Applies to files copied from the installed pack as well as to fetched ones; a single
        // mismatch ends the whole download.
        if (static_cast<int64_t>(bytes.size()) != entry.size || Platform::Sha256Hex(bytes) != entry.sha256)
        {
            fail("hash or size mismatch in " + entry.file);
            return;
        }
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Dividing by one more than the file count keeps the last step for the swap: three files
        // report 0.25, 0.5 and 0.75, and End sets 1.
        download->Progress(static_cast<float>(i + 1) / static_cast<float>(remote.size() + 1));
    }
    // Stored exactly as received, as the next run compares the remote manifest against this copy.
    std::ofstream(staging / "manifest.tsv", std::ios::binary) << manifestText;
    // Swap: the old pack goes aside, the new one takes its place, the old one goes.
    const std::filesystem::path old = root / "previous";
    // A previous folder left by an earlier run would block the rename below, since a directory
    // cannot be renamed onto one that has content.
    std::filesystem::remove_all(old, error);
    if (std::filesystem::exists(installed, error))
    {
        std::filesystem::rename(installed, old, error);
        if (error)
        {
            fail("cannot move the installed content aside: " + error.message());
            return;
        }
    }
    std::filesystem::rename(staging, installed, error);
    if (error)
    {
        // A separate code keeps the original reason in error for the message. On a first install
        // there is no previous folder, so this rename fails and its result is ignored.
        std::error_code restore;
        std::filesystem::rename(old, installed, restore);
        fail("cannot install the new content: " + error.message());
        return;
    }
    std::filesystem::remove_all(old, error);
    download->End(true, {});
}

bool HttpContentDownloader::ClearCache()
{
    // Held through the removal, so DownloadDependencies cannot register and post a new job while
    // staging is being deleted.
    const std::lock_guard lock(m_mutex);
    if (m_running != nullptr && !m_running->IsDone())
    {
        return false;
    }
    std::error_code error;
    std::filesystem::remove_all(m_root / "staging", error);
    return true;
}

} // namespace EngineLib
