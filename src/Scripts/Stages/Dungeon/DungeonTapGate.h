#pragma once
/// When the dungeon walk listens to the player, and which tiles it takes.
///
/// The map takes taps and keys only while no room runs and the expedition
/// screen is on top of the game's layer with nothing in front of it. The one
/// exception is a tutorial that guides the walk to tiles (its tile buttons):
/// its words then cover the map, the map takes taps under them, and only a
/// tap on a guided tile. A walk already under way goes on stepping whatever
/// the tutorial shows, and stops while another screen of the game's layer, a
/// screen transition or a room has the player's attention.
///
/// Each guide is let go by whoever set it; `Clear` (a reset) lets go of all.
/// Booted straight into a test scene, with no screens of the game, the walk
/// always listens.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Scripts
{

class IScreenManager;

class DungeonTapGate
{
public:
    void GuideTo(std::int32_t index);
    void StopGuiding(std::int32_t index);
    void Clear() { m_guidedTiles.clear(); }
    const std::vector<std::int32_t>& guidedTiles() const { return m_guidedTiles; }

    /// Whether the guides let a tap on the tile through: any tile while none is set.
    bool Admits(std::int32_t index) const;
    /// Whether the map takes input now, with a room running or not.
    bool TakesInput(bool roomRunning) const;
    /// Whether the steps of a walk under way go on now.
    bool WalkGoesOn(bool roomRunning) const;

    /// The expedition screen is on top of the game's layer, no screen moves, and `coveringLayer` shows nothing.
    static bool ExpeditionScreenShows(IScreenManager& screens, std::string_view coveringLayer);
    /// The same, whatever the other layers show.
    static bool ExpeditionScreenOnTop(IScreenManager& screens);

private:
    std::vector<std::int32_t> m_guidedTiles;
};

} // namespace Scripts
