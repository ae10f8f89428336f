#pragma once
/// What the walk has seen, drawn: the walkway and room tiles around the tiles
/// the player reaches, the `Visible` and `Traversable` bits they earn, the
/// layers of the tiling rules redrawn from the tile states, and the fog
/// lifted around the player.
///
/// A tile is offered to the walkway layer from a neighbour, and the dungeon's
/// path display option decides whether it is drawn: always, only when a walk
/// from the player's tile reaches it, or only when the neighbour's walkway
/// leads into it. Reveals spread by index arithmetic (a row's end touches the
/// next row's start) and each tile is decided when it is offered, so what is
/// drawn depends on the order of the offers; that order is kept as players
/// know it.
///
/// It is bound to one walk at set-up and draws nothing outside one; `Clear`
/// (a reset) forgets the walk and the listeners of `onShowPathTile`.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Scene/Handle.h"
#include "Scripts/Stages/Dungeon/DungeonTileAssets.h"
#include "Scripts/Stages/Dungeon/DungeonTileGeometry.h"
#include "Scripts/Stages/Dungeon/DungeonTileStates.h"
#include "Scripts/Stages/Dungeon/DungeonTiling.h"
#include "Scripts/Stages/Dungeon/FogController.h"
#include "SharedLib/Dungeons/DungeonMap.h"

namespace Scripts
{

/// A walkway tile just drawn: its index and its tile coordinate (x, y, 0).
struct ShownPathTile
{
    std::int32_t index = -1;
    glm::ivec3 coordinate{0};
};

class DungeonTileReveal
{
public:
    using WorldOf = std::function<glm::vec3(std::int32_t)>;

    /// One walk's map, looks and layers.
    struct Walk
    {
        const Core::DungeonMap* map = nullptr;
        std::shared_ptr<const DungeonTileAssets> assets;
        PathDisplayOptions pathDisplay = PathDisplayOptions::Default;
        /// Tiles seen around the player's (index arithmetic), and the fog lifted around it.
        std::int32_t visibleRadius = 1;
        TilemapSet* roomLayer = nullptr;
        TilemapSet* pathLayer = nullptr;
        Engine::Handle<FogController> fog;
        /// Where a tile lies in the world, for the fog.
        WorldOf worldOf;
    };

    /// `layers` are every tile map of the stage, where the tiling rules find theirs by name.
    DungeonTileReveal(DungeonTileStates& states, const DungeonTileGeometry& geometry, std::vector<TilemapSet>& layers)
        : m_states(states), m_geometry(geometry), m_layers(layers)
    {
    }

    void Bind(Walk walk) { m_walk = std::move(walk); }
    void Clear();

    /// Offers `toIndex` to the walkway layer from `fromIndex`; true when the display option lets it through (a
    /// tile outside the states is let through and not drawn). A drawn walkway makes a `Path` tile `Traversable`
    /// and is raised on `onShowPathTile`.
    bool ShowPath(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t playerTile);
    /// Draws the room layer's tile of a tile, and marks it `Visible` when asked.
    void ShowTile(std::int32_t index, bool setVisibleMask);
    /// Offers the four neighbours of `index` to `ShowPath`, showing those it lets through, then the neighbours'
    /// own neighbours while `radius` lasts.
    void ShowTilesAround(std::int32_t index, std::int32_t radius, std::int32_t playerTile);
    /// What the player sees from a tile it stands on: the tile itself, and the tiles around it a step beyond the
    /// visible radius.
    void SeeFrom(std::int32_t index, std::int32_t playerTile);
    /// Redraws the tiling rules (the dynamic ones only when `obeyStatic`), applying each rule's map.
    void UpdateTileStates(bool obeyStatic);
    /// Lifts the fog within the visible radius of a tile.
    void RevealFog(std::int32_t index);

    /// Raised with the index of every walkway tile drawn.
    Core::ActionSet<ShownPathTile>& onShowPathTile() { return *m_onShowPathTile; }
    std::int32_t visibleRadius() const { return m_walk.visibleRadius; }

private:
    /// Whether the display option lets the walkway of `toIndex` show; a search through rooms may move `toIndex` to
    /// the first unvisited room on the way, which is then the tile shown.
    bool PathShows(std::int32_t fromIndex, std::int32_t& toIndex, std::int32_t playerTile) const;

    DungeonTileStates& m_states;
    const DungeonTileGeometry& m_geometry;
    std::vector<TilemapSet>& m_layers;
    Walk m_walk;
    std::unique_ptr<Core::ActionSet<ShownPathTile>> m_onShowPathTile =
        std::make_unique<Core::ActionSet<ShownPathTile>>();
};

} // namespace Scripts
