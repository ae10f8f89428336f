/*
 * Binds the stage to one dungeon walk at a time, draws its map, and forgets the walk again.
 * `Setup` resets, then runs a routine that loads the look, binds the reveal, builds the tile
 * layers and completes the token its caller waits on. Tile bits, geometry, reveal and camera share
 * the current tile and the walk's map, so the map is bound before anything is shown, and the
 * layers are applied after the tiles are set. Replayed moves go through the same state without
 * animation. Reset and pop both end in `ResetState`, which stops the routines before it drops the
 * data they use.
 */
#include "Scripts/Stages/Dungeon/DungeonStage.h"

#include <algorithm>
#include <cmath>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Dungeons/CombatOutcome.h"
#include "Scripts/Screens/Expedition/DungeonExits.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonCameraFocus.h"
#include "Scripts/Stages/Dungeon/DungeonCombatReturn.h"
#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts
{

// Animations call `ZoomCameraTowardsPlayer` by the string given here, so that string has to stay
// as it is even if the method is renamed.
QUARRIN_DEFINE_COMPONENT(
    DungeonStage, "Scripts.DungeonStage", Stage,
    QUARRIN_FIELDS(Field<&DungeonStage::m_player>("m_player", 0),
                   Field<&DungeonStage::m_showAllRoomsAndTilesByDefault>("m_showAllRoomsAndTilesByDefault", 0),
                   Field<&DungeonStage::alphaMaskTime>("alphaMaskTime", 0),
                   Field<&DungeonStage::m_alphaMaskEnabled>("m_alphaMaskEnabled", 0),
                   Field<&DungeonStage::m_alphaMaskDisabled>("m_alphaMaskDisabled", 0),
                   Field<&DungeonStage::m_fogController>("m_fogController", 0),
                   Field<&DungeonStage::m_baseTilemapLayerName>("m_baseTilemapLayerName", 0),
                   Field<&DungeonStage::m_roomTilemapLayerName>("m_roomTilemapLayerName", 0),
                   Field<&DungeonStage::m_pathTilemapLayerName>("m_pathTilemapLayerName", 0),
                   Field<&DungeonStage::m_tapArea>("m_tapArea", 0),
                   Field<&DungeonStage::m_timelinePlayer>("m_timelinePlayer", 0),
                   Field<&DungeonStage::m_currentDungeonTile>("m_currentDungeonTile", 0),
                   Field<&DungeonStage::m_roomEncountered>("m_roomEncountered", 0),
                   Field<&DungeonStage::m_dungeonName>("m_dungeonName", 0),
                   Field<&DungeonStage::m_debugRandomSeed>("m_debugRandomSeed", 0)),
    QUARRIN_OPERATIONS(Operation<&DungeonStage::ZoomCameraTowardsPlayer>("ZoomCameraTowardsPlayer"),
                       Operation<&DungeonStage::GenerateTileMapSetsFromChildren>("GenerateTileMapSetsFromChildren"),
                       Operation<&DungeonStage::OnScenePreSave>("OnScenePreSave"),
                       Operation<&DungeonStage::Test>("Test")))

using Core::Systems::GameSystems;

// Looks the definition up by the name the dungeon carries. Null when there is no game data, just
// as when the lookup finds nothing, so callers have one case to test.
std::shared_ptr<const Core::Data::DungeonDefinition> DungeonStage::DefinitionOf(const Core::IDungeon& dungeon)
{
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    return gameData != nullptr ? gameData->GetData<Core::Data::DungeonDefinition>(dungeon.dungeonDefinitionName())
                               : nullptr;
}

// The playback only stores the reference here. Members declared after it, such as the geometry and
// the reveal, do not exist yet, so its constructor must not call into the stage.
DungeonStage::DungeonStage() : m_roomPlayback(*this) {}

DungeonStage::~DungeonStage() = default;

bool DungeonStage::enableInput()
{
    return m_tapGate.TakesInput(m_roomPlayback.executingRoom);
}

void DungeonStage::Initialize()
{
    Stage::Initialize();
    // The sets must exist before they are looked up: the three pointers below refer to entries of
    // `m_tilemapLayers` and have to be fetched again whenever that vector is rebuilt.
    GenerateTileMapSetsFromChildren();
    m_baseTilemapSet = GetTilemapSet(m_baseTilemapLayerName);
    m_roomTilemapSet = GetTilemapSet(m_roomTilemapLayerName);
    m_pathTilemapSet = GetTilemapSet(m_pathTilemapLayerName);
    // Of the three layers only this one is reported when absent. The set-up and apply steps below
    // skip a layer that is null.
    if (m_roomTilemapSet == nullptr)
    {
        Core::Debug::LogError("The dungeon stage has no tile map named " + m_roomTilemapLayerName);
    }
}

void DungeonStage::GenerateTileMapSetsFromChildren()
{
    // Every tile map under the stage is one set, known by its object's name.
    m_tilemapLayers.clear();
    std::vector<Engine::TileMap*> maps;
    Object().GetComponentsInChildren<Engine::TileMap>(maps, true);
    for (Engine::TileMap* map : maps)
    {
        m_tilemapLayers.emplace_back(map->Object().Name(), map->HandleAs<Engine::TileMap>());
    }
}

void DungeonStage::OnScenePreSave()
{
    std::vector<Engine::TileMap*> maps;
    Object().GetComponentsInChildren<Engine::TileMap>(maps, true);
    const auto count = static_cast<int>(maps.size());
    for (int i = 0; i < count; ++i)
    {
        // Counts up to just below zero: with three maps the orders are -3, -2 and -1, so the last
        // one found is drawn over the others.
        maps[static_cast<size_t>(i)]->orderInLayer = i - count;
    }
}

void DungeonStage::Test()
{
    if (Engine::TimelinePlayer* player = m_timelinePlayer.Get())
    {
        player->Play();
    }
}

TilemapSet* DungeonStage::GetTilemapSet(std::string_view id)
{
    return FindTilemapSet(m_tilemapLayers, id);
}

void DungeonStage::OnStagePushed()
{
    Stage::OnStagePushed();
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>())
    {
        // An outcome published before this push would otherwise be missed, so the value already
        // present is handled before the listener is registered.
        if (data->quarrinCombatSim.Value() != nullptr)
        {
            HandleNewSimulation(data->quarrinCombatSim.Value());
        }
        data->quarrinCombatSim.Register(m_simulationListener);
    }
    safeCheckpoint().Invoke();
}

void DungeonStage::HandleNewSimulation(const std::shared_ptr<Core::Object>& simulation)
{
    // The binding carries a plain object. A cleared value, or one that is not a combat outcome,
    // casts to null and is ignored, so only a finished fight starts the way back.
    auto outcome = std::dynamic_pointer_cast<Dungeons::CombatOutcome>(simulation);
    if (outcome == nullptr || GameLoader::isBootingAsDebug())
    {
        return;
    }
    // On the scheduler, not on the stage: after a defeat the routine pops the stage it would otherwise run on.
    EngineLib::BehaviourExtensions::StartCoroutineEx(*this, DungeonCombatReturn::CombatSimulationEndedRoutine(outcome));
}

void DungeonStage::OnStagePopped()
{
    // The pool holds handles, so an effect may already be gone or on its way out; only one still
    // alive is destroyed. `ResetStage` leaves the pool alone, which lets the effects be shown
    // again in the next walk until the stage is popped.
    for (const auto& [name, effect] : m_pooledOnEnterTileTemplates)
    {
        if (Engine::SceneObject* made = effect.Get(); made != nullptr && !made->IsDestroying())
        {
            Manager().Destroy(*made);
        }
    }
    m_pooledOnEnterTileTemplates.clear();
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>())
    {
        data->quarrinCombatSim.Unregister(m_simulationListener);
    }
    if (const auto transitions = GameSystems::Get<ITransitionManager>())
    {
        // Counterpart of the load in `SetupRoutine`. It happens on a pop and not on a reset.
        transitions->UnloadScreenTransitionObjects();
    }
    // Runs before the base class's pop, while the tile maps and routines are still there to be
    // cleared and stopped.
    ResetState();
    Stage::OnStagePopped();
}

void DungeonStage::ResetStage()
{
    ResetState();
    Stage::ResetStage();
}

// Returns the stage to having no walk. `Setup` calls it before every walk, as do the reset and the
// pop, so it must also work when nothing was set up: each pointer is tested, and clearing twice
// does no harm.
void DungeonStage::ResetState()
{
    // A walk that has ended leaves nothing behind: no step, no room, no reveal still to come.
    m_roomPlayback.Reset();
    if (m_playback != nullptr)
    {
        m_playback->Cancel();
        m_playback = nullptr;
    }
    StopRoutine(m_setupRoutine);
    m_setupRoutine = {};
    StopRoutine(m_maskRoutine);
    m_maskRoutine = {};
    // Replacing the object lets go of the one handed to the ended walk's loads, which marks them
    // as no longer wanted; the next set-up passes the new one.
    m_assetsWanted = std::make_shared<bool>(true);
    SetCurrentTile(-1);
    // The shared session is cleared only while it is still this stage's own. If another walk has
    // been published meanwhile, that one stays.
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>();
        data != nullptr && m_dungeonSession != nullptr && data->currentDungeonSession.Value() == m_dungeonSession)
    {
        data->currentDungeonSession.SetValue(nullptr);
    }
    m_dungeonSession = nullptr;
    // This raw pointer leads into the session, so the two are dropped together.
    m_dungeonInstance = nullptr;
    m_assets = nullptr;
    m_reveal.Clear();
    m_tileStates.Clear();
    m_geometry.Clear();
    m_auxiliarMovementCoords.clear();
    m_tapGate.Clear();
    m_isMoving = false;
    m_stepTo = -1;
    for (TilemapSet& set : m_tilemapLayers)
    {
        set.Clear();
        set.Apply();
        if (Engine::TileMap* map = set.map())
        {
            map->ClearAllTiles();
        }
    }
}

// The single place where the current tile changes, which keeps the shared variable equal to the
// member. Listeners to that variable see -1 when no walk is shown.
void DungeonStage::SetCurrentTile(std::int32_t index)
{
    m_currentTile = index;
    if (m_currentDungeonTile)
    {
        m_currentDungeonTile->SetValue(index);
    }
}

Core::AwaitToken<bool> DungeonStage::Setup(std::shared_ptr<Quarrin::QuarrinDungeonSession> session)
{
    Core::AwaitToken<bool> loading;
    // The old walk goes even when the new session turns out to be null, so a refused set-up leaves
    // an empty stage and not the previous map.
    ResetState();
    if (session == nullptr)
    {
        Core::Debug::LogError("The dungeon stage was set up without a walk");
        loading.SetResult(false);
        return loading;
    }
    // The routine and the caller hold the same token. A second `Setup` stops this routine through
    // the reset above.
    m_setupRoutine = StartRoutine(SetupRoutine(std::move(session), loading));
    return loading;
}

Quarrin::RoomPlayback& DungeonStage::Playback()
{
    if (m_playback == nullptr)
    {
        // Outside a walk the playback refuses every step, so a late caller is told rather than left waiting.
        m_playback = std::make_unique<Quarrin::RoomPlayback>(nullptr);
        m_playback->Cancel();
    }
    return *m_playback;
}

Engine::Routine DungeonStage::SetupRoutine(std::shared_ptr<Quarrin::QuarrinDungeonSession> session,
                                           Core::AwaitToken<bool> loading)
{
    // Whatever happens below, the token completes: a cover or a flow waiting for it always goes on.
    struct Complete
    {
        Core::AwaitToken<bool> token;
        ~Complete()
        {
            if (!token.IsComplete())
            {
                token.SetResult(false);
            }
        }
    } complete{loading};

    // The session is stored first because the map pointer taken below lives only as long as the
    // session does.
    m_dungeonSession = session;
    m_playback = std::make_unique<Quarrin::RoomPlayback>(session);
    m_dungeonInstance = &session->dungeonInstance();
    const auto definition = DefinitionOf(*m_dungeonInstance);
    if (definition == nullptr)
    {
        Core::Debug::LogError("The dungeon " + m_dungeonInstance->dungeonDefinitionName() + " has no definition");
        co_return;
    }
    // A missing radius is reported but does not end the set-up; the same fallback of 1 is applied
    // where the reveal is bound.
    if (!definition->visibleRadius.has_value())
    {
        Core::Debug::LogError("The dungeon " + definition->name.str() + " has no visible radius; 1 is used");
    }
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>())
    {
        data->currentDungeonSession.SetValue(session);
    }

    Core::Task<std::shared_ptr<DungeonTileAssets>> load =
        DungeonTileAssets::Load(*m_dungeonInstance, definition->aesthetic.str(), m_assetsWanted);
    co_yield EngineLib::Coroutines::Await(load);
    m_assets = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    // A canceled load belongs to a walk nobody wants any more, so it ends without an error in the
    // log. The token still completes with false.
    if (load.IsCanceled())
    {
        co_return;
    }
    if (m_assets == nullptr)
    {
        Core::Debug::LogError("The look of the dungeon " + definition->name.str() + " could not be loaded");
        co_return;
    }
    if (const auto transitions = GameSystems::Get<ITransitionManager>();
        transitions != nullptr && m_assets->transitions.has_value())
    {
        transitions->LoadScreenTransitionObjects(*m_assets->transitions);
    }
    if (FogController* fog = m_fogController.Get(); fog != nullptr && m_assets->fogMaterial != nullptr)
    {
        fog->SetMaterial(m_assets->fogMaterial);
    }
    // Has to come before `BuildMap`, which asks the reveal for the visible radius and draws the
    // entrance through it.
    m_reveal.Bind({.map = m_dungeonInstance,
                   .assets = m_assets,
                   .pathDisplay = ParsePathDisplayOptions(definition->pathDisplayOptions.str()),
                   .visibleRadius = definition->visibleRadius.value_or(1),
                   .roomLayer = m_roomTilemapSet,
                   .pathLayer = m_pathTilemapSet,
                   .fog = m_fogController,
                   .worldOf = [this](std::int32_t index) { return GetWorldPositionOfTile(index); }});
    if (!BuildMap())
    {
        co_return;
    }
    // The session hears of the entry only once the map has been built, so a dungeon that cannot be
    // shown is never entered.
    m_dungeonSession->OnEnterDungeon();
    ApplyRoomAndPath();
    if (m_baseTilemapSet != nullptr)
    {
        m_baseTilemapSet->Apply();
    }
    // The bounds come from the tile states and the current tile, both filled by `BuildMap`.
    ComputeCameraBounds();
    UpdateTileStates(false);
    m_dungeonSetupComplete = true;
    // A time of zero puts the camera on the marker at once, before the token lets the waiting
    // cover go.
    FocusCameraOnPlayer(0.0F);
    loading.SetResult(true);
    // The dungeon's music is named by its look; a look without one leaves the music the stage change started.
    if (auto audio = GameSystems::Get<EngineLib::IAudioManager>())
    {
        audio->HandleDungeonLoaded(m_assets->look);
    }
}

// Sizes the layers, places the marker on the entrance and shows what is seen from there. False
// when the map yields no start tile, which ends the set-up with a failed token.
bool DungeonStage::BuildMap()
{
    const Core::DungeonMap& map = *m_dungeonInstance;
    const std::int32_t width = map.width();
    const std::int32_t height = map.height();
    // Positions and layer offsets below come from the geometry, so it is bound before any of them
    // is read.
    m_geometry.Bind(map);
    if (FogController* fog = m_fogController.Get())
    {
        // The fog reaches past the map on all sides. A 20 by 12 map with radius 1 has a margin of
        // 5, so the fog measures 25 by 17 and is placed at (-12.5, -8.5), which centres it on the
        // stage.
        const float margin = static_cast<float>(m_reveal.visibleRadius()) + 4.0F;
        const glm::vec3 size =
            glm::vec3(static_cast<float>(width), static_cast<float>(height), 0.0F) + glm::vec3(margin);
        fog->Generate(size);
        fog->Object().GetTransform().SetLocalPosition({-size.x / 2.0F, -size.y / 2.0F, -1.0F});
    }
    if (m_baseTilemapSet != nullptr)
    {
        // The rock covers three times the map in each direction, with the offset scaled alike: a
        // 20 by 12 map lies on 60 by 36 cells, so rock still shows beyond its edges.
        m_baseTilemapSet->Setup(3 * width, 3 * height, 3.0F * m_geometry.offset());
        m_baseTilemapSet->FloodFill(m_assets->baseTile);
    }
    for (TilemapSet* set : {m_roomTilemapSet, m_pathTilemapSet})
    {
        if (set != nullptr)
        {
            set->Setup(width, height, m_geometry.offset());
        }
    }
    SizeTapArea();

    const std::int32_t start = m_tileStates.Build(map);
    if (start < 0)
    {
        return false;
    }
    // Set before the first `ShowPath`, which passes the current tile on to the reveal.
    SetCurrentTile(start);
    if (Engine::SceneObject* marker = m_player.Get())
    {
        marker->GetTransform().SetLocalPosition(GetLocalPositionOfTile(start));
    }
    ShowPath(start, start);
    ShowTile(start, true);
    m_tileStates.Add(start, TileState::Traversable);
    ShowTilesAround(start, m_reveal.visibleRadius() + 1);
    m_reveal.RevealFog(start);
    if (m_showAllRoomsAndTilesByDefault)
    {
        // Drawn without the `Visible` bit, so the tiles appear on screen but do not count as seen.
        for (std::int32_t index = 0; index < m_tileStates.size(); ++index)
        {
            ShowPath(start, index);
            ShowTile(index, false);
        }
    }

    // The decoration layers draw from the map's own seed, so a dungeon always looks the same.
    auto random = std::make_shared<Core::CoreRandom>(map.randomSeed());
    const DungeonTilingController& tiling = m_assets->tiling;
    for (const auto& layer : tiling.LayerGenerators())
    {
        if (!layer.enabled || layer.pattern == nullptr)
        {
            continue;
        }
        // All layers draw from one generator in turn, so their order matters: enabling, disabling
        // or moving a layer can change what those after it produce.
        if (auto* controlled = dynamic_cast<IRandomControl*>(layer.pattern.get()))
        {
            controlled->SetRandom(random);
        }
        // Runs after the entrance's bits are set, since the patterns work on the same bits. A
        // layer is kept off tiles holding any bit of `blockedBy` or of its named custom state.
        layer.pattern->Build(m_tileStates.bits(), width, height, tiling.GetCustomTileStateMask(layer.tileStateName),
                             Bits(layer.blockedBy) | tiling.GetCustomTileStateMask(layer.customTileStateName));
    }
    for (const auto& rule : tiling.TilingRulesArray())
    {
        if (TilemapSet* set = GetTilemapSet(rule.tileMapId))
        {
            set->Setup(width, height, m_geometry.offset());
        }
    }
    // The camera starts, and goes back when reset, over the entrance.
    if (const Engine::Camera* camera = mainCamera())
    {
        const glm::vec3 entrance = GetWorldPositionOfTile(start);
        // Only x and y follow the entrance; the camera keeps its own depth.
        SetInitialCameraPosition({entrance.x, entrance.y, camera->Object().GetTransform().WorldPosition().z});
        ResetCameraState();
    }
    return true;
}

void DungeonStage::SizeTapArea()
{
    Engine::BoxCollider2D* area = m_tapArea.Get();
    if (area == nullptr || m_dungeonInstance == nullptr)
    {
        return;
    }
    // One unit per tile, centred on the area's object, so a 20 by 12 map gets a box of 20 by 12.
    area->size = {static_cast<float>(m_dungeonInstance->width()), static_cast<float>(m_dungeonInstance->height())};
    area->offset = {0.0F, 0.0F};
}

glm::vec3 DungeonStage::GetPlayerPosition() const
{
    const Engine::SceneObject* marker = m_player.Get();
    // Without a marker this is the world's origin, which is then also where `FocusCameraOnPlayer`
    // points the camera.
    return marker != nullptr ? marker->GetTransform().WorldPosition() : glm::vec3(0.0F);
}

glm::vec3 DungeonStage::GetWorldPositionOfTile(std::int32_t index) const
{
    // The fourth component is 1 so that the stage's translation counts as well as its rotation and
    // scale.
    return glm::vec3(Object().GetTransform().WorldMatrix() * glm::vec4(GetLocalPositionOfTile(index), 1.0F));
}

std::int32_t DungeonStage::TileAtWorld(const glm::vec3& world) const
{
    // The inverse of `GetWorldPositionOfTile`: the point is brought into the stage's own space
    // before the geometry picks the cell, so a moved or scaled stage still hits the right tile.
    return m_geometry.TileAt(glm::vec3(glm::inverse(Object().GetTransform().WorldMatrix()) * glm::vec4(world, 1.0F)));
}

std::int32_t DungeonStage::GetCustomTileStateMask(std::string_view name) const
{
    // No assets means no custom states, and a mask of 0 has no bit to match.
    return m_assets != nullptr ? m_assets->tiling.GetCustomTileStateMask(name) : 0;
}

void DungeonStage::ApplyRoomAndPath()
{
    for (TilemapSet* set : {m_pathTilemapSet, m_roomTilemapSet})
    {
        if (set != nullptr)
        {
            set->Apply();
        }
    }
}

DungeonCameraFocus DungeonStage::Camera() const
{
    // Made anew for each call, so it works with the camera and controller of the moment and
    // nothing needs updating when they change.
    return {mainCamera(), m_cameraController.Get()};
}

void DungeonStage::FocusCameraOnPlayer(float time)
{
    Camera().Focus(GetPlayerPosition(), time);
}

void DungeonStage::ZoomCameraTowardsPlayer(float t)
{
    Camera().Zoom(t);
}

void DungeonStage::ComputeCameraBounds()
{
    if (m_dungeonInstance == nullptr)
    {
        return;
    }
    Camera().Bound(
        m_tileStates, m_currentTile, [this](std::int32_t index) { return GetWorldPositionOfTile(index); },
        glm::vec2(initialCameraFrustrumSize()));
}

Core::Task<bool> DungeonStage::SimulateMove(std::int32_t tile)
{
    co_return MoveDuringReplay(tile);
}

bool DungeonStage::MoveDuringReplay(std::int32_t index)
{
    // The `Path` bit is tested before anything changes, so a refused tile leaves the current tile,
    // the marker and the fog as they were.
    if (!m_tileStates.Is(index, TileState::Path))
    {
        Core::Debug::LogError(Core::Format("Attempting to move to index {0} which is not traversable", index));
        return false;
    }
    // Comes before `SeeFrom`, which therefore gets the replayed tile both as the viewpoint and as
    // the player's tile.
    SetCurrentTile(index);
    m_tileStates.Add(index, TileState::Visited);
    m_reveal.SeeFrom(index, m_currentTile);
    m_reveal.RevealFog(index);
    // The party goes along with the replay, so that while its rooms are run again it is never seen back on the
    // entrance of a walk that has moved on.
    if (Engine::SceneObject* marker = m_player.Get())
    {
        marker->GetTransform().SetLocalPosition(GetLocalPositionOfTile(index));
    }
    FocusCameraOnPlayer(0.0F);
    return true;
}

Engine::Routine DungeonStage::ForceUpdateState()
{
    // The current tile is -1 outside a walk and has no position, so the marker then stays where it
    // is.
    if (Engine::SceneObject* marker = m_player.Get(); marker != nullptr && m_currentTile >= 0)
    {
        marker->GetTransform().SetLocalPosition(GetLocalPositionOfTile(m_currentTile));
    }
    ApplyRoomAndPath();
    UpdateTileStates(false);
    co_yield Engine::Waits::NextFrame{};
}

bool DungeonStage::ForegroundInFront(std::int32_t index)
{
    const TilemapSet* foreground = GetTilemapSet(FOREGROUND_MASK_LAYER);
    if (foreground == nullptr || m_dungeonInstance == nullptr)
    {
        return false;
    }
    // The row below stands in front of the marker: straight below, then below to the right and to the left.
    const std::int32_t width = std::max(1, m_dungeonInstance->width());
    for (const std::int32_t below : {index - width, index - width + 1, index - width - 1})
    {
        if (below >= 0 && foreground->IsTilePopulated({below % width, below / width}))
        {
            return true;
        }
    }
    return false;
}

Engine::Routine DungeonStage::TweenPlayerMask(bool maskEnabled)
{
    Engine::SceneObject* marker = m_player.Get();
    Engine::SpriteMask* mask = marker != nullptr ? marker->GetComponent<Engine::SpriteMask>() : nullptr;
    if (mask == nullptr)
    {
        co_return;
    }
    const Engine::Handle<Engine::SpriteMask> handle = mask->HandleAs<Engine::SpriteMask>();
    // Starts from the cutoff of the moment, so a fade begun while another was under way goes on
    // without a jump.
    const float from = mask->alphaCutoff;
    const float to = maskEnabled ? m_alphaMaskEnabled : m_alphaMaskDisabled;
    // With the defaults a fade from 1 to 0.01 stands at 0.505 after 0.25 of its 0.5 seconds. A
    // time of zero skips the loop, which also avoids the division, and the target is set directly.
    for (float elapsed = 0.0F; elapsed < alphaMaskTime; elapsed += Manager().Clock().deltaTime)
    {
        handle->alphaCutoff = std::lerp(from, to, elapsed / alphaMaskTime);
        co_yield Engine::Waits::NextFrame{};
        // The marker may have been destroyed during the frame just waited for, so the handle is
        // tested before the mask is written again.
        if (handle.Get() == nullptr)
        {
            co_return;
        }
    }
    // The loop ends short of the target, since `elapsed` is below the full time in its last pass;
    // this sets the exact value.
    handle->alphaCutoff = to;
}

} // namespace Scripts
