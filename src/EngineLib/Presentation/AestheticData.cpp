/*
 * Turns tab-separated rows of presentation data into a dictionary that can inherit from other such
 * data. Parse reads the rows and hands the inherit address back to the caller without setting the
 * link itself. The first Load merges ancestors, own entries, the display package and the source
 * name in that order, a later write replacing an earlier one under the same key. ToDictionary and
 * HasValue read this cached result, whereas PreviewPopulation merges anew.
 */
#include "EngineLib/Presentation/AestheticData.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace EngineLib
{

bool AestheticData::StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // This std::equal takes no end for the text, so a text shorter than the prefix has to be
    // turned away first. An empty prefix matches every text.
    if (prefix.size() > text.size())
    {
        return false;
    }
    return std::equal(
        prefix.begin(), prefix.end(), text.begin(), [](char a, char b)
        { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

namespace
{
const std::string CONTENT_ROOT = "Assets/AssetCatalog/";
} // namespace

AestheticData::AestheticData()
{
    m_data.reserve(DATA_CAPACITY);
    m_cachedContext.reserve(CACHED_CONTEXT_CAPACITY);
}

void AestheticData::Populate(Dictionary& into) const
{
    for (const KeyValuePair& entry : m_data)
    {
        if (entry.isEngineAsset)
        {
            const IndirectAssetsLibrary::FactoryFunction* factory = IndirectAssetsLibrary::Find(entry.typeName);
            if (factory == nullptr)
            {
                // One unknown kind costs its own entry, not the rest of the merge.
                Core::Debug::LogErrorF("Presentation data {}: no asset reference for kind {} (entry {})", name,
                                       entry.typeName, entry.key);
                // The key keeps what an ancestor or an earlier row put there, if anything.
                continue;
            }
            std::optional<std::string> subAsset;
            if (!entry.subAsset.empty())
            {
                subAsset = entry.subAsset;
            }
            // The looks name their assets from the content root ("art/places/cave"), as the catalog addresses them.
            const std::string filePath =
                entry.value.empty() || entry.value.starts_with("Assets/") ? entry.value : CONTENT_ROOT + entry.value;
            // "art/places/cave" becomes "Assets/AssetCatalog/art/places/cave"; an empty value, or
            // one that begins with "Assets/", is passed on unchanged.
            into.insert_or_assign(entry.key, Core::Value((*factory)(filePath, subAsset)));
            continue;
        }
        if (entry.typeName == "Boolean")
        {
            std::string lower = entry.value;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // "True" and "TRUE" give true; other texts, such as "1" or "yes", give false.
            into.insert_or_assign(entry.key, Core::Value(lower == "true"));
            continue;
        }
        into.insert_or_assign(entry.key, Core::Value(entry.value));
    }
}

void AestheticData::Load()
{
    // Emptiness marks the cache as not loaded yet, which works because Merge writes SourceAsset
    // even when there are no entries. While the cache is filled, later changes to entries or
    // ancestors do not show.
    if (!m_cachedContext.empty())
    {
        return;
    }
    Merge(m_cachedContext);
}

std::string AestheticData::PreviewPopulation() const
{
    Dictionary preview;
    Merge(preview);
    std::string text;
    for (const auto& [key, value] : preview)
    {
        text += key + " is type " + value.TypeName() + "\n";
    }
    return text;
}

// This form keeps the raw rows, making no asset references or flags, and passes over rows with an
// empty key.
void AestheticData::Populate(Entries& into) const
{
    for (const KeyValuePair& entry : m_data)
    {
        if (!entry.key.empty())
        {
            into.insert_or_assign(entry.key, entry);
        }
    }
}

std::vector<const AestheticData*> AestheticData::Ancestors() const
{
    // Nearest first: if A inherits from B and B from C, the chain of A is B, C.
    std::vector<const AestheticData*> chain;
    for (const AestheticData* at = m_inheritFrom.get(); at != nullptr; at = at->m_inheritFrom.get())
    {
        // Comparing with this alone would not end on a ring that misses the start, such as A to B
        // to C to B; searching the chain cuts that one after B, C.
        if (at == this || std::find(chain.begin(), chain.end(), at) != chain.end())
        {
            Core::Debug::LogErrorF("Presentation data {} inherits from itself through {}; the ring is cut there", name,
                                   at->name);
            break;
        }
        chain.push_back(at);
    }
    return chain;
}

void AestheticData::GetInheritedValues(Dictionary& into) const
{
    const std::vector<const AestheticData*> chain = Ancestors();
    // Walked from the farthest to the nearest, so that values of B replace those of C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        (*it)->Populate(into);
    }
}

void AestheticData::GetInheritedValues(Entries& into) const
{
    const std::vector<const AestheticData*> chain = Ancestors();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        (*it)->Populate(into);
    }
}

void AestheticData::Merge(Dictionary& into) const
{
    GetInheritedValues(into);
    Populate(into);
    using Core::Systems::GameSystems;
    if (!m_displayPackageKey.empty() && GameSystems::Exists<Core::Data::IGameData>())
    {
        if (auto gameData = Core::SharedGameDataReference(*GameSystems::StaticInstance())->Ref())
        {
            if (auto package = gameData->GetData<Core::Data::DisplayPackageData>(m_displayPackageKey))
            {
                if (package->contents.has_value())
                {
                    for (const auto& pair : package->contents->pairs)
                    {
                        // Package texts replace own and inherited entries of the same key.
                        into.insert_or_assign(pair.key.str(), Core::Value(pair.value.str()));
                    }
                }
            }
        }
    }
    // Written last, so no entry or package pair called SourceAsset can replace it; the name is
    // this object's, not an ancestor's.
    into.insert_or_assign("SourceAsset", Core::Value(name));
}

const AestheticData::Dictionary& AestheticData::ToDictionary()
{
    Load();
    return m_cachedContext;
}

bool AestheticData::HasValue(std::string_view key)
{
    Load();
    auto found = m_cachedContext.find(std::string(key));
    // A key that is present with a none value counts as having no value.
    return found != m_cachedContext.end() && !found->second.IsNone();
}

std::shared_ptr<AestheticData> AestheticData::Parse(std::string name, std::string_view text,
                                                    std::string* inheritAddress)
{
    auto data = std::make_shared<AestheticData>();
    data->name = std::move(name);
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line))
    {
        // std::getline leaves the carriage return of a Windows line end, which would stick to the
        // last column and make "asset" fail its comparison.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::vector<std::string> columns;
        std::istringstream cells(line);
        std::string cell;
        // A final tab adds no cell, so a key, a type and a tab make two columns and are rejected
        // below; one more tab gives an empty value as the third.
        while (std::getline(cells, cell, '\t'))
        {
            columns.push_back(cell);
        }
        if (columns.size() == 2 && columns[0] == "inherit")
        {
            // The caller's string is left alone when no such row exists, and the last of several
            // wins.
            if (inheritAddress != nullptr)
            {
                *inheritAddress = columns[1];
            }
            continue;
        }
        if (columns.size() == 2 && columns[0] == "displayPackage")
        {
            data->m_displayPackageKey = columns[1];
            continue;
        }
        if (columns.size() < 3)
        {
            throw std::runtime_error("presentation data " + data->name + ": an entry needs a key, a type and a value");
        }
        // The columns after the value are optional, but "asset" counts in the fifth alone, so an
        // asset without a sub-asset needs an empty fourth column.
        KeyValuePair entry{columns[0],
                           columns[1],
                           Core::Value::Kind::Text,
                           columns[2],
                           columns.size() > 3 ? columns[3] : std::string(),
                           columns.size() > 4 && columns[4] == "asset"};
        data->m_data.push_back(std::move(entry));
    }
    return data;
}

} // namespace EngineLib
