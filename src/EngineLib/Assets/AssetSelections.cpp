/*
 * Reads the XML form of the two reference-list assets and registers both readers with a content
 * catalog. The two kinds share one path: the text fills a temporary list document, whose entries
 * become references in the same order, and just the root name and the resulting asset type differ.
 * Loading is separate from reading and starts here only in LoadAll, through a detached coroutine.
 */
#include "EngineLib/Assets/AssetSelections.h"

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Templates/FieldKinds.h"

namespace EngineLib
{
namespace
{

struct ReferenceEntry : Core::Record
{
    QUARRIN_RECORD(ReferenceEntry)
    std::string file;
    std::string subAsset;
};

struct ReferenceListDocument : Core::Record
{
    QUARRIN_RECORD(ReferenceListDocument)
    std::vector<ReferenceEntry> items;
};

QUARRIN_DEFINE_RECORD(ReferenceEntry, "EngineLib.AssetReferenceEntry", void,
                      {Field<&ReferenceEntry::file>("file", 0), Field<&ReferenceEntry::subAsset>("subAsset", 0)})

QUARRIN_DEFINE_RECORD(ReferenceListDocument, "EngineLib.AssetReferenceList", void,
                      {Field<&ReferenceListDocument::items>("item", 0, XML_UNWRAPPED)})

std::vector<AssetReference> ReadReferences(std::string_view text, std::string_view sourceName, std::string_view root)
{
    ReferenceListDocument document;
    Core::Fields::ReadXml(document, text, sourceName, root);
    std::vector<AssetReference> references;
    references.reserve(document.items.size());
    for (const ReferenceEntry& entry : document.items)
    {
        // An empty sub-asset is passed as nullopt, not as an empty name: file "a" alone gives
        // ("a", none), with subAsset "b" it gives ("a", "b").
        references.push_back(std::make_shared<IndirectEngineObject>(
            entry.file, entry.subAsset.empty() ? std::nullopt : std::optional<std::string>(entry.subAsset)));
    }
    return references;
}

// Takes the list by value so that the coroutine owns its copy: LoadAll returns while loads may
// still be pending, and the collection may change or be destroyed meanwhile.
Core::Task<> LoadInOrder(std::vector<AssetReference> references)
{
    for (const AssetReference& reference : references)
    {
        if (reference != nullptr)
        {
            co_await reference->LoadAsync();
        }
    }
}

} // namespace

void AssetCollection::LoadAll() const
{
    LoadInOrder(m_assets).Detach();
}

std::shared_ptr<AssetCollection> ReadAssetCollection(std::string_view text, std::string_view sourceName)
{
    auto collection = std::make_shared<AssetCollection>();
    collection->m_assets = ReadReferences(text, sourceName, "AssetCollection");
    return collection;
}

std::shared_ptr<RandomizeAssetSelection> ReadRandomizeAssetSelection(std::string_view text, std::string_view sourceName)
{
    auto selection = std::make_shared<RandomizeAssetSelection>();
    selection->m_assets = ReadReferences(text, sourceName, "RandomizeAssetSelection");
    return selection;
}

void ServeAssetSelections(Engine::ContentCatalog& catalog)
{
    const auto named = [](std::shared_ptr<Engine::Asset> asset, const Engine::ContentLocation& location)
    {
        // Only the last extension is dropped: "sets/Hats.v2.xml" yields the name "Hats.v2".
        asset->name = location.file.stem().string();
        return std::vector<std::shared_ptr<Engine::Asset>>{std::move(asset)};
    };
    // Captured by copy, because the local helper is gone once this function returns, while the
    // reader is called later.
    catalog.AddReader("AssetCollection", [=](const Engine::ContentLocation& location)
                      { return named(ReadAssetCollection(location.ReadText(), location.file.string()), location); });
    catalog.AddReader(
        "RandomizeAssetSelection", [=](const Engine::ContentLocation& location)
        { return named(ReadRandomizeAssetSelection(location.ReadText(), location.file.string()), location); });
}

} // namespace EngineLib
