/*
 * Creates palette materials on first request and hands the same object to later requests with the
 * same names. `GetMaterial` clones a template, fills in the textures through `MaterialExtensions`
 * and stores the result in one process-wide map. The three default materials live in their own
 * slots outside that map, so `Clear` does not touch them.
 */
#include "EngineLib/Materials/MaterialCache.h"

#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"

namespace EngineLib
{

namespace
{
// Takes the slot by reference, so the first call fills the global and later calls return that same
// material.
std::shared_ptr<Engine::Material> Default(std::shared_ptr<Engine::Material>& slot, const char* shader)
{
    if (slot == nullptr)
    {
        slot = std::make_shared<Engine::Material>(shader);
        slot->name = shader;
    }
    return slot;
}

std::shared_ptr<Engine::Material> g_default3D;
std::shared_ptr<Engine::Material> g_default3DNormalMapped;
std::shared_ptr<Engine::Material> g_defaultUI;
} // namespace

std::shared_ptr<Engine::Material> MaterialCache::DEFAULT_SPRITE_MATERIAL_3D()
{
    return Default(g_default3D, SHADER_3D);
}

std::shared_ptr<Engine::Material> MaterialCache::DEFAULT_SPRITE_MATERIAL_3D_NORMAL_MAPPED()
{
    return Default(g_default3DNormalMapped, SHADER_3D_NORMAL_MAPPED);
}

std::shared_ptr<Engine::Material> MaterialCache::DEFAULT_SPRITE_MATERIAL_UI()
{
    return Default(g_defaultUI, SHADER_UI);
}

std::map<std::string, std::shared_ptr<Engine::Material>>& MaterialCache::Cache()
{
    static std::map<std::string, std::shared_ptr<Engine::Material>> cache;
    return cache;
}

std::shared_ptr<Engine::Material> MaterialCache::GetMaterial(const std::shared_ptr<Engine::Texture>& mainTexture,
                                                             const std::shared_ptr<Engine::Texture>& paletteMap,
                                                             const std::shared_ptr<Engine::Material>& source)
{
    std::shared_ptr<Engine::Material> material;
    try
    {
        if (source == nullptr || mainTexture == nullptr || paletteMap == nullptr)
        {
            // Thrown inside the try block, so a missing argument is logged below and the caller
            // gets null, not an exception.
            throw std::invalid_argument("a palette material needs a template, an index texture and a palette map");
        }
        // The key is built from names, not pointers: "Pal", "hero" and "red" give
        // "Pal_hero_red_cache". Objects that share a name share an entry, so names must tell
        // materials and textures apart.
        std::string key = fmt::format("{}_{}_{}_cache", source->name, mainTexture->Name(), paletteMap->Name());
        auto found = Cache().find(key);
        if (found != Cache().end())
        {
            return found->second;
        }
        // Works on a clone, so the template keeps its own name and textures.
        material = source->Clone();
        material->name = key;
        MaterialExtensions::SetColorPalette(*material, mainTexture, paletteMap);
        // Stored last, so a material whose setup threw never reaches the cache. The key is moved
        // from here and must not be read afterwards.
        Cache().emplace(std::move(key), material);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    return material;
}

void MaterialCache::Clear()
{
    // Drops only the map's references; a renderer that still holds a material keeps it alive.
    Cache().clear();
}

size_t MaterialCache::Count()
{
    return Cache().size();
}

namespace MaterialExtensions
{

void SetColorPalette(Engine::Material& material, const std::shared_ptr<Engine::Texture>& indexMap,
                     const std::shared_ptr<Engine::Texture>& paletteMap)
{
    material.SetTexture("_MainTex", indexMap);
    SetColorPalette(material, paletteMap);
}

void SetColorPalette(Engine::Material& material, const std::shared_ptr<Engine::Texture>& paletteMap)
{
    material.SetTexture("_PaletteMap", paletteMap);
    // The width has to change together with the palette map, so both are set here; a null map
    // gives 0.
    material.SetInt("_Dimension", paletteMap != nullptr ? paletteMap->Width() : 0);
}

void SetNormalMap(Engine::Material& material, const std::shared_ptr<Engine::Texture>& normalMap)
{
    material.SetTexture("_NormalMap", normalMap);
}

} // namespace MaterialExtensions

} // namespace EngineLib
