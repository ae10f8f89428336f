#pragma once
/// String ids: the 32-bit hash that names definitions, context keys, inventory
/// kinds and game variables, here and on the server.
///
/// The hash runs over UTF-16 code units, so UTF-8 input is decoded first;
/// an invalid sequence counts as U+FFFD, one per maximal invalid subpart.
/// All arithmetic wraps on 32 bits and the right shifts are arithmetic.

#include <cstdint>
#include <string>
#include <string_view>

namespace Core
{

using StringId = std::int32_t;

namespace Detail
{
/// Decodes one code point from UTF-8 at `pos`, advancing it; invalid input gives U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        cp = lead & 0x1F;
        lowest = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        cp = lead & 0x0F;
        lowest = 0x800;
        secondMin = lead == 0xE0 ? 0xA0 : 0x80;
        secondMax = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        cp = lead & 0x07;
        lowest = 0x10000;
        secondMin = lead == 0xF0 ? 0x90 : 0x80;
        secondMax = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        ++pos;
        return 0xFFFD;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i)
    {
        const unsigned char min = k == 1 ? secondMin : 0x80;
        const unsigned char max = k == 1 ? secondMax : 0xBF;
        if (i >= text.size() || byte(i) < min || byte(i) > max)
        {
            pos = i; // the maximal subpart read so far becomes one replacement character
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    return cp < lowest ? char32_t{0xFFFD} : cp;
}
} // namespace Detail

/// One body step of the hash for one UTF-16 unit.
constexpr std::int32_t HashBody(std::int32_t hash, std::uint16_t unit)
{
    auto h = static_cast<std::uint32_t>(hash);
    h = (h + unit) * 1025u;
    const auto s = static_cast<std::int32_t>(h);
    return s ^ (s >> 6);
}

/// The end step of the hash.
constexpr std::int32_t HashEnd(std::int32_t hash)
{
    auto h = static_cast<std::uint32_t>(hash) * 9u;
    auto s = static_cast<std::int32_t>(h);
    s ^= s >> 11;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s) * 32769u);
}

/// Feeds the UTF-16 units of UTF-8 text into a running hash (body steps only).
constexpr std::int32_t HashBodyUtf8(std::int32_t hash, std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const char32_t cp = Detail::DecodeUtf8(text, pos);
        if (cp >= 0x10000)
        {
            const char32_t v = cp - 0x10000;
            hash = HashBody(hash, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            hash = HashBody(hash, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        }
        else
        {
            hash = HashBody(hash, static_cast<std::uint16_t>(cp));
        }
    }
    return hash;
}

/// The string id of a text, without remembering it. Usable in constant expressions.
constexpr StringId GetID(std::string_view text)
{
    return HashEnd(HashBodyUtf8(0, text));
}

static_assert(GetID("") == 0);
static_assert(GetID("Entity") == -1225138898);
static_assert(GetID("Target") == 1710649881);

/// The process-wide memory of which text produced which id, for diagnostics.
namespace StringExtensions
{
/// The id of `text`; remembers the first text seen for each id.
StringId GetID(std::string_view text);
/// The text first remembered for `id`, or the id in decimal.
std::string GetFromID(StringId id);
} // namespace StringExtensions

} // namespace Core
