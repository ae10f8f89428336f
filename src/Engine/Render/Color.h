#pragma once
/// Colours: `Color` with float channels for authoring and tinting, `Color32`
/// with bytes as vertices carry them.

#include <algorithm>
#include <cstdint>

namespace Engine
{

struct Color32
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const Color32&) const = default;
};

struct Color
{
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;

    bool operator==(const Color&) const = default;
    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }

    /// Channels clamped to 0..1, then scaled and rounded to the nearest byte.
    Color32 ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F, static_cast<float>(b) / 255.0F,
                static_cast<float>(a) / 255.0F};
    }

private:
    static uint8_t ToByte(float value)
    {
        // NaN compares false both ways and becomes 0.
        const float clamped = value > 0.0F ? std::min(value, 1.0F) : 0.0F;
        return static_cast<uint8_t>(clamped * 255.0F + 0.5F);
    }
};

} // namespace Engine
