/*
 * Keeps named inputs and turns them into a picture that a plain textured draw can show. Both
 * setters raise a version number; Resolve compares it, together with the index map's pointer, with
 * what the last bake used and calls Bake when either differs. Bake works on a copy of the pixels,
 * palette first and lighting second, and gets a new texture from the renderer.
 */
#include "Engine/Render/Material.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Renderer.h"

namespace Engine
{

Material::Material(std::string shader) : m_shader(std::move(shader)) {}

// The cache members keep their defaults. Both version numbers are then 0 and equal, so it is the
// null check on m_baked in Resolve that makes a copy bake for itself.
Material::Material(const Material& other)
    : name(other.name), tint(other.tint), m_shader(other.m_shader), m_textures(other.m_textures), m_ints(other.m_ints)
{
}

void Material::SetTexture(std::string_view input, std::shared_ptr<Texture> texture)
{
    m_textures[std::string(input)] = std::move(texture);
    // Counts even when the same value is stored again, so setting inputs every frame also bakes
    // every frame.
    ++m_version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view input) const
{
    auto found = m_textures.find(input);
    return found == m_textures.end() ? nullptr : found->second;
}

void Material::SetInt(std::string_view input, int value)
{
    m_ints[std::string(input)] = value;
    ++m_version;
}

int Material::GetInt(std::string_view input, int fallback) const
{
    auto found = m_ints.find(input);
    return found == m_ints.end() ? fallback : found->second;
}

const Texture* Material::Resolve(const Texture* source, Renderer* renderer)
{
    const std::shared_ptr<Texture> main = GetTexture("_MainTex");
    // A "_MainTex" input wins over the caller's source.
    const Texture* indexMap = main != nullptr ? main.get() : source;
    const bool palette = GetTexture("_PaletteMap") != nullptr;
    const bool lit = GetTexture("_NormalMap") != nullptr;
    if ((!palette && !lit) || indexMap == nullptr || renderer == nullptr || indexMap->Pixels().empty())
    {
        return indexMap;
    }
    if (m_baked == nullptr || m_bakedSource != indexMap || m_bakedVersion != m_version)
    {
        m_baked = Bake(*indexMap, *renderer);
        m_bakedSource = indexMap;
        m_bakedVersion = m_version;
        ++m_bakes;
    }
    // The material holds this picture only until the next bake replaces it, so callers should ask
    // again rather than keep the pointer.
    return m_baked.get();
}

std::shared_ptr<Texture> Material::Bake(const Texture& indexMap, Renderer& renderer)
{
    std::vector<uint32_t> pixels = indexMap.Pixels();
    if (const std::shared_ptr<Texture> paletteMap = GetTexture("_PaletteMap");
        paletteMap != nullptr && !paletteMap->Pixels().empty())
    {
        const std::vector<uint32_t>& palette = paletteMap->Pixels();
        // Clamping to the palette's width keeps every lookup inside its first row. With
        // "_Dimension" 8, a red byte of 200 reads column 7.
        const int columns = std::clamp(GetInt("_Dimension", paletteMap->Width()), 1, paletteMap->Width());
        for (uint32_t& pixel : pixels)
        {
            const Color32 index = UnpackRgba(pixel);
            const Color32 colour = UnpackRgba(palette[static_cast<size_t>(std::min<int>(index.r, columns - 1))]);
            // The two alphas multiply: 128 and 128 give 128 * 128 / 255 = 64.
            pixel = PackRgba({colour.r, colour.g, colour.b, static_cast<uint8_t>(colour.a * index.a / 255)});
        }
    }
    if (const std::shared_ptr<Texture> normalMap = GetTexture("_NormalMap");
        normalMap != nullptr && normalMap->Width() == indexMap.Width() && normalMap->Height() == indexMap.Height())
    {
        // One light from the upper left and in front; ambient keeps unlit sides readable.
        const float light[3] = {-0.5F, 0.5F, 0.707F};
        const std::vector<uint32_t>& normals = normalMap->Pixels();
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const Color32 n = UnpackRgba(normals[i]);
            const float nx = static_cast<float>(n.r) / 127.5F - 1.0F;
            const float ny = static_cast<float>(n.g) / 127.5F - 1.0F;
            const float nz = static_cast<float>(n.b) / 127.5F - 1.0F;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float lambert =
                length > 0.0F ? std::max(0.0F, (nx * light[0] + ny * light[1] + nz * light[2]) / length) : 1.0F;
            // Shade runs from 0.55 to about 1, so the bytes below cannot overflow. A normal of
            // (128, 128, 255) has a lambert near 0.707 and a shade near 0.868, which turns 200
            // into 173.
            const float shade = 0.55F + 0.45F * lambert;
            Color32 c = UnpackRgba(pixels[i]);
            c.r = static_cast<uint8_t>(static_cast<float>(c.r) * shade);
            c.g = static_cast<uint8_t>(static_cast<float>(c.g) * shade);
            c.b = static_cast<uint8_t>(static_cast<float>(c.b) * shade);
            pixels[i] = PackRgba(c);
        }
    }
    std::shared_ptr<Texture> baked =
        renderer.CreateTexture(indexMap.Width(), indexMap.Height(), pixels, name.empty() ? "baked" : name);
    baked->SetSmooth(indexMap.IsSmooth());
    return baked;
}

} // namespace Engine
