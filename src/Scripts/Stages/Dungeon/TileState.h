#pragma once
/// The bits the dungeon stage keeps per tile, and how the stage is told to
/// show the walkways.
///
/// The value 1 is never used, so that a layer generator's first custom bit
/// (128) is the only bit above the fixed ones. `Everything` leaves out
/// `NonPath` on purpose: the tiling rules that ask for "everything" mean the
/// tiles of the layout and its border.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Scripts
{

enum class TileState : std::int32_t
{
    Nothing = 0,
    Visited = 2,
    Traversable = 4,
    PathBorder = 8,
    Path = 16,
    NonPath = 32,
    Visible = 64,
    Custom = 128,
    Everything = 222,
};

constexpr std::int32_t Bits(TileState state)
{
    return static_cast<std::int32_t>(state);
}

constexpr TileState operator|(TileState a, TileState b)
{
    return static_cast<TileState>(Bits(a) | Bits(b));
}

/// Equality and hashing of tile states by their value, for sets and maps keyed by a state.
struct TileStateComparer
{
    bool Equals(TileState x, TileState y) const { return x == y; }
    std::int32_t GetHashCode(TileState state) const { return Bits(state); }
    bool operator()(TileState x, TileState y) const { return Equals(x, y); }
    std::size_t operator()(TileState state) const { return static_cast<std::size_t>(GetHashCode(state)); }
};

/// The state of that name ("Visible", "Everything" ...), or none.
std::optional<TileState> ParseTileState(std::string_view name);
/// The name of a state that is exactly one of the named values; empty otherwise.
std::string_view TileStateName(TileState state);

/// Which walkway tiles the stage draws as the player discovers them.
enum class PathDisplayOptions : std::int32_t
{
    Default = 0,
    ShowOnlyConnectedToPlayer = 1,
    ShowOnlyWhenConnectedToMainPath = 2,
};

/// The option of that name; `Default` for an unknown or empty name.
PathDisplayOptions ParsePathDisplayOptions(std::string_view name);

} // namespace Scripts
