/*
 * Reads tab-separated colour sheets and swaps the colour codes in texts for hexadecimal digits.
 * ColorCodeTable turns each sheet line into its digits once, then lends its two lookups as
 * callbacks to the free ReplaceColorCodes. That function first collects the ids the table knows,
 * then replaces them one after another in a copy of the text. The digit lookup therefore runs only
 * for ids the first callback has accepted.
 */
#include "CoreLib/Text/ColorCodes.h"

#include <sstream>
#include <stdexcept>

#include "CoreLib/Math/Arithmetic.h"

namespace Core
{

namespace ColorCodes
{

std::vector<ColorSheetLine> ReadSheet(std::string_view sheetName, std::string_view text)
{
    std::vector<ColorSheetLine> lines;
    std::istringstream rows{std::string(text)};
    std::string row;
    while (std::getline(rows, row))
    {
        if (row.empty() || row[0] == '#')
        {
            continue;
        }
        std::istringstream cells(row);
        ColorSheetLine line;
        // Read apart from line.a, because a failed extraction can store 0 here; line.a then keeps
        // its default of 1.
        float alpha = 1.0F;
        std::getline(cells, line.id, '\t');
        // A row without a tab goes into the id whole, so it ends here with no channels to read.
        if (!(cells >> line.r >> line.g >> line.b))
        {
            throw std::runtime_error("colour definition " + std::string(sheetName) + ": bad line " + row);
        }
        if (cells >> alpha)
        {
            line.a = alpha;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void GetColorCodesInString(std::string_view text, std::string& builder, std::vector<std::string>& codes,
                           const HasColor& hasColor)
{
    builder.clear();
    codes.clear();
    int depth = 0;
    for (const char c : text)
    {
        if (c == '{')
        {
            ++depth;
        }
        else if (c == '}')
        {
            // Only the brace that returns to the outermost level ends an id. Inner braces are
            // dropped but their text stays, so "{a{b}c}" gathers "abc".
            if (depth == 1)
            {
                if (hasColor(builder))
                {
                    codes.push_back(builder);
                }
                builder.clear();
                depth = 0;
            }
            else
            {
                --depth;
            }
        }
        else if (depth > 0)
        {
            builder += c;
        }
    }
}

void ReplaceColorCode(std::string& text, std::string_view id, std::string_view hex)
{
    const std::string pattern = "color={" + std::string(id) + "}";
    // The search goes on behind the inserted digits, so they are not scanned again.
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + hex.size()))
    {
        text.replace(at, pattern.size(), hex);
    }
}

std::string ReplaceColorCodes(std::string_view original, const HasColor& hasColor, const HexOf& hexOf)
{
    std::string builder;
    std::vector<std::string> codes;
    GetColorCodesInString(original, builder, codes, hasColor);
    std::string result(original);
    // An id that occurs twice is listed twice; the first pass replaces both places and the second
    // finds nothing.
    for (const std::string& id : codes)
    {
        ReplaceColorCode(result, id, hexOf(id));
    }
    return result;
}

std::string GetSingleHexDigit(int value)
{
    if (value >= 10 && value <= 15)
    {
        return std::string(1, static_cast<char>('A' + value - 10));
    }
    return std::to_string(value);
}

std::string ChannelToHex(float value)
{
    // Written so that NaN, which fails the first comparison, becomes 0.
    const float clamped = value > 0.0F ? (value < 1.0F ? value : 1.0F) : 0.0F;
    // The product is taken in single precision, as the colour is stored, so a channel that lands on a half there
    // rounds the same way here.
    const float scaled = clamped * 255.0F;
    const auto n = static_cast<int>(Math::RoundHalfEvenReal(static_cast<double>(scaled)));
    // For 0.5 the product is 127.5, the half goes to the even 128, and 128 / 16 and 128 % 16 give
    // "80".
    return GetSingleHexDigit(n / 16) + GetSingleHexDigit(n % 16);
}

std::string ColorToHex(float r, float g, float b)
{
    return ChannelToHex(r) + ChannelToHex(g) + ChannelToHex(b);
}

} // namespace ColorCodes

ColorCodeTable::ColorCodeTable(const std::vector<ColorSheetLine>& lines)
{
    for (const ColorSheetLine& line : lines)
    {
        // emplace leaves an existing entry alone, which is what lets the first of two equal ids
        // win. Alpha is not kept.
        m_hexById.emplace(line.id, ColorCodes::ColorToHex(line.r, line.g, line.b));
    }
}

bool ColorCodeTable::HasColor(std::string_view id) const
{
    return m_hexById.find(id) != m_hexById.end();
}

std::string ColorCodeTable::ReplaceColorCodes(std::string_view original) const
{
    // The second callback dereferences find without a test; this relies on ids having passed
    // HasColor first.
    return ColorCodes::ReplaceColorCodes(
        original, [this](std::string_view id) { return HasColor(id); },
        [this](std::string_view id) { return m_hexById.find(id)->second; });
}

} // namespace Core
