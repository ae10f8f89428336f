// The dungeon stage's tools for designers: a generated map to look at, every tile or only the seen ones, and a
// picture of one layer's bits. None of it is on a player's road.

#include <filesystem>

#include "ClientLib/Dungeons/DebugDungeonSession.h"
#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Time/DateTime.h"
#include "Engine/Render/Renderer.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts
{

namespace
{
using Core::Systems::GameSystems;

/// The party a generated map is walked with.
constexpr std::string_view DEBUG_LOADOUT = "randomLoadout";
constexpr std::int32_t DEBUG_MAP_LEVEL = 10;
constexpr std::uint32_t RED = 0xFF0000FFU;
} // namespace

// Asks the game data for the dungeon definitions and keeps their names, in the order the data
// gives them. Without game data the list is empty, just as it is for data that holds no dungeons.
std::vector<std::string> DungeonStage::GetDungeonNamesFromData()
{
    std::vector<std::string> names;
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    if (gameData == nullptr)
    {
        return names;
    }
    std::vector<Core::Data::DefinitionPtr<Core::Data::DungeonDefinition>> dungeons;
    gameData->GetAllOfType(dungeons);
    for (const auto& dungeon : dungeons)
    {
        names.push_back(dungeon->name.str());
    }
    return names;
}

// Builds a map from m_dungeonName and m_debugRandomSeed, makes a party for it and hands both to
// Setup as a session. False means that the reason was logged and Setup was not called.
bool DungeonStage::DebugGenerateDungeonFromParameters()
{
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    const auto utility = GameSystems::Get<Quarrin::UtilityFunctions>();
    const std::shared_ptr<Core::Systems::GameSystems> systems = GameSystems::StaticInstance();
    const auto definition =
        gameData != nullptr ? gameData->GetData<Core::Data::DungeonDefinition>(m_dungeonName, false) : nullptr;
    const auto loadout =
        gameData != nullptr ? gameData->GetData<Core::Data::EntityLoadoutDefinition>(DEBUG_LOADOUT, false) : nullptr;
    // All four are needed further down and are checked before the stage changes. The message names
    // the dungeon whichever of them is missing, be it the loadout or a service.
    if (definition == nullptr || loadout == nullptr || utility == nullptr || systems == nullptr)
    {
        Core::Debug::LogError("No dungeon can be generated from " + m_dungeonName);
        return false;
    }
    // A seed of 0 counts as none set, and the clock's ticks are taken instead; a seed such as 42
    // is passed on as it is.
    const std::int64_t seed =
        m_debugRandomSeed != 0
            ? m_debugRandomSeed
            : Core::DateTime::FromUnixMilliseconds(GameLoader::Environment().clock->UtcNowMilliseconds()).ticks;
    // The map's context is a child of this one, which does not outlive the stage's next generation.
    m_debugContext = std::make_shared<Core::ContextContainer>();
    auto map = std::make_shared<Core::ProceduralDungeonMap>();
    try
    {
        map->Generate(*definition, seed, std::make_shared<Core::BoostMap>(), *m_debugContext, *systems,
                      DEBUG_MAP_LEVEL);
    }
    catch (const std::exception& failure)
    {
        // The seed belongs in the message because it may have come from the clock: set as
        // m_debugRandomSeed, it repeats the same attempt.
        Core::Debug::LogError(Core::Format("The dungeon {0} could not be generated with the seed {1}: {2}",
                                           m_dungeonName, seed, failure.what()));
        return false;
    }

    Core::EntityPtr party = utility->CreateFromLoadout(*loadout, 1, *systems, m_debugContext.get(), nullptr);
    auto partyVariable = std::make_shared<Core::PartyVariable>();
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>())
    {
        // This pointer shares ownership of the whole SessionData but points at its playerLoadout,
        // so the party written below becomes the session's own. Without session data the party
        // goes into a variable made just for this walk.
        partyVariable = std::shared_ptr<Core::PartyVariable>(data, &data->playerLoadout);
    }
    // Filled before the session is made, so that Setup does not meet a variable without its party.
    partyVariable->SetValue(party);
    Setup(std::make_shared<Quarrin::DebugDungeonSession>(map, *systems, partyVariable));
    // The walk before has given way to this one, and its party with it.
    m_debugParty.Reset(std::move(party));
    return true;
}

void DungeonStage::ShowAllTiles()
{
    if (m_dungeonInstance == nullptr || m_assets == nullptr)
    {
        return;
    }
    const auto links = m_dungeonInstance->pathMap();
    for (std::int32_t index = 0; index < m_tileStates.size(); ++index)
    {
        ShowTile(index, true);
        // The link list may be shorter than the grid; tiles past its end keep what the path layer
        // shows. The event below is raised for them too, and also when there is no path layer.
        if (m_pathTilemapSet != nullptr && index < static_cast<std::int32_t>(links.size()))
        {
            m_pathTilemapSet->Set(index, m_assets->pathRules.GetTile(links[index]));
        }
        onShowPathTile().Invoke(ShownPathTile{index, m_tileStates.Coordinate(index)});
    }
    ApplyRoomAndPath();
}

void DungeonStage::ShowOnlyVisitedTiles()
{
    if (m_dungeonInstance == nullptr || m_assets == nullptr)
    {
        return;
    }
    // In index order, as the walk's own reveals go: a later unseen tile empties what an earlier visited one showed.
    for (std::int32_t index = 0; index < m_tileStates.size(); ++index)
    {
        if (IsVisited(index))
        {
            ShowTilesAround(index, 1);
            continue;
        }
        for (TilemapSet* set : {m_roomTilemapSet, m_pathTilemapSet})
        {
            if (set != nullptr)
            {
                set->Set(index, nullptr);
            }
        }
    }
    ApplyRoomAndPath();
}

std::string DungeonStage::DebugMap(std::string layerName)
{
    if (m_tileStates.empty())
    {
        return {};
    }
    // Custom states come first, so a custom mask wins over a built-in state of the same name. A
    // name known to neither leaves the mask 0, which matches no tile, and the picture is still
    // written, without a red pixel.
    std::int32_t mask = GetCustomTileStateMask(layerName);
    if (mask == 0)
    {
        const std::optional<TileState> state = ParseTileState(layerName);
        mask = state.has_value() ? Bits(*state) : 0;
    }
    const std::int32_t width = m_tileStates.width();
    const std::int32_t height = m_tileStates.height();
    // Rows of a picture run from the top; the map's y grows upward.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0U);
    for (std::int32_t index = 0; index < m_tileStates.size(); ++index)
    {
        if ((m_tileStates.Get(index) & mask) != 0)
        {
            // On a map 4 wide and 3 high, index 1 is x 1, y 0: the row is 3 - 1 - 0 = 2 and the
            // pixel 2 * 4 + 1 = 9, in the bottom row.
            const std::int32_t row = height - 1 - index / width;
            pixels[static_cast<size_t>(row * width + index % width)] = RED;
        }
    }
    const std::filesystem::path folder = GameLoader::Environment().dataFolder / "Temp";
    const std::int64_t ticks =
        Core::DateTime::FromUnixMilliseconds(GameLoader::Environment().clock->UtcNowMilliseconds()).ticks;
    const std::filesystem::path file = folder / (std::to_string(ticks) + "_output.png");
    try
    {
        std::filesystem::create_directories(folder);
        Engine::Renderer::WritePng(file.string(), {width, height}, std::move(pixels));
    }
    catch (const std::exception& failure)
    {
        Core::Debug::LogError("The map of " + layerName + " could not be written: " + failure.what());
        // An empty path stands for a failed write as well as for a stage without tiles; only the
        // failed write is logged.
        return {};
    }
    return file.string();
}

} // namespace Scripts
