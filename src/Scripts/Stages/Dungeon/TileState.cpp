/*
 * Translates tile states to and from their text names through one table, and reads path display
 * options from text; names must match exactly, including case.
 */
#include "Scripts/Stages/Dungeon/TileState.h"

#include <array>
#include <utility>

namespace Scripts
{

namespace
{
constexpr std::array<std::pair<std::string_view, TileState>, 9> NAMES{{
    {"Nothing", TileState::Nothing},
    {"Visited", TileState::Visited},
    {"Traversable", TileState::Traversable},
    {"PathBorder", TileState::PathBorder},
    {"Path", TileState::Path},
    {"NonPath", TileState::NonPath},
    {"Visible", TileState::Visible},
    {"Custom", TileState::Custom},
    {"Everything", TileState::Everything},
}};
} // namespace

std::optional<TileState> ParseTileState(std::string_view name)
{
    for (const auto& [text, state] : NAMES)
    {
        if (text == name)
        {
            return state;
        }
    }
    return std::nullopt;
}

std::string_view TileStateName(TileState state)
{
    // A union of states has a name only if its combined value stands in the table; otherwise the
    // result is empty.
    for (const auto& [text, value] : NAMES)
    {
        if (value == state)
        {
            return text;
        }
    }
    return {};
}

PathDisplayOptions ParsePathDisplayOptions(std::string_view name)
{
    if (name == "ShowOnlyConnectedToPlayer")
    {
        return PathDisplayOptions::ShowOnlyConnectedToPlayer;
    }
    if (name == "ShowOnlyWhenConnectedToMainPath")
    {
        return PathDisplayOptions::ShowOnlyWhenConnectedToMainPath;
    }
    // Unknown and empty names count as Default, whereas ParseTileState reports them as nullopt.
    return PathDisplayOptions::Default;
}

} // namespace Scripts
