#pragma once
/// Shared palette materials: one per (template material, index texture,
/// palette map), so every sprite of one sheet and palette draws with the same
/// material and batches with its neighbours.
///
/// The cache lives for the process and is emptied by boot and by the loading
/// transitions' full wipes; an emptied cache makes new materials even for
/// triples it has seen.

#include <map>
#include <memory>
#include <string>

#include "Engine/Render/Material.h"

namespace EngineLib
{

class MaterialCache
{
public:
    static inline const char* const SHADER_3D = "Custom/Sprite 3D";
    static inline const char* const SHADER_3D_NORMAL_MAPPED = "Custom/Sprite 3D NormalMapped";
    static inline const char* const SHADER_UI = "Unlit/Transparent Colored (ColorPalette)";

    static std::shared_ptr<Engine::Material> DEFAULT_SPRITE_MATERIAL_3D();
    static std::shared_ptr<Engine::Material> DEFAULT_SPRITE_MATERIAL_3D_NORMAL_MAPPED();
    static std::shared_ptr<Engine::Material> DEFAULT_SPRITE_MATERIAL_UI();

    /// The shared material for the triple; a failure is logged and gives what
    /// was found or made so far (null when nothing), and nothing is cached then.
    static std::shared_ptr<Engine::Material> GetMaterial(const std::shared_ptr<Engine::Texture>& mainTexture,
                                                         const std::shared_ptr<Engine::Texture>& paletteMap,
                                                         const std::shared_ptr<Engine::Material>& source);
    static void Clear();
    static size_t Count();

private:
    static std::map<std::string, std::shared_ptr<Engine::Material>>& Cache();
};

namespace MaterialExtensions
{
/// "_MainTex" = index map, "_PaletteMap" = palette map, "_Dimension" = the palette map's width.
void SetColorPalette(Engine::Material& material, const std::shared_ptr<Engine::Texture>& indexMap,
                     const std::shared_ptr<Engine::Texture>& paletteMap);
void SetColorPalette(Engine::Material& material, const std::shared_ptr<Engine::Texture>& paletteMap);
void SetNormalMap(Engine::Material& material, const std::shared_ptr<Engine::Texture>& normalMap);
} // namespace MaterialExtensions

} // namespace EngineLib
