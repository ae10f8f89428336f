#pragma once
/// A reference to an asset by its file path instead of by the asset itself, so
/// that data and scenes can name presentation assets without loading them.
///
/// From the one path it derives the catalog address (below "AssetCatalog",
/// without extension, lower case), the path below "Resources", the path below
/// "GameData" (extension kept) and the file name.

#include <optional>
#include <string>
#include <string_view>

namespace EngineLib
{

class IndirectAssetBase
{
public:
    IndirectAssetBase() = default;
    IndirectAssetBase(std::string_view filePath, std::optional<std::string> subAssetName = std::nullopt);
    virtual ~IndirectAssetBase() = default;

    void Setup(std::string_view filePath, std::optional<std::string> subAssetName = std::nullopt);

    /// The part of `filePath` below the part named `folderIdentifier`: the parts
    /// are split at "/" (or the platform separator when there is no "/") and
    /// joined again by it; empty when the folder is missing or is the last part.
    static std::string ConstructLoadingPath(std::string_view filePath, std::string_view folderIdentifier);

    const std::optional<std::string>& assetName() const { return _assetReferenceName; }
    const std::optional<std::string>& resourcePath() const { return _resourcePath; }
    const std::optional<std::string>& loadablePath() const { return _resourcePath; }
    const std::string& streamingAssetsPath() const { return _streamingAssetsPath; }
    const std::string& assetAddress() const { return _assetAddress; }
    const std::string& editorPath() const { return _editorPath; }
    const std::optional<std::string>& subAssetName() const { return _subAssetName; }
    const std::optional<std::string>& assetFilePath() const { return _assetFilePath; }
    bool isLoadable() const;

    /// The editor's fields, kept with the owning data.
    std::string _assetGuid;
    std::string _assetBundle;

protected:
    std::optional<std::string> _assetReferenceName;
    std::optional<std::string> _assetFilePath;
    std::optional<std::string> _resourcePath;
    std::string _streamingAssetsPath;
    std::string _assetAddress;
    std::string _editorPath;
    std::optional<std::string> _subAssetName;
};

} // namespace EngineLib
