// The dungeon stage's walk: taps and keys that pick a tile, the steps towards it and the arrival on each tile.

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

using Core::Systems::GameSystems;

void DungeonStage::OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                            const Engine::RaycastHit2D& hit)
{
    Stage::OnSelect(previous, selected, hit);
    const std::int32_t index = TileAtWorld(hit.point);
    if (index >= 0)
    {
        MoveTo(index);
    }
}

bool DungeonStage::MoveTo(std::int32_t index)
{
    const auto stages = GameSystems::Get<IStageManager>();
    if (!enableInput() || !m_geometry.HasType(index) || m_isMoving ||
        (stages != nullptr && stages->GetCurrentStage() != this) || !m_tapGate.Admits(index))
    {
        return false;
    }
    if (!m_tileStates.Is(index, TileState::Visible))
    {
        // A tile still in the fog takes no tap, but the walk's screen says why nothing happens.
        ShowNoWayThere();
        return false;
    }
    if (index == m_currentTile)
    {
        // Standing on the exit (the offer to leave declined, or a walk restored there), a tap on it offers the way
        // out again; any other tile the party stands on takes no tap.
        if (!m_geometry.IsExit(index) || m_roomPlayback.busy())
        {
            return false;
        }
        m_roomPlayback.ExitDungeon();
        m_indexSelected.Invoke(index);
        return true;
    }
    std::int32_t end = index;
    if (m_tileStates.Is(index, TileState::Traversable) &&
        DungeonPathSearch(*m_dungeonInstance, m_tileStates).FindPath(m_currentTile, end, m_auxiliarMovementCoords))
    {
        SetCurrentTile(end);
    }
    else
    {
        // The party stays where it is; the walk's screen says why, or the tap would seem lost.
        ShowNoWayThere();
    }
    m_indexSelected.Invoke(end);
    return true;
}

void DungeonStage::ShowNoWayThere()
{
    const auto screens = GameSystems::Get<IScreenManager>();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr;
    if (auto* walk = layer != nullptr ? dynamic_cast<ExpeditionScreen*>(layer->GetTop()) : nullptr)
    {
        walk->ShowNoWayThere();
    }
}

void DungeonStage::OnUpdate()
{
    Stage::OnUpdate();
    if (m_dungeonInstance == nullptr)
    {
        return;
    }
    if (enableInput())
    {
        ReadKeys();
    }
    // A walk under way goes on when the tutorial's words come up over it.
    if (m_tapGate.WalkGoesOn(m_roomPlayback.executingRoom))
    {
        StepWalk();
    }
}

void DungeonStage::ReadKeys()
{
    const Engine::Input& input = Manager().Services().Get<Engine::Input>();
    const std::int32_t width = m_dungeonInstance->width();
    // The marker's own tile, not the walk's end: keys move one tile from where the player stands.
    const struct
    {
        Engine::Key key;
        std::int32_t step;
    } keys[] = {
        {Engine::Key::Up, width}, {Engine::Key::Down, -width}, {Engine::Key::Right, 1}, {Engine::Key::Left, -1}};
    for (const auto& [key, step] : keys)
    {
        if (input.KeyPressed(key))
        {
            MoveTo(m_currentTile + step);
            return;
        }
    }
}

void DungeonStage::StepWalk()
{
    Engine::SceneObject* marker = m_player.Get();
    if (!m_isMoving)
    {
        if (m_auxiliarMovementCoords.empty())
        {
            return;
        }
        m_stepTo = m_auxiliarMovementCoords.front();
        m_auxiliarMovementCoords.erase(m_auxiliarMovementCoords.begin());
        m_isMoving = true;
        m_stepElapsed = 0.0F;
        m_stepFrom = marker != nullptr ? marker->GetTransform().LocalPosition() : glm::vec3(0.0F);
        return;
    }
    m_stepElapsed += Manager().Clock().deltaTime;
    const float t = std::min(1.0F, m_stepElapsed / STEP_SECONDS);
    if (marker != nullptr)
    {
        marker->GetTransform().SetLocalPosition(glm::mix(m_stepFrom, GetLocalPositionOfTile(m_stepTo), t));
    }
    if (t >= 1.0F)
    {
        Arrive(m_stepTo);
    }
}

void DungeonStage::Arrive(std::int32_t index)
{
    SetCurrentTile(index);
    m_isMoving = false;
    if (GetTilemapSet(FOREGROUND_MASK_LAYER) != nullptr)
    {
        // One fade at a time: a quick walk turns the mask round from wherever the last fade had got to.
        StopRoutine(m_maskRoutine);
        m_maskRoutine = StartRoutine(TweenPlayerMask(ForegroundInFront(index)));
    }
    m_reveal.RevealFog(index);
    if (!m_auxiliarMovementCoords.empty())
    {
        m_reveal.SeeFrom(index, m_currentTile);
        ApplyRoomAndPath();
        return;
    }
    if (!IsVisited(index))
    {
        m_tileStates.Add(index, TileState::Visited);
        m_reveal.SeeFrom(index, m_currentTile);
        UpdateTileStates(true);
        ApplyRoomAndPath();
        m_roomPlayback.EnterTile(index);
    }
    FocusCameraOnPlayer(FOLLOW_SECONDS);
    if (m_geometry.IsExit(index))
    {
        m_roomPlayback.ExitDungeon();
    }
}

} // namespace Scripts
