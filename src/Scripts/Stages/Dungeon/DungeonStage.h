#pragma once
/// The dungeon walk on screen: the map as stacked tile maps (the rock below,
/// the walkways, the room markers, and the layers the tiling rules draw), the
/// fog over what has not been seen, the player's marker and the tap that walks
/// it. One stage, made once, shows every walk: `Setup` binds it to a walk and
/// a reset (or a pop) forgets the walk, its pending walk steps and the room
/// that may still be running.
///
/// Its work is split among collaborators: `DungeonTileStates` (the bits of
/// every tile), `DungeonTileGeometry` (where each tile lies and what the map
/// says of it), `DungeonPathSearch` (the way a tap walks), `DungeonTileAssets`
/// (what the map shows, loaded at set-up), `DungeonTileReveal` (what the walk
/// has seen, drawn, and the fog lifted), `DungeonTapGate` (when the walk
/// listens, and the tutorial's guided tiles), `DungeonCameraFocus` (the camera
/// following the marker within the shown map) and `DungeonRoomPlayback` (the
/// rooms entered, one at a time). The walk is presentation only: the rules
/// hear of a move through the walk's `OnEnterTile` for the tile where a walk
/// ends, never for the tiles passed on the way.
///
/// Tile indices are x + y × width with y growing upward.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ClientLib/Dungeons/RoomPlayback.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "Engine/Animation/Timeline.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Stages/Dungeon/DungeonCameraFocus.h"
#include "Scripts/Stages/Dungeon/DungeonRoomPlayback.h"
#include "Scripts/Stages/Dungeon/DungeonTapGate.h"
#include "Scripts/Stages/Dungeon/DungeonTileAssets.h"
#include "Scripts/Stages/Dungeon/DungeonTileGeometry.h"
#include "Scripts/Stages/Dungeon/DungeonTileReveal.h"
#include "Scripts/Stages/Dungeon/DungeonTileStates.h"
#include "Scripts/Stages/Dungeon/DungeonTiling.h"
#include "Scripts/Stages/Dungeon/FogController.h"
#include "Scripts/Stages/Stage.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Entities/OwnedTree.h"

namespace Core::Data
{
struct DungeonDefinition;
}

namespace Scripts
{

class DungeonStage : public Stage, public Dungeons::IDungeonStage
{
    QUARRIN_COMPONENT(DungeonStage)

public:
    static constexpr const char* STAGE_NAME = "DungeonStage";
    static_assert(Dungeons::IDungeonStage::STAGE_NAME == std::string_view(STAGE_NAME));
    /// The tile map whose cells hide the marker's feet (a ledge in front of it), when the stage has one.
    static constexpr std::string_view FOREGROUND_MASK_LAYER = "ForegroundMask";
    /// Seconds of one step of the walk, and of the camera following the marker.
    static constexpr float STEP_SECONDS = 0.2F;
    static constexpr float FOLLOW_SECONDS = 0.3F;
    // The keys of the looks the stage reads, and its tile state bits by name.
    static constexpr std::string_view BASE_TILE_KEY = DungeonTileAssets::BASE_TILE_KEY;
    static constexpr std::string_view PATH_TILE_RULE_SET = DungeonTileAssets::PATH_TILE_RULE_SET;
    static constexpr std::string_view TILE_KEY = DungeonTileAssets::TILE_KEY;
    static constexpr std::string_view VISITED_TILE_KEY = DungeonTileAssets::VISITED_TILE_KEY;
    static constexpr std::int32_t VISITED_MASK = Bits(TileState::Visited);
    static constexpr std::int32_t TRAVERSABLE_MASK = Bits(TileState::Traversable);
    static constexpr std::int32_t PATH_BORDER_MASK = Bits(TileState::PathBorder);
    static constexpr std::int32_t PATH_MASK = Bits(TileState::Path);
    static constexpr std::int32_t NON_PATH_MASK = Bits(TileState::NonPath);
    static constexpr std::int32_t VISIBLE_MASK = Bits(TileState::Visible);
    static constexpr std::int32_t CUSTOM_MASK = Bits(TileState::Custom);

    Engine::Handle<Engine::SceneObject> m_player;
    bool m_showAllRoomsAndTilesByDefault = false;
    float alphaMaskTime = 0.5F;
    float m_alphaMaskEnabled = 0.01F;
    float m_alphaMaskDisabled = 1.0F;
    Engine::Handle<FogController> m_fogController;
    std::string m_baseTilemapLayerName = "Base";
    std::string m_roomTilemapLayerName = "Room";
    std::string m_pathTilemapLayerName = "Path";
    /// The area a tap on the map hits; sized to the map at set-up.
    Engine::Handle<Engine::BoxCollider2D> m_tapArea;
    Engine::Handle<Engine::TimelinePlayer> m_timelinePlayer;
    Engine::Shared<EngineLib::IntScriptableVariable> m_currentDungeonTile;
    Engine::Shared<EngineLib::ObjectScriptableVariable> m_roomEncountered;
    /// The dungeon definition and seed of a generated map to look at (`DebugGenerateDungeonFromParameters`); a
    /// seed of 0 takes the clock's.
    std::string m_dungeonName = "default";
    std::int64_t m_debugRandomSeed = 0;

    DungeonStage();
    ~DungeonStage() override;

    std::string debugSceneName() const override { return STAGE_NAME; }
    std::string StageName() const override { return STAGE_NAME; }
    bool enableInput() override;
    void Initialize() override;
    void OnStagePushed() override;
    void OnStagePopped() override;
    void ResetStage() override;

    /// Shows the walk's map; the token completes with true once it is shown, with false (logged) when it
    /// cannot be, so whoever waits behind a loading cover always goes on.
    Core::AwaitToken<bool> Setup(std::shared_ptr<Quarrin::QuarrinDungeonSession> session) override;
    /// Replays one tile of a stored walk: marks it visited and reveals around it. False, logged, for a tile
    /// that is not part of the layout.
    Core::Task<bool> SimulateMove(std::int32_t tile) override;
    bool MoveDuringReplay(std::int32_t index);
    /// Puts the marker on the current tile and redraws every layer; ends a frame later.
    Engine::Routine ForceUpdateState() override;
    /// The walk's playback, through which every tile entry and the walk's end reach its session.
    Quarrin::RoomPlayback& Playback() override;

    /// One request to walk to a tile (a tap, a key, the tutorial). False when it is refused outright.
    bool MoveTo(std::int32_t index);
    /// While a tutorial guides the walk to tiles (its tile buttons), only a tap on one of them is taken, and the map
    /// takes it under the tutorial's words. Each guide is let go by whoever set it; a reset lets go of all.
    void GuideTo(std::int32_t index) { m_tapGate.GuideTo(index); }
    void StopGuiding(std::int32_t index) { m_tapGate.StopGuiding(index); }
    const std::vector<std::int32_t>& guidedTiles() const { return m_tapGate.guidedTiles(); }

    Core::ActionSet<std::int32_t>& IndexSelected() { return m_indexSelected; }
    /// Raised with the index and coordinate of every walkway tile drawn; a reset drops its listeners.
    Core::ActionSet<ShownPathTile>& onShowPathTile() { return m_reveal.onShowPathTile(); }
    bool DungeonLoaded() const { return m_dungeonSetupComplete; }
    bool isMoving() const { return m_isMoving; }
    bool executingRoom() const { return m_roomPlayback.executingRoom; }
    /// A tile's entry (a room, the exit's offer) runs or waits.
    bool entriesPending() const { return m_roomPlayback.busy(); }
    /// The player's tile, -1 outside a walk.
    std::int32_t currentTile() const { return m_currentTile; }
    const std::vector<std::int32_t>& pendingSteps() const { return m_auxiliarMovementCoords; }
    /// The room-enter effects made so far, by the address of their template; a second room of the same effect
    /// shows the same instance again. They go with the stage's pop.
    const std::map<std::string, Engine::Handle<Engine::SceneObject>>& pooledOnEnterTileTemplates() const
    {
        return m_pooledOnEnterTileTemplates;
    }

    Engine::SceneObject* GetPlayerTransform() const { return m_player.Get(); }
    glm::vec3 GetPlayerPosition() const;
    glm::vec3 GetCurrentTilePosition() const { return GetWorldPositionOfTile(m_currentTile); }
    /// x + y × width, clamped to the map.
    std::int32_t GetTileIndex(glm::ivec2 coordinate) const { return m_geometry.IndexOf(coordinate); }
    glm::vec3 GetWorldPosition(glm::ivec2 coordinate) const { return GetWorldPositionOfTile(GetTileIndex(coordinate)); }
    glm::vec3 GetLocalPositionOfTile(std::int32_t index) const { return m_geometry.LocalPosition(index); }
    glm::vec3 GetWorldPositionOfTile(std::int32_t index) const;
    bool IsTileState(std::int32_t index, std::int32_t stateMask) const { return m_tileStates.Is(index, stateMask); }
    std::int32_t GetCustomTileStateMask(std::string_view name) const;
    TilemapSet* GetTilemapSet(std::string_view id);
    const DungeonTileStates& tileStates() const { return m_tileStates; }

    /// Draws a walkway tile when the stage's display option allows it; false when it does not.
    bool ShowPath(std::int32_t fromIndex, std::int32_t toIndex)
    {
        return m_reveal.ShowPath(fromIndex, toIndex, m_currentTile);
    }
    /// Draws the room layer's tile of a tile, and marks it `Visible` when asked.
    void ShowTile(std::int32_t index, bool setVisibleMask) { m_reveal.ShowTile(index, setVisibleMask); }
    /// Offers every tile within `radius` steps (index arithmetic) to `ShowPath`, showing those it allows.
    void ShowTilesAround(std::int32_t index, std::int32_t radius)
    {
        m_reveal.ShowTilesAround(index, radius, m_currentTile);
    }
    /// Redraws the tiling rules (the dynamic ones only when `obeyStatic`), applying each rule's map.
    void UpdateTileStates(bool obeyStatic) { m_reveal.UpdateTileStates(obeyStatic); }
    void FocusCameraOnPlayer(float time);
    /// Zooms the touch camera to `t` of the way from its closest zoom to its widest, `t` clamped to 0..1; for
    /// animations, which call it by name.
    void ZoomCameraTowardsPlayer(float t);
    /// Fades the marker's mask in or out over `alphaMaskTime`: in while a foreground tile stands in front of it.
    Engine::Routine TweenPlayerMask(bool maskEnabled);
    /// The room layer's cell under a world point, as a tile index (unclamped: -1 outside the map).
    std::int32_t TileAtWorld(const glm::vec3& world) const;

    // The designers' tools (DungeonStageDebug.cpp): looking at a map without playing it.

    /// The names of every dungeon definition of the game data; empty without game data.
    static std::vector<std::string> GetDungeonNamesFromData();
    /// Shows a map generated from the definition `m_dungeonName` with `m_debugRandomSeed`, walked by a party of
    /// the loadout "randomLoadout" through a walk that runs no room. False, logged, when it cannot be made.
    bool DebugGenerateDungeonFromParameters();
    /// Every tile drawn, walkways and rooms, as if seen.
    void ShowAllTiles();
    /// Back to what the walk has seen: around every visited tile, the rest emptied.
    void ShowOnlyVisitedTiles();
    /// Writes a picture of the tiles that hold the bit of a layer (a generator's name or a tile state's), one
    /// pixel a tile, red where it is set, into "Temp" below the data folder; the file, or empty when there is no
    /// map or it could not be written (logged).
    std::string DebugMap(std::string layerName);
    /// For the author: one tile map set per tile map below the stage, named by its object; the stage does this
    /// itself when it initialises.
    void GenerateTileMapSetsFromChildren();
    /// For the author: every tile map below the stage is drawn in the order it comes, all below order 0.
    void OnScenePreSave();
    /// Plays the stage's timeline.
    void Test();

protected:
    void OnUpdate() override;
    void OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                  const Engine::RaycastHit2D& hit) override;

    /// Starts the way back to the walk once a shown fight's outcome is published.
    void HandleNewSimulation(const std::shared_ptr<Core::Object>& simulation);

private:
    // The room playback plays the entries on the stage's map, timeline and walk.
    friend class DungeonRoomPlayback;

    static std::shared_ptr<const Core::Data::DungeonDefinition> DefinitionOf(const Core::IDungeon& dungeon);

    void ResetState();
    Engine::Routine SetupRoutine(std::shared_ptr<Quarrin::QuarrinDungeonSession> session,
                                 Core::AwaitToken<bool> loading);
    bool BuildMap();
    void ReadKeys();
    void StepWalk();
    void Arrive(std::int32_t index);
    /// Whether a foreground tile stands in the row below `index` (in front of the marker), when the stage has
    /// a foreground map.
    bool ForegroundInFront(std::int32_t index);
    void SetCurrentTile(std::int32_t index);
    void ApplyRoomAndPath();
    void SizeTapArea();
    void ComputeCameraBounds();
    /// Has the walk's screen, when it is on top, say that the tile just tapped cannot be reached from here.
    void ShowNoWayThere();
    DungeonCameraFocus Camera() const;
    bool IsVisited(std::int32_t index) const { return m_tileStates.Is(index, TileState::Visited); }

    std::vector<TilemapSet> m_tilemapLayers;
    TilemapSet* m_baseTilemapSet = nullptr;
    TilemapSet* m_roomTilemapSet = nullptr;
    TilemapSet* m_pathTilemapSet = nullptr;

    std::shared_ptr<Quarrin::QuarrinDungeonSession> m_dungeonSession;
    /// The context a generated map to look at hangs from; the map's context does not keep its parent.
    std::shared_ptr<Core::ContextContainer> m_debugContext;
    /// The party a generated map is walked with, made by the stage and released with the next one.
    Core::OwnedTree m_debugParty;
    /// Made for each walk at set-up; canceled and dropped by a reset.
    std::unique_ptr<Quarrin::RoomPlayback> m_playback;
    /// The walk's map; the session keeps it alive.
    Core::DungeonMap* m_dungeonInstance = nullptr;
    std::shared_ptr<DungeonTileAssets> m_assets;
    DungeonTileStates m_tileStates;
    std::map<std::string, Engine::Handle<Engine::SceneObject>> m_pooledOnEnterTileTemplates;
    DungeonRoomPlayback m_roomPlayback;
    DungeonTileGeometry m_geometry;
    DungeonTileReveal m_reveal{m_tileStates, m_geometry, m_tilemapLayers};
    DungeonTapGate m_tapGate;
    std::vector<std::int32_t> m_auxiliarMovementCoords;
    std::int32_t m_currentTile = -1;
    bool m_isMoving = false;
    /// The step under way: where from, where to, and for how long it has gone.
    glm::vec3 m_stepFrom{0.0F};
    std::int32_t m_stepTo = -1;
    float m_stepElapsed = 0.0F;
    bool m_dungeonSetupComplete = false;
    Engine::RoutineHandle m_setupRoutine;
    Engine::RoutineHandle m_maskRoutine;
    /// Held while the loads of the walk being set up are wanted; a reset or the stage's end lets it go.
    std::shared_ptr<const void> m_assetsWanted = std::make_shared<bool>(true);
    Core::ActionSet<std::int32_t> m_indexSelected;
    Core::Delegate<void(const std::shared_ptr<Core::Object>&)> m_simulationListener{this,
                                                                                    &DungeonStage::HandleNewSimulation};
};

} // namespace Scripts
