/*
 * Loads what the dungeon stage needs to draw its tiles and play room entries, and then answers
 * lookups by tile index or rule key. Load copies the type and room look names out of the map, and
 * LoadFor awaits the assets one after another, first those of the dungeon's look, then those of
 * each tile. The small loaders share one pattern: a missing or failed entry becomes null or empty
 * and the rest goes on, while cancellation passes through to the caller. A weak pointer to the
 * owner travels with them and ends the work once the owner is gone.
 */
#include "Scripts/Stages/Dungeon/DungeonTileAssets.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Animation/AnimationAssets.h"
#include "EngineLib/Assets/AssetSelections.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Scripts
{

namespace
{
using Look = std::shared_ptr<EngineLib::AestheticData>;
using Wanted = std::weak_ptr<const void>;

/// Ends the loads, cancelled, once their owner has gone.
void StopUnlessWanted(const Wanted& wanted)
{
    // The weak pointer does not keep the owner alive. It is looked at between loads, so a load
    // already under way runs on and the next check ends the chain.
    if (wanted.expired())
    {
        throw Core::TaskCanceled();
    }
}

Core::Task<Look> LoadLook(std::string name, Wanted wanted)
{
    StopUnlessWanted(wanted);
    try
    {
        co_return co_await ModelBinding::ToModeContextConversions::GetAestheticData(std::move(name));
    }
    catch (const Core::TaskCanceled&)
    {
        // Cancellation has to reach the caller; turned into a null look like other failures, it
        // would let the remaining loads carry on.
        throw;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    co_return nullptr;
}

/// Looks name their pictures and data by catalog address, the form their text is written in.
template <typename Reference, typename Asset>
Core::Task<std::shared_ptr<Asset>> LoadEntry(Look look, std::string key, Wanted wanted)
{
    StopUnlessWanted(wanted);
    std::shared_ptr<Reference> reference;
    const auto catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
    // A look without this key gives null and no log line, so entries are optional. A null look
    // takes the same way out, which lets LoadFor go on after LoadLook has failed.
    if (look == nullptr || catalog == nullptr || !look->TryGetValue(key, reference) || reference == nullptr)
    {
        co_return nullptr;
    }
    const std::string address = !reference->assetAddress().empty() ? reference->assetAddress()
                                                                   : reference->assetFilePath().value_or(std::string());
    try
    {
        auto loaded = co_await catalog->LoadAnyAssetAsync(address, {});
        // An asset of another kind than the one asked for also ends as null, without a log line.
        co_return std::dynamic_pointer_cast<Asset>(loaded);
    }
    catch (const Core::TaskCanceled&)
    {
        throw;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The look {} cannot load its {}: {}", look->name, key, error.what());
    }
    co_return nullptr;
}

Core::Task<std::shared_ptr<Engine::Tile>> LoadTile(Look look, std::string key, Wanted wanted)
{
    const auto asset = co_await LoadEntry<EngineLib::IndirectTile, Engine::TileAsset>(std::move(look), std::move(key),
                                                                                      std::move(wanted));
    co_return asset != nullptr ? asset->tile : nullptr;
}

Core::Task<std::shared_ptr<Engine::TimelineAsset>> LoadTimeline(Look look, std::string key, Wanted wanted)
{
    const auto asset = co_await LoadEntry<EngineLib::IndirectTimelineAsset, Engine::TimelineAssetAsset>(
        std::move(look), std::move(key), std::move(wanted));
    co_return asset != nullptr ? asset->timeline : nullptr;
}

// Reads the reference itself before LoadEntry does, because the effect also needs its name. If the
// template then fails to load, the name is still set and the source is null.
Core::Task<DungeonTileAssets::EntryEffect> LoadEffect(Look look, std::string key, Wanted wanted)
{
    std::shared_ptr<EngineLib::IndirectTemplate> reference;
    if (look == nullptr || !look->TryGetValue(key, reference) || reference == nullptr)
    {
        co_return DungeonTileAssets::EntryEffect{};
    }
    DungeonTileAssets::EntryEffect effect;
    effect.name = !reference->assetAddress().empty() ? reference->assetAddress()
                                                     : reference->assetFilePath().value_or(std::string());
    effect.source = co_await LoadEntry<EngineLib::IndirectTemplate, Engine::TemplateAsset>(
        std::move(look), std::move(key), std::move(wanted));
    co_return effect;
}

// Gives the bytes of a text asset as they are. A missing asset and an empty one both come back as
// an empty string.
Core::Task<std::string> LoadText(Look look, std::string key, Wanted wanted)
{
    const auto asset = co_await LoadEntry<EngineLib::IndirectScriptableObject, Engine::TextAsset>(
        std::move(look), std::move(key), std::move(wanted));
    co_return asset != nullptr ? std::string(asset->bytes.begin(), asset->bytes.end()) : std::string();
}

/// The templates of the look's transition selection, each loaded in turn; one that cannot be loaded is logged and
/// left out.
Core::Task<std::optional<std::vector<Engine::Template>>> LoadTransitions(Look look, Wanted wanted)
{
    // The look and the owner's pointer are copied here, not moved, as the loop below still needs
    // both.
    const auto selection = co_await LoadEntry<EngineLib::IndirectScriptableObject, EngineLib::RandomizeAssetSelection>(
        look, std::string(DungeonTileAssets::SCENE_TRANSITION_KEY), wanted);
    if (selection == nullptr)
    {
        // No value means that the look has no usable selection; an empty list means that there is
        // one but none of its templates could be taken.
        co_return std::nullopt;
    }
    std::vector<Engine::Template> templates;
    const auto catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
    for (const EngineLib::AssetReference& reference : selection->assets())
    {
        StopUnlessWanted(wanted);
        if (reference == nullptr || catalog == nullptr)
        {
            continue;
        }
        const std::string address = !reference->assetAddress().empty()
                                        ? reference->assetAddress()
                                        : reference->assetFilePath().value_or(std::string());
        const auto source = co_await catalog->LoadAssetAsync<Engine::TemplateAsset>(address);
        if (source == nullptr)
        {
            Core::Debug::LogErrorF("The look {} cannot load its transition {}", look->name, address);
            continue;
        }
        templates.push_back(source->source);
    }
    co_return templates;
}

// Path tiles are named by address in the rule set, not by a key of the look, so they bypass
// LoadEntry. An empty address gives null without a log line.
Core::Task<std::shared_ptr<Engine::Tile>> LoadTileAt(std::string address, Wanted wanted)
{
    StopUnlessWanted(wanted);
    const auto catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
    if (catalog == nullptr || address.empty())
    {
        co_return nullptr;
    }
    try
    {
        const auto asset = co_await catalog->LoadAssetAsync<Engine::TileAsset>(address);
        co_return asset != nullptr ? asset->tile : nullptr;
    }
    catch (const Core::TaskCanceled&)
    {
        throw;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The walkway tile {} cannot be loaded: {}", address, error.what());
    }
    co_return nullptr;
}

/// The aesthetic named by each room's definition, by tile; empty for tiles without a room.
std::vector<std::string> RoomLooks(const Core::IDungeon& dungeon)
{
    // One slot for each map tile, in map order. LoadFor reads this list and the type names with
    // the same index, so both must keep the map's length.
    std::vector<std::string> looks(dungeon.map().size());
    const auto gameData = Core::Systems::GameSystems::Get<Core::Data::IGameData>();
    for (size_t index = 0; index < looks.size(); ++index)
    {
        const Core::Data::SavedRoomInstance* room = dungeon.TryGetDungeonRoom(static_cast<std::int32_t>(index));
        if (room == nullptr || gameData == nullptr)
        {
            continue;
        }
        if (const auto definition = gameData->GetData<Core::Data::RoomDefinition>(room->definitionName.str(), false))
        {
            looks[index] = definition->aesthetic.str();
        }
    }
    return looks;
}
} // namespace

// The visited tile wins on a visited room, then the room's own tile, then the tile of its type. A
// visited room whose look has no visited tile therefore keeps its room tile, and a tile without a
// room shows its type.
std::shared_ptr<Engine::Tile> DungeonTileAssets::RoomLayerTile(std::int32_t index, bool visited) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_tiles.size())
    {
        return nullptr;
    }
    const TileLook& tile = m_tiles[static_cast<size_t>(index)];
    if (visited && tile.visitedTile != nullptr)
    {
        return tile.visitedTile;
    }
    return tile.roomTile != nullptr ? tile.roomTile : tile.typeTile;
}

std::shared_ptr<Engine::TimelineAsset> DungeonTileAssets::EntryTimeline(std::int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_tiles.size() ? m_tiles[static_cast<size_t>(index)].timeline
                                                                     : nullptr;
}

DungeonTileAssets::EntryEffect DungeonTileAssets::EntryEffectOf(std::int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_tiles.size() ? m_tiles[static_cast<size_t>(index)].effect
                                                                     : EntryEffect{};
}

// Null stands both for a key that no rule has and for a rule whose tile could not be loaded.
std::shared_ptr<Engine::Tile> DungeonTileAssets::RuleTile(const std::string& key) const
{
    const auto found = m_ruleTiles.find(key);
    return found != m_ruleTiles.end() ? found->second : nullptr;
}

Core::Task<std::shared_ptr<DungeonTileAssets>>
DungeonTileAssets::Load(const Core::IDungeon& dungeon, std::string dungeonAesthetic, std::weak_ptr<const void> wanted)
{
    // Everything read from the map is taken now: the map belongs to the walk, and the loads wait.
    std::vector<std::string> typeNames(dungeon.map().size());
    for (size_t index = 0; index < typeNames.size(); ++index)
    {
        // A map value of 0 has no type to ask for. Its name stays empty, and LoadFor then loads no
        // type tile for it.
        if (dungeon.map()[index] != 0)
        {
            typeNames[index] = dungeon.GetTileType(static_cast<std::int32_t>(index)).value_or(std::string());
        }
    }
    return LoadFor(std::move(typeNames), RoomLooks(dungeon), std::move(dungeonAesthetic), std::move(wanted));
}

// The arguments are taken by value so that they live as long as the coroutine, across its waits.
// The caller gets the assets only when the last load is done, not half filled.
Core::Task<std::shared_ptr<DungeonTileAssets>> DungeonTileAssets::LoadFor(std::vector<std::string> typeNames,
                                                                          std::vector<std::string> roomLooks,
                                                                          std::string dungeonAesthetic,
                                                                          std::weak_ptr<const void> wanted)
{
    auto assets = std::make_shared<DungeonTileAssets>();
    assets->look = co_await LoadLook(std::move(dungeonAesthetic), wanted);
    const Look look = assets->look;
    assets->transitions = co_await LoadTransitions(look, wanted);
    assets->baseTile = co_await LoadTile(look, std::string(BASE_TILE_KEY), wanted);
    assets->fogMaterial =
        co_await LoadEntry<EngineLib::IndirectMaterial, Engine::Asset>(look, std::string(FOG_KEY), wanted);
    const std::string pathRules = co_await LoadText(look, std::string(PATH_TILE_RULE_SET), wanted);
    const std::string tiling = co_await LoadText(look, std::string(TILING_CONTROLLER_KEY), wanted);
    try
    {
        // The order matters on failure: if the path rules cannot be parsed, the tiling is not
        // tried and both stay at their defaults; if only the tiling fails, the path rules are
        // kept.
        assets->pathRules = DungeonTilePathRules::Parse(pathRules);
        assets->tiling = DungeonTilingController::Parse(tiling);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // Taken by reference, because the loaded tile is written back into the entry.
    for (auto& entry : assets->pathRules.GetTileData())
    {
        entry.tile = co_await LoadTileAt(entry.tileAddress, wanted);
    }
    for (const auto& rule : assets->tiling.TilingRulesArray())
    {
        const std::string key = rule.Key();
        // Several rules may share a key, and its tile is loaded once. A null result is stored too,
        // so a failed key is not tried again.
        if (assets->m_ruleTiles.find(key) == assets->m_ruleTiles.end())
        {
            assets->m_ruleTiles.emplace(key, co_await LoadTile(look, key, wanted));
        }
    }

    // Both maps last for this load only and spare repeated work: 40 tiles of one type cost one
    // tile load, and 6 rooms with one look cost one look and its four entries. Failures are
    // remembered as null in the same way.
    std::map<std::string, std::shared_ptr<Engine::Tile>> typeTiles;
    std::map<std::string, TileLook> roomTiles;
    assets->m_tiles.resize(typeNames.size());
    for (size_t index = 0; index < typeNames.size(); ++index)
    {
        // This reference is held across the waits below, which works because m_tiles got its full
        // size beforehand and does not grow in the loop.
        TileLook& tile = assets->m_tiles[index];
        if (!typeNames[index].empty())
        {
            if (typeTiles.find(typeNames[index]) == typeTiles.end())
            {
                typeTiles.emplace(typeNames[index], co_await LoadTile(look, typeNames[index], wanted));
            }
            tile.typeTile = typeTiles[typeNames[index]];
        }
        if (const std::string& name = roomLooks[index]; !name.empty())
        {
            if (roomTiles.find(name) == roomTiles.end())
            {
                const Look roomLook = co_await LoadLook(name, wanted);
                TileLook loaded;
                loaded.roomTile = co_await LoadTile(roomLook, std::string(TILE_KEY), wanted);
                loaded.visitedTile = co_await LoadTile(roomLook, std::string(VISITED_TILE_KEY), wanted);
                loaded.timeline = co_await LoadTimeline(roomLook, std::string(ENTRY_TIMELINE_KEY), wanted);
                loaded.effect = co_await LoadEffect(roomLook, std::string(ENTRY_EFFECT_KEY), wanted);
                roomTiles.emplace(name, loaded);
            }
            // Copied field by field on purpose: the cached entry has no typeTile, so assigning it
            // whole would wipe the one set above, which RoomLayerTile falls back on.
            const TileLook& room = roomTiles[name];
            tile.roomTile = room.roomTile;
            tile.visitedTile = room.visitedTile;
            tile.timeline = room.timeline;
            tile.effect = room.effect;
        }
    }
    // The owner may have gone during the last load, after the last check. The finished assets are
    // then dropped and the caller sees a cancellation.
    StopUnlessWanted(wanted);
    co_return assets;
}

} // namespace Scripts
