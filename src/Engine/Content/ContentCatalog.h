#pragma once
/// The catalog of a content pack: every asset's location (its path in the
/// content project, its kind, its labels, its file), loads by address or label,
/// and the pack folders it reads from.
///
/// A pack is a folder with "catalog.tsv": one asset a line, tab-separated:
/// internal path, kind, labels (comma-separated), file (relative to the folder),
/// options ("grid=COLUMNSxROWS" cuts a picture into sprites, "ppu=N", "sharp",
/// "border=N" or "border=LEFT:BOTTOM:RIGHT:TOP" for the fixed edges of sliced sprites;
/// for tiles "collider=grid" makes them block).
/// Packs added later replace earlier assets of the same address, so downloaded
/// content overrides the bundled pack. Addresses come from the internal path
/// through the rule the client gives. Loads finish in Step, on the main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Content/LoadOperation.h"

namespace Engine
{

class Renderer;

struct ContentLocation
{
    std::string internalId;
    std::string kind;
    std::vector<std::string> labels;
    std::filesystem::path file;
    std::string options;
    std::string address;

    /// The whole file as text, for readers of documents; an XmlReadError naming the file when it cannot be read.
    std::string ReadText() const;
};

class ContentCatalog
{
public:
    using AddressRule = std::function<std::string(std::string_view internalId)>;
    using Reader = std::function<std::vector<std::shared_ptr<Asset>>(const ContentLocation& location)>;

    explicit ContentCatalog(AddressRule rule);
    /// Loads still waiting fail, so that nobody waits for them forever.
    ~ContentCatalog();
    ContentCatalog(const ContentCatalog&) = delete;
    ContentCatalog& operator=(const ContentCatalog&) = delete;

    /// Reads a pack's catalog; throws naming the file and line on a malformed line.
    void AddPack(const std::filesystem::path& folder);
    void Clear();
    bool IsInitialized() const { return m_initialized; }
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    Engine::Renderer* Renderer() const { return m_renderer; }
    /// Counts as initialised even with no pack (a client without content yet).
    void MarkInitialized() { m_initialized = true; }
    /// Fails every load still waiting.
    void FailPending(const std::string& reason);

    const std::vector<ContentLocation>& Locations() const { return m_locations; }
    /// Locations whose address or one of whose labels equals `key`, in catalog order.
    std::vector<const ContentLocation*> Locate(std::string_view key) const;
    const ContentLocation* Find(std::string_view address) const;

    /// Starts loading the asset at `address`; the operation fails for an unknown address.
    std::shared_ptr<LoadOperation> Load(std::string_view address);
    /// Reads assets of a kind the engine does not know (presentation data and the like).
    void AddReader(std::string kind, Reader reader);
    /// Reads the asset at `address` now, for readers that need another asset
    /// (a parent) while they read; throws when it cannot be read.
    std::vector<std::shared_ptr<Asset>> ReadNow(std::string_view address);
    /// The first asset that ReadNow gives, or null when the catalog has no such address.
    std::shared_ptr<Asset> ReadFirst(std::string_view address);
    /// Finishes the loads asked since the last step.
    void Step();
    size_t PendingCount() const { return m_pending.size(); }
    /// Files read from disk since the catalog was made, for tests of sharing.
    int ReadCount() const { return m_reads; }

private:
    std::vector<std::shared_ptr<Asset>> Read(const ContentLocation& location);

    AddressRule m_rule;
    std::map<std::string, Reader, std::less<>> m_readers;
    Engine::Renderer* m_renderer = nullptr;
    std::vector<ContentLocation> m_locations;
    std::map<std::string, size_t, std::less<>> m_byAddress;
    std::vector<std::pair<std::shared_ptr<LoadOperation>, std::string>> m_pending;
    bool m_initialized = false;
    int m_reads = 0;
};

} // namespace Engine
