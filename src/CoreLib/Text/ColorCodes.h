#pragma once
/// Colour codes in texts, and the colour sheet they name.
///
/// A text names a colour of the game's table as "color={Id}" and the code
/// stands for the colour's six hexadecimal digits, so "[color={Gold}]" becomes
/// "[FFC800]". Only the outermost braces count, and an id the table lacks is
/// left as it is written. Both the running game's colour definition and the
/// text importer use these, so a code reads the same on either side.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Core
{

/// One line of the colour sheet: "Id<TAB>r<TAB>g<TAB>b[<TAB>a]", channels from 0 to 1.
struct ColorSheetLine
{
    std::string id;
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    float a = 1.0F;
};

namespace ColorCodes
{

using HasColor = std::function<bool(std::string_view)>;
using HexOf = std::function<std::string(std::string_view)>;

/// The lines of a colour sheet in order; empty lines and lines starting with '#' are skipped, and a line without
/// three channels fails, naming the sheet.
std::vector<ColorSheetLine> ReadSheet(std::string_view sheetName, std::string_view text);

/// The ids in the outermost braces of `text` that `hasColor` knows, in order; both buffers are emptied first, and
/// `builder` is left holding what an unclosed brace gathered.
void GetColorCodesInString(std::string_view text, std::string& builder, std::vector<std::string>& codes,
                           const HasColor& hasColor);
/// Every "color={Id}" of `text` replaced by `hex`.
void ReplaceColorCode(std::string& text, std::string_view id, std::string_view hex);
/// `original` with every "color={Id}" of a known id replaced by the id's digits.
std::string ReplaceColorCodes(std::string_view original, const HasColor& hasColor, const HexOf& hexOf);

std::string GetSingleHexDigit(int value);
/// Two digits; the channel is clamped to 0..1 first, so an authored colour outside that range still gives two.
std::string ChannelToHex(float value);
std::string ColorToHex(float r, float g, float b);

} // namespace ColorCodes

/// The digits of every colour of a sheet, for replacing the codes of texts made away from the game. Of two lines
/// with one id the first counts, as in the game.
class ColorCodeTable
{
public:
    explicit ColorCodeTable(const std::vector<ColorSheetLine>& lines);

    bool HasColor(std::string_view id) const;
    std::string ReplaceColorCodes(std::string_view original) const;

private:
    std::map<std::string, std::string, std::less<>> m_hexById;
};

} // namespace Core
