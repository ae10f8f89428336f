/*
 * Maps an asset's type name to a function that makes the indirect reference object for it. The
 * name and factory pairs sit in one constant table, which Find walks to hand back a pointer to the
 * matching factory. The caller then runs that factory with a path and an optional sub-asset name.
 */
#include "EngineLib/Assets/IndirectAsset.h"

namespace EngineLib
{

namespace
{
// T must be constructible from a path and an optional sub-asset name.
template <typename T>
IndirectAssetsLibrary::FactoryFunction Make()
{
    return [](std::string_view path, std::optional<std::string> subAsset)
    { return std::make_shared<T>(path, std::move(subAsset)); };
}
} // namespace

const std::vector<std::pair<std::string, IndirectAssetsLibrary::FactoryFunction>>&
IndirectAssetsLibrary::TYPE_TO_INDIRECT_RESOURCE()
{
    // Filled once, on the first call. Several names may share a class: Texture and Texture2D both
    // give an IndirectTexture.
    static const std::vector<std::pair<std::string, FactoryFunction>> table = {
        {"Object", Make<IndirectEngineObject>()},
        {"SceneAsset", Make<IndirectEngineObject>()},
        {"Texture", Make<IndirectTexture>()},
        {"Texture2D", Make<IndirectTexture>()},
        {"Sprite", Make<IndirectSprite>()},
        {"Material", Make<IndirectMaterial>()},
        {"TextAsset", Make<IndirectTextAsset>()},
        {"GameObject", Make<IndirectTemplate>()},
        {"AudioClip", Make<IndirectAudioClip>()},
        {"ScriptableObject", Make<IndirectScriptableObject>()},
        {"AudioMixer", Make<IndirectAudioMixer>()},
        {"AnimatorController", Make<IndirectAnimatorController>()},
        {"AnimatorOverrideController", Make<IndirectAnimatorController>()},
        {"DungeonTilePathRules", Make<IndirectScriptableObject>()},
        {"TileBase", Make<IndirectTile>()},
        {"Tile", Make<IndirectTile>()},
        {"RuleTile", Make<IndirectTile>()},
        {"RandomTile", Make<IndirectTile>()},
        {"AnimatedTile", Make<IndirectTile>()},
        {"DungeonTilingController", Make<IndirectScriptableObject>()},
        {"EnvironmentPropsManifest", Make<IndirectScriptableObject>()},
        {"RandomizeAssetSelection", Make<IndirectScriptableObject>()},
        {"TimelineAsset", Make<IndirectTimelineAsset>()},
        {"AudioItemDefinition", Make<IndirectAudioItemDefinition>()},
        {"AestheticData", Make<IndirectScriptableObject>()},
    };
    return table;
}

const IndirectAssetsLibrary::FactoryFunction* IndirectAssetsLibrary::Find(std::string_view typeName)
{
    for (const auto& [name, factory] : TYPE_TO_INDIRECT_RESOURCE())
    {
        // The match is exact and case-sensitive: "Texture" is found, "texture" ends in null.
        if (name == typeName)
        {
            // Points into the static table, so it stays valid after the return and is not the
            // caller's to delete.
            return &factory;
        }
    }
    return nullptr;
}

} // namespace EngineLib
