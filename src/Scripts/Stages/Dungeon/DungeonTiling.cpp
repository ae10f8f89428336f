/*
 * Reads tab-separated text into path rules and a tiling controller, and holds a map's tiles back
 * until they are written together. Both Parse methods run ForEachLine, which splits a line and
 * hands it to a lambda that checks the field count before reading past the first field; a line
 * that cannot be read throws, so no partial result gets out. A TilemapSet has no entries for Set
 * or FloodFill to change until Setup has sized it, and the map shows none of their changes before
 * Apply.
 */
#include "Scripts/Stages/Dungeon/DungeonTiling.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "Engine/Scene/SceneObject.h"

namespace Scripts
{

namespace
{
// A lone "-" becomes an empty text, so a field can be left blank without shifting the ones after
// it. At least one field comes back even for an empty line, which is why Parse may read fields[0]
// unchecked.
std::vector<std::string> SplitTabs(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // The test is `<=` so that a trailing tab still yields its empty last field: for "a" and a
    // tab, start reaches 2, the line's size, and one more field is added.
    while (start <= line.size())
    {
        const size_t tab = line.find('\t', start);
        const size_t end = tab == std::string_view::npos ? line.size() : tab;
        std::string field(line.substr(start, end - start));
        fields.push_back(field == "-" ? std::string() : field);
        if (tab == std::string_view::npos)
        {
            break;
        }
        start = tab + 1;
    }
    return fields;
}

// The carriage return is cut before the empty test, so a blank line with a Windows ending is
// passed over too.
template <typename Each>
void ForEachLine(std::string_view text, Each each)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.front() != '#')
        {
            each(line, SplitTabs(line));
        }
        start = end + 1;
    }
}

[[noreturn]] void Malformed(std::string_view line)
{
    throw std::invalid_argument("A tiling line cannot be read: " + std::string(line));
}

TileState States(std::string_view text, std::string_view line)
{
    std::int32_t bits = 0;
    size_t start = 0;
    // The empty test lets an empty text mean no state at all. A stray bar is still refused:
    // "Path|" leaves start at the text's size, so an empty name is looked up and not found.
    while (start <= text.size() && !text.empty())
    {
        const size_t bar = text.find('|', start);
        const std::string_view name = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        const std::optional<TileState> state = ParseTileState(name);
        if (!state.has_value())
        {
            Malformed(line);
        }
        bits |= Bits(*state);
        if (bar == std::string_view::npos)
        {
            break;
        }
        start = bar + 1;
    }
    return static_cast<TileState>(bits);
}

std::int32_t Number(const std::string& text, std::string_view line)
{
    try
    {
        return std::stoi(text);
    }
    catch (const std::exception&)
    {
        Malformed(line);
    }
}

float Real(std::string_view text, std::string_view line)
{
    float value = 0.0F;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "0.5x" is refused even though from_chars reads 0.5 from its
    // start.
    if (error != std::errc() || end != text.data() + text.size())
    {
        Malformed(line);
    }
    return value;
}

/// "R", "G" and "B" in any order and number; empty selects none.
std::uint8_t Channels(const std::string& text, std::string_view line)
{
    std::uint8_t channels = TexturePatternLayer::Nothing;
    for (const char letter : text)
    {
        switch (letter)
        {
        case 'R':
            channels |= TexturePatternLayer::R;
            break;
        case 'G':
            channels |= TexturePatternLayer::G;
            break;
        case 'B':
            channels |= TexturePatternLayer::B;
            break;
        default:
            Malformed(line);
        }
    }
    return channels;
}

/// A texture layer from its fields: cutoff, channels, flags ("randomize", "randomChannel", joined by "|"), and
/// the offset range "X,Y".
std::shared_ptr<TexturePatternLayer> TextureLayer(const std::vector<std::string>& fields, std::string_view line)
{
    auto layer = std::make_shared<TexturePatternLayer>();
    layer->m_cutoff = Real(fields[3], line);
    layer->m_channels = Channels(fields[4], line);
    std::string_view flags = fields[5];
    while (!flags.empty())
    {
        const size_t bar = flags.find('|');
        const std::string_view flag = flags.substr(0, bar);
        if (flag == "randomize")
        {
            layer->m_randomize = true;
        }
        else if (flag == "randomChannel")
        {
            layer->m_randomizeAvailableChannels = true;
        }
        else
        {
            Malformed(line);
        }
        flags = bar == std::string_view::npos ? std::string_view() : flags.substr(bar + 1);
    }
    const size_t comma = fields[6].find(',');
    if (comma == std::string::npos)
    {
        Malformed(line);
    }
    const std::string_view offset = fields[6];
    layer->m_randomOffsetRange = {Real(offset.substr(0, comma), line), Real(offset.substr(comma + 1), line)};
    return layer;
}

/// One row of a pattern picture, given top row first: "." is nothing, "r", "g" and "b" a channel at full,
/// "w" all three. The picture keeps its rows bottom first, so each row read goes below the earlier ones.
void AddPatternRow(TexturePatternLayer& layer, const std::string& index, const std::string& row, std::string_view line)
{
    const std::int32_t picture = Number(index, line);
    // The number may name a picture already begun or the next new one: with two pictures, 0 to 2
    // are accepted, while 3 would leave a gap.
    if (picture < 0 || row.empty() || picture > static_cast<std::int32_t>(layer.m_textureMaps.size()))
    {
        Malformed(line);
    }
    // The first row fixes the picture's width, and later rows must match it, which keeps pixels at
    // width × height.
    if (picture == static_cast<std::int32_t>(layer.m_textureMaps.size()))
    {
        layer.m_textureMaps.emplace_back();
        layer.m_textureMaps.back().width = static_cast<std::int32_t>(row.size());
    }
    PatternTexture& texture = layer.m_textureMaps[static_cast<size_t>(picture)];
    if (static_cast<std::int32_t>(row.size()) != texture.width)
    {
        Malformed(line);
    }
    std::vector<PatternTexture::Pixel> pixels;
    for (const char cell : row)
    {
        const float r = cell == 'r' || cell == 'w' ? 1.0F : 0.0F;
        const float g = cell == 'g' || cell == 'w' ? 1.0F : 0.0F;
        const float b = cell == 'b' || cell == 'w' ? 1.0F : 0.0F;
        if (cell != '.' && r + g + b == 0.0F)
        {
            Malformed(line);
        }
        pixels.push_back({r, g, b});
    }
    // Inserting at the front turns the reading order over: after "rr" and then "..", the pixels
    // hold ".." first and "rr" second.
    texture.pixels.insert(texture.pixels.begin(), pixels.begin(), pixels.end());
    ++texture.height;
}
} // namespace

void TilemapSet::Setup(std::int32_t width, std::int32_t height, const glm::vec3& positionOffset)
{
    if (Engine::TileMap* tiles = map())
    {
        tiles->Object().GetTransform().SetLocalPosition(positionOffset);
    }
    const size_t count = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
    m_positions.resize(count);
    // Cells run row by row from (0, 0): with width 4, index 6 is cell (2, 1). A width of zero or
    // less makes count 0, so the loop never divides by it.
    for (size_t index = 0; index < count; ++index)
    {
        m_positions[index] = {static_cast<int>(index % static_cast<size_t>(width)),
                              static_cast<int>(index / static_cast<size_t>(width))};
    }
    // Must stay as long as m_positions, because entry i here is the tile for position i when Apply
    // passes both on.
    m_tiles.assign(count, nullptr);
}

void TilemapSet::Clear()
{
    std::fill(m_tiles.begin(), m_tiles.end(), nullptr);
}

void TilemapSet::FloodFill(const std::shared_ptr<Engine::Tile>& tile)
{
    std::fill(m_tiles.begin(), m_tiles.end(), tile);
}

void TilemapSet::Set(std::int32_t index, std::shared_ptr<Engine::Tile> tile)
{
    // An index outside the size given to Setup is ignored; before Setup that is every index.
    if (index >= 0 && static_cast<size_t>(index) < m_tiles.size())
    {
        m_tiles[static_cast<size_t>(index)] = std::move(tile);
    }
}

void TilemapSet::Apply()
{
    if (Engine::TileMap* tiles = map())
    {
        tiles->SetTiles(m_positions, m_tiles);
    }
}

// Asks the map and not the waiting tiles, so a Set is not seen here before Apply. Without a map
// the answer is false.
bool TilemapSet::IsTilePopulated(glm::ivec2 cell) const
{
    const Engine::TileMap* tiles = map();
    return tiles != nullptr && tiles->HasTile(cell);
}

TilemapSet* FindTilemapSet(std::vector<TilemapSet>& sets, std::string_view id)
{
    const auto found = std::find_if(sets.begin(), sets.end(), [id](const TilemapSet& set) { return set.id() == id; });
    return found != sets.end() ? &*found : nullptr;
}

// The links must be equal, not merely contained: an entry for 1 (up) does not answer for 5 (up and
// down). Entries fresh from Parse hold no tile, so null can also mean that none was filled in yet.
std::shared_ptr<Engine::Tile> DungeonTilePathRules::GetTile(Core::Data::DungeonPath path) const
{
    for (const TileData& data : m_tileData)
    {
        if (data.path == path)
        {
            return data.tile;
        }
    }
    return nullptr;
}

DungeonTilePathRules DungeonTilePathRules::Parse(std::string_view text)
{
    DungeonTilePathRules rules;
    ForEachLine(text,
                [&](std::string_view line, const std::vector<std::string>& fields)
                {
                    if (fields.size() != 3)
                    {
                        Malformed(line);
                    }
                    const std::int32_t links = Number(fields[1], line);
                    if (links < 0 || links > 15)
                    {
                        Malformed(line);
                    }
                    // Only the address is known at this point; the tile pointer stays null until
                    // it is set through GetTileData or SetTileData.
                    rules.m_tileData.push_back(
                        {fields[0], static_cast<Core::Data::DungeonPath>(links), fields[2], nullptr});
                });
    return rules;
}

std::string DungeonTilingController::TilingRules::Key() const
{
    // TileStateName returns an empty text for a union of states without a name of its own, and the
    // key is then empty too.
    return tileAestheticKey.empty() ? std::string(TileStateName(tilesWithState)) : tileAestheticKey;
}

std::int32_t DungeonTilingController::GetCustomTileStateMask(std::string_view tileStateLayerName) const
{
    for (size_t position = 0; position < m_dungeonLayerGenerators.size(); ++position)
    {
        if (m_dungeonLayerGenerators[position].tileStateName == tileStateLayerName)
        {
            // Disabled layers count in the position, so switching one off leaves the other bits in
            // place, while reordering moves them. Position 2 gives 128 << 2 = 512. The shift is
            // unsigned, since position 24 reaches the sign bit.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(TileState::Custom)) << (position % 32));
        }
    }
    return 0;
}

std::int32_t DungeonTilingController::MaskOf(const TilingRules& rule) const
{
    const std::int32_t mask = Bits(rule.tilesWithState);
    // A custom state replaces the whole mask: "Path|Custom" tests the named layer's bit alone, and
    // a name no layer has gives 0.
    return (mask & Bits(TileState::Custom)) != 0 ? GetCustomTileStateMask(rule.customTileStateName) : mask;
}

bool DungeonTilingController::Matches(MaskType comparison, std::int32_t mask, std::int32_t state)
{
    switch (comparison)
    {
    case MaskType::Included:
        return (mask & state) != 0;
    case MaskType::Excluded:
        return (mask & state) == 0;
    case MaskType::Equals:
        // True when the state holds every bit of the mask, extra ones allowed: mask 6 matches
        // state 7 (6 & ~7 = 0) but not state 2 (6 & ~2 = 4). A mask of 0 matches here and under
        // Excluded, never under Included.
        return (mask & ~state) == 0;
    }
    return false;
}

// A line's kind is told by its first field and its field count together, so a known word with a
// wrong count falls through to the last Malformed. Layers keep the order of the text, which
// decides their custom bits.
DungeonTilingController DungeonTilingController::Parse(std::string_view text)
{
    DungeonTilingController controller;
    ForEachLine(text,
                [&](std::string_view line, const std::vector<std::string>& fields)
                {
                    if (fields[0] == "layer" && fields.size() == 8 && fields[2] == "expansion")
                    {
                        auto pattern = std::make_shared<ExpansionPatternLayer>();
                        pattern->m_originCount = Number(fields[3], line);
                        pattern->m_radius = Number(fields[4], line);
                        controller.m_dungeonLayerGenerators.push_back(
                            {fields[1], pattern, States(fields[5], line), fields[6], fields[7] != "disabled"});
                        return;
                    }
                    if (fields[0] == "layer" && fields.size() == 10 && fields[2] == "texture")
                    {
                        controller.m_dungeonLayerGenerators.push_back({fields[1], TextureLayer(fields, line),
                                                                       States(fields[7], line), fields[8],
                                                                       fields[9] != "disabled"});
                        return;
                    }
                    if (fields[0] == "pattern" && fields.size() == 4)
                    {
                        auto& layers = controller.m_dungeonLayerGenerators;
                        // The search runs from the back, so a row goes to the latest layer of that
                        // name, and the layer line has to come before its pattern lines.
                        const auto layer = std::find_if(layers.rbegin(), layers.rend(), [&](const Layer& each)
                                                        { return each.tileStateName == fields[1]; });
                        auto* texture =
                            layer != layers.rend() ? dynamic_cast<TexturePatternLayer*>(layer->pattern.get()) : nullptr;
                        if (texture == nullptr)
                        {
                            Malformed(line);
                        }
                        AddPatternRow(*texture, fields[2], fields[3], line);
                        return;
                    }
                    if (fields[0] == "rule" && fields.size() == 7)
                    {
                        // Any last field other than "static" makes the rule dynamic; the
                        // comparison starts as Included and is replaced below.
                        TilingRules rule{fields[1], fields[2],          States(fields[3], line),
                                         fields[4], MaskType::Included, fields[6] == "static"};
                        if (fields[5] == "Excluded")
                        {
                            rule.maskComparison = MaskType::Excluded;
                        }
                        else if (fields[5] == "Equals")
                        {
                            rule.maskComparison = MaskType::Equals;
                        }
                        else if (fields[5] != "Included")
                        {
                            Malformed(line);
                        }
                        controller.m_tilingRules.push_back(std::move(rule));
                        return;
                    }
                    Malformed(line);
                });
    return controller;
}

} // namespace Scripts
