/*
 * Turns paths into lower-case addresses by string work alone, without touching the disk. The root
 * folder names are searched in their exact case, so both path functions lower the text last.
 */
#include "EngineLib/Assets/AssetAddress.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"

namespace EngineLib::AssetAddress
{

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    // Handles A to Z by hand, so the result does not depend on the locale and bytes of multi-byte
    // characters pass through.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

namespace
{
/// Drops the file name's extension; a dot in a folder's name is not one.
void CutExtension(std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // "a.b/c" keeps its dot, as it lies before the slash; "a/b.c.d" becomes "a/b.c".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        path.erase(dot);
    }
}
} // namespace

std::string GetValidatedAddress(std::string_view raw)
{
    std::string address = ToLower(raw);
    std::replace(address.begin(), address.end(), '\\', '/');
    std::replace(address.begin(), address.end(), ' ', '_');
    return address;
}

std::string FromLocation(std::string_view internalId)
{
    size_t start = 0;
    // "X/AssetCatalog/UI/My Icon.png" becomes "ui/my_icon".
    if (const size_t aesthetic = internalId.rfind("Aesthetic/"); aesthetic != std::string_view::npos)
    {
        start = aesthetic;
    }
    else if (const size_t root = internalId.rfind("AssetCatalog/"); root != std::string_view::npos)
    {
        start = root + std::string_view("AssetCatalog/").size();
    }
    else if (const size_t data = internalId.rfind("GameData/"); data != std::string_view::npos)
    {
        start = data;
    }
    // Reached by an empty path or one that ends in "AssetCatalog/".
    if (start >= internalId.size())
    {
        Core::Debug::LogError("Failed to convert IResourceLocation to asset address");
        return {};
    }
    std::string address(internalId.substr(start));
    CutExtension(address);
    std::replace(address.begin(), address.end(), ' ', '_');
    return ToLower(address);
}

// Blanks stay as they are here, unlike in FromLocation. "Units.json" becomes "gamedata/units".
std::string FromDataFilePath(std::string_view filePath)
{
    std::string path(filePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t found = path.rfind("GameData/");
    if (found == std::string::npos)
    {
        path = "GameData/" + path;
    }
    else
    {
        path.erase(0, found);
    }
    CutExtension(path);
    return ToLower(path);
}

} // namespace EngineLib::AssetAddress
