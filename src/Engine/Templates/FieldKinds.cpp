/*
 * Turns loaded assets and template text into the values that component fields hold. The asset
 * functions cast to the concrete asset class and return null for any other kind, which the field's
 * setter reports as a refusal. The text functions parse number lists and colours for the vector
 * and colour kinds, with ParseColor falling back on ParseFloats when there is no leading '#'.
 */
#include "Engine/Templates/FieldKinds.h"

#include <charconv>

#include "Engine/Render/Texture.h"

namespace Engine
{

std::shared_ptr<Sprite> AssetKind<Sprite>::From(const std::shared_ptr<Asset>& asset)
{
    // The cast of a null asset is null too, so an empty pointer takes the same path as a wrong
    // kind.
    const auto typed = std::dynamic_pointer_cast<SpriteAsset>(asset);
    return typed != nullptr ? typed->sprite : nullptr;
}

std::shared_ptr<Texture> AssetKind<Texture>::From(const std::shared_ptr<Asset>& asset)
{
    if (const auto texture = std::dynamic_pointer_cast<TextureAsset>(asset))
    {
        return texture->texture;
    }
    // A sprite's picture serves where a texture is asked for.
    const auto sprite = std::dynamic_pointer_cast<SpriteAsset>(asset);
    return sprite != nullptr && sprite->sprite != nullptr ? sprite->sprite->texture : nullptr;
}

std::shared_ptr<Material> AssetKind<Material>::From(const std::shared_ptr<Asset>& asset)
{
    const auto typed = std::dynamic_pointer_cast<MaterialAsset>(asset);
    return typed != nullptr ? typed->material : nullptr;
}

std::shared_ptr<AudioClip> AssetKind<AudioClip>::From(const std::shared_ptr<Asset>& asset)
{
    const auto typed = std::dynamic_pointer_cast<AudioClipAsset>(asset);
    return typed != nullptr ? typed->clip : nullptr;
}

} // namespace Engine

namespace Engine::FieldKinds
{

const void* CallListDetail()
{
    // KindOf reads a DetailKind through the detail pointer, so a lone static enumerator is enough
    // for a kind that has nothing else to tell.
    static const DetailKind kind = DetailKind::CallList;
    return &kind;
}

int ParseFloats(std::string_view text, float* out, int count)
{
    int index = 0;
    std::size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r')
        {
            ++at;
            continue;
        }
        // Tested only when another number begins, so trailing separators are fine: with a count of
        // 2, "1, 2 " gives 2 and "1 2 3" gives -1.
        if (index == count)
        {
            return -1;
        }
        // from_chars does not take a leading '+'.
        if (c == '+')
        {
            ++at;
        }
        float value = 0.0F;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() + at)
        {
            return -1;
        }
        // Numbers read before an error stay in the output, so callers parse into a local array and
        // copy it only on success.
        out[index++] = value;
        at = static_cast<std::size_t>(end - text.data());
    }
    return index;
}

bool ParseColor(std::string_view text, Color& out)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    if (text.starts_with('#'))
    {
        const std::string_view digits = text.substr(1);
        if (digits.size() != 6 && digits.size() != 8)
        {
            return false;
        }
        // Alpha starts at 255 for the six-digit form: "#FF8000" fills 255, 128, 0 and leaves the
        // fourth byte alone.
        std::uint8_t bytes[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; i < digits.size() / 2; ++i)
        {
            const auto [end, error] = std::from_chars(digits.data() + i * 2, digits.data() + i * 2 + 2, bytes[i], 16);
            // The end check catches a pair such as "1G", where one digit parses without an error.
            if (error != std::errc() || end != digits.data() + i * 2 + 2)
            {
                return false;
            }
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    float channels[4] = {1.0F, 1.0F, 1.0F, 1.0F};
    // Three channels or four; fewer would silently read as white.
    if (const int given = ParseFloats(text, channels, 4); given < 3)
    {
        return false;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace Engine::FieldKinds
