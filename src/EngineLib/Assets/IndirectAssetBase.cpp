/*
 * Splits one file path into the several names an asset can be reached by, using plain text work
 * without touching the disk. Setup, also run by the constructor, calls ConstructLoadingPath once
 * for each known folder and stores the results. isLoadable then asks whether at least one of those
 * names came out non-empty.
 */
#include "EngineLib/Assets/IndirectAssetBase.h"

#include <filesystem>
#include <vector>

#include "EngineLib/Assets/AssetAddress.h"

namespace EngineLib
{

IndirectAssetBase::IndirectAssetBase(std::string_view filePath, std::optional<std::string> subAssetName)
{
    Setup(filePath, std::move(subAssetName));
}

std::string IndirectAssetBase::ConstructLoadingPath(std::string_view filePath, std::string_view folderIdentifier)
{
    if (filePath.empty() || filePath.find(folderIdentifier) == std::string_view::npos)
    {
        return {};
    }
    // Keeps empty parts and returns at least one, so a size of 1 means that the separator does not
    // occur.
    auto split = [](std::string_view text, char separator)
    {
        std::vector<std::string_view> parts;
        size_t start = 0;
        while (true)
        {
            const size_t at = text.find(separator, start);
            parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos)
            {
                return parts;
            }
            start = at + 1;
        }
    };
    char separator = '/';
    std::vector<std::string_view> parts = split(filePath, separator);
    if (parts.size() == 1)
    {
        separator = static_cast<char>(std::filesystem::path::preferred_separator);
        parts = split(filePath, separator);
    }
    std::string result;
    // Walks from the file name upwards, so the last folder of that name wins. For
    // "Assets/GameData/Maps/a.bytes" and "GameData" the result grows to "a.bytes/", then
    // "Maps/a.bytes/", and stops at "GameData".
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    {
        if (*it == folderIdentifier)
        {
            break;
        }
        result.insert(0, std::string(*it) + separator);
    }
    // Drops the separator added after the last part, giving "Maps/a.bytes". The result is empty
    // when the folder is itself the last part, and pop_back on an empty string is undefined.
    if (!result.empty())
    {
        result.pop_back();
    }
    return result;
}

void IndirectAssetBase::Setup(std::string_view filePath, std::optional<std::string> subAssetName)
{
    if (filePath.empty())
    {
        _resourcePath.reset();
        _subAssetName.reset();
        _assetReferenceName.reset();
        _assetFilePath.reset();
        return;
    }
    std::string assetFilePath(filePath);
    // Taken from the full path, before the extension is cut, because this name keeps it; the
    // resource path and the catalog address below use the shortened one.
    _streamingAssetsPath = ConstructLoadingPath(filePath, "GameData");
    _editorPath = std::string(filePath);
    _subAssetName = std::move(subAssetName);
    if (const size_t dot = assetFilePath.rfind('.'); dot != std::string::npos)
    {
        assetFilePath.erase(dot);
    }
    _assetFilePath = assetFilePath;
    _resourcePath = ConstructLoadingPath(assetFilePath, "Resources");
    _assetAddress = AssetAddress::ToLower(ConstructLoadingPath(assetFilePath, "AssetCatalog"));
    const size_t slash = assetFilePath.rfind('/');
    std::string name = slash == std::string::npos ? assetFilePath : assetFilePath.substr(slash + 1);
    // With a bundle set, a second extension goes as well: "icon.sprite.png" is "icon.sprite" by
    // now and ends as "icon". The bundle is still empty when the constructor runs Setup, so this
    // needs a later call.
    if (!_assetBundle.empty())
    {
        if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        {
            name.erase(dot);
        }
    }
    _assetReferenceName = name;
}

bool IndirectAssetBase::isLoadable() const
{
    // Setup stores an empty string, not nullopt, for a path outside "Resources", so having a value
    // is not enough.
    if ((_resourcePath.has_value() && !_resourcePath->empty()) || !_assetAddress.empty())
    {
        return true;
    }
    return !_streamingAssetsPath.empty();
}

} // namespace EngineLib
