#pragma once
/// What the client shows once every start job has run: the village, or, for
/// a player in the middle of a dungeon, the dungeon again. The boot loader
/// picks one flow after the first boot and after every soft restart, hands it
/// to the flow manager and runs its start routine on itself.

#include <memory>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "Engine/Frame/Routine.h"

namespace Scripts
{

class IGameFlow
{
public:
    virtual ~IGameFlow() = default;
    virtual Engine::Routine ApplicationStart() = 0;
};

class IGameFlowManager
{
    QUARRIN_SYSTEM_NAME(IGameFlowManager, "Scripts.IGameFlowManager")

public:
    virtual ~IGameFlowManager() = default;
    virtual std::shared_ptr<IGameFlow> current() const = 0;
    virtual void SetFlow(std::shared_ptr<IGameFlow> gameFlow) = 0;
};

/// Holds the current flow; a soft restart keeps it until the boot loader sets the next one.
class GameFlowManager final : public IGameFlowManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(GameFlowManager, "Scripts.GameFlowManager")

    GameFlowManager();
    std::shared_ptr<IGameFlow> current() const override { return m_current; }
    void SetFlow(std::shared_ptr<IGameFlow> gameFlow) override { m_current = std::move(gameFlow); }

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);

private:
    std::shared_ptr<IGameFlow> m_current;
};

class NullFlow final : public IGameFlow
{
public:
    Engine::Routine ApplicationStart() override;
};

/// The village, shown at once, then the loading screens go.
class DefaultFlow final : public IGameFlow
{
public:
    Engine::Routine ApplicationStart() override;

    /// Waits until the village stage has registered.
    static Engine::Routine WaitForVillageStage();
    /// Pushes the village stage and, when the game has one, the village screen without its push transition.
    static void ShowVillage();
    /// Whether the content holds the village screen.
    static bool HasVillageScreen();
    /// Pops every screen of the "overlay" layer: the loading screens of the start go.
    static void PopOverlay();
};

} // namespace Scripts
