#pragma once
/// The rules that turn paths into content addresses: short, lower-case names
/// below the content root that every part of the client loads assets by.

#include <string>
#include <string_view>

namespace EngineLib::AssetAddress
{

/// Lower case, backslashes to "/", blanks to "_": "Aesthetic/BASE" and
/// "AESTHETIC\BASE" both give "aesthetic/base".
std::string GetValidatedAddress(std::string_view raw);

/// The address of a catalog location's path: from the last "Aesthetic/" (kept),
/// else after the last "AssetCatalog/", else from the last "GameData/" (kept),
/// else the whole path; without its extension, blanks to "_", lower case.
/// Logs and gives "" when nothing is left after the start.
std::string FromLocation(std::string_view internalId);

/// The address of a game-data file: "\" to "/", from the last "GameData/" (put
/// in front when missing), without the extension of the file name (a dot in a
/// folder name stays, as in catalog addresses), lower case.
std::string FromDataFilePath(std::string_view filePath);

/// Lower case in the platform's default (ASCII) mapping; other bytes unchanged.
std::string ToLower(std::string_view text);

} // namespace EngineLib::AssetAddress
