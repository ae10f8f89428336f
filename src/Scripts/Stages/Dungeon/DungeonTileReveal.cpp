/*
 * Turns a tile the player reaches into drawn tiles, state bits and lifted fog. SeeFrom draws the
 * tile itself and hands over to ShowTilesAround, which offers neighbours to ShowPath and passes
 * those let through to ShowTile. Both write bits into the shared states, and UpdateTileStates
 * reads them back to redraw the rule layers, so it has to run after a reveal for those layers to
 * follow.
 */
#include "Scripts/Stages/Dungeon/DungeonTileReveal.h"

#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"

namespace Scripts
{

void DungeonTileReveal::Clear()
{
    m_walk = {};
    // The set is replaced, not emptied, so a reference taken earlier from onShowPathTile is no
    // longer valid.
    m_onShowPathTile = std::make_unique<Core::ActionSet<ShownPathTile>>();
}

bool DungeonTileReveal::PathShows(std::int32_t fromIndex, std::int32_t& toIndex, std::int32_t playerTile) const
{
    const Core::DungeonMap& map = *m_walk.map;
    switch (m_walk.pathDisplay)
    {
    case PathDisplayOptions::ShowOnlyWhenConnectedToMainPath:
    {
        std::vector<std::int32_t> scratch;
        return DungeonPathSearch(map, m_states).FindPath(playerTile, toIndex, scratch);
    }
    case PathDisplayOptions::ShowOnlyConnectedToPlayer:
    {
        const Core::Data::DungeonPath direction = map.GetPathDirection(fromIndex, toIndex);
        // None is ruled out first because an empty mask would pass the comparison that follows.
        // Only the links of fromIndex are asked, so a link held by toIndex alone does not count.
        return direction != Core::Data::DungeonPath::None &&
               (map.pathMap()[static_cast<size_t>(fromIndex)] & direction) == direction;
    }
    case PathDisplayOptions::Default:
        break;
    }
    return true;
}

bool DungeonTileReveal::ShowPath(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t playerTile)
{
    if (m_walk.map == nullptr || m_walk.assets == nullptr)
    {
        return false;
    }
    const auto links = m_walk.map->pathMap();
    const auto inLinks = [&](std::int32_t index)
    { return index >= 0 && index < static_cast<std::int32_t>(links.size()); };
    // The bounds come before PathShows, which reads the link array at fromIndex unchecked.
    if (!inLinks(fromIndex) || !inLinks(toIndex) || !PathShows(fromIndex, toIndex, playerTile))
    {
        return false;
    }
    // Checked after PathShows, since the path search may have changed toIndex.
    if (!m_states.Contains(toIndex))
    {
        return true;
    }
    if (m_walk.pathLayer != nullptr)
    {
        m_walk.pathLayer->Set(toIndex, m_walk.assets->pathRules.GetTile(links[toIndex]));
    }
    if (m_states.Is(toIndex, TileState::Path))
    {
        m_states.Add(toIndex, TileState::Traversable);
    }
    // Raised after the bit is added, so a listener already finds a Path tile Traversable; it is
    // raised even when there is no walkway layer.
    m_onShowPathTile->Invoke(ShownPathTile{toIndex, m_states.Coordinate(toIndex)});
    return true;
}

void DungeonTileReveal::ShowTile(std::int32_t index, bool setVisibleMask)
{
    if (m_walk.assets == nullptr || !m_states.Contains(index))
    {
        return;
    }
    // A tile without a type, or without a room layer tile, leaves the layer as it was but can
    // still become Visible below.
    if (m_geometry.HasType(index) && m_walk.roomLayer != nullptr)
    {
        if (auto tile = m_walk.assets->RoomLayerTile(index, m_states.Is(index, TileState::Visited)))
        {
            m_walk.roomLayer->Set(index, std::move(tile));
        }
    }
    if (setVisibleMask)
    {
        m_states.Add(index, TileState::Visible);
    }
}

void DungeonTileReveal::ShowTilesAround(std::int32_t index, std::int32_t radius, std::int32_t playerTile)
{
    if (!m_states.Contains(index))
    {
        return;
    }
    const std::int32_t width = m_states.width();
    const std::int32_t neighbours[] = {index + 1, index - 1, index + width, index - width};
    for (const std::int32_t neighbour : neighbours)
    {
        if (ShowPath(index, neighbour, playerTile))
        {
            ShowTile(neighbour, true);
        }
    }
    if (radius - 1 <= 0)
    {
        return;
    }
    // A second loop, so all four neighbours are offered before any of theirs; merging the loops
    // would change the order of offers. It also goes on through neighbours ShowPath refused, and
    // tiles may be offered repeatedly.
    for (const std::int32_t neighbour : neighbours)
    {
        ShowTilesAround(neighbour, radius - 1, playerTile);
    }
}

void DungeonTileReveal::SeeFrom(std::int32_t index, std::int32_t playerTile)
{
    ShowTile(index, true);
    // With a visible radius of 1 this passes 2: on a map 5 wide, tile 12 offers 13, 11, 17 and 7,
    // then the neighbours of each.
    ShowTilesAround(index, m_walk.visibleRadius + 1, playerTile);
}

void DungeonTileReveal::UpdateTileStates(bool obeyStatic)
{
    if (m_walk.assets == nullptr)
    {
        return;
    }
    const DungeonTilingController& tiling = m_walk.assets->tiling;
    // Clearing is a pass of its own because rules can name the same map; clearing while drawing
    // would wipe what an earlier rule had just set.
    for (const auto& rule : tiling.TilingRulesArray())
    {
        if (obeyStatic && rule.isStatic)
        {
            continue;
        }
        if (TilemapSet* set = FindTilemapSet(m_layers, rule.tileMapId))
        {
            set->Clear();
        }
    }
    for (const auto& rule : tiling.TilingRulesArray())
    {
        TilemapSet* set = FindTilemapSet(m_layers, rule.tileMapId);
        const std::shared_ptr<Engine::Tile> tile = m_walk.assets->RuleTile(rule.Key());
        if ((obeyStatic && rule.isStatic) || set == nullptr || tile == nullptr)
        {
            continue;
        }
        const std::int32_t mask = tiling.MaskOf(rule);
        for (std::int32_t index = 0; index < m_states.size(); ++index)
        {
            if (DungeonTilingController::Matches(rule.maskComparison, mask, m_states.Get(index)))
            {
                set->Set(index, tile);
            }
        }
        set->Apply();
    }
}

void DungeonTileReveal::RevealFog(std::int32_t index)
{
    // Both are needed: the handle may yield no controller, and calling an empty worldOf would
    // throw.
    if (FogController* fog = m_walk.fog.Get(); fog != nullptr && m_walk.worldOf)
    {
        fog->Show(m_walk.worldOf(index), static_cast<float>(m_walk.visibleRadius));
    }
}

} // namespace Scripts
