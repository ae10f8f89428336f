#pragma once
/// What a renderer draws with beyond the sprite itself: a shader name, named
/// texture and number inputs, and a tint.
///
/// Only the stock blend modes exist on every driver, so shader effects are
/// baked into textures on the processor and cached per input set. The palette
/// shader reads "_MainTex" (an index map: each texel's red byte is a column of
/// the palette), "_PaletteMap" (colours along its first row) and "_Dimension"
/// (how many columns count); an index past the last column takes the last.
/// With "_NormalMap" the result is lit by one fixed light from the upper left.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

class Renderer;

class Material
{
public:
    explicit Material(std::string shader = "Sprite");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    virtual ~Material() = default;

    std::string name;
    Color tint;
    const std::string& Shader() const { return m_shader; }

    void SetTexture(std::string_view input, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view input) const;
    void SetInt(std::string_view input, int value);
    /// The value, or `fallback` when the input was never set.
    int GetInt(std::string_view input, int fallback = 0) const;

    /// A copy with the same inputs and no baked pictures.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    /// The picture to draw for `source`: the source itself, or a baked one when
    /// the inputs call for it (made once per input set and kept).
    const Texture* Resolve(const Texture* source, Renderer* renderer);
    /// How many pictures this material has baked, for tests of the cache.
    int BakeCount() const { return m_bakes; }

private:
    std::shared_ptr<Texture> Bake(const Texture& indexMap, Renderer& renderer);

    std::string m_shader;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, int, std::less<>> m_ints;
    // The baked picture and the inputs it was made from.
    std::shared_ptr<Texture> m_baked;
    const Texture* m_bakedSource = nullptr;
    uint64_t m_bakedVersion = 0;
    uint64_t m_version = 0;
    int m_bakes = 0;
};

} // namespace Engine
