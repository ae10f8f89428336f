#pragma once
/// The dungeon manager: the registered access to the pre-made dungeon maps,
/// loaded by its start job. The client's manager also keeps the player's walk
/// in progress (ClientLib/Dungeons/QuarrinDungeonManager).

#include <memory>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Dungeons/DungeonData.h"

namespace Core
{

class IDungeonManager
{
public:
    QUARRIN_SYSTEM_NAME(IDungeonManager, "Core.IDungeonManager")

    virtual ~IDungeonManager() = default;

    /// The pre-made maps; null before the reference is injected.
    virtual std::shared_ptr<IDungeonData> dungeonData() const = 0;
    /// Called when the player accepts a game-data update, just before the client restarts.
    virtual void ResetSession() = 0;
};

class DungeonManager : public IDungeonManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(DungeonManager, "Core.DungeonManager")

    static constexpr std::string_view DEBUG_FILTER = "DungeonManager";

    std::shared_ptr<IDungeonData> dungeonData() const override;
    void ResetSession() override {}

    /// The job "DungeonManager.StartSystem": it ends once the pre-made maps are loaded.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    virtual void StopSystem(ResetSettings reset);

    /// For a registry-free set-up (tests).
    void SetDungeonData(DataRef<IDungeonData>* dungeonData) { m_dungeonData = dungeonData; }

protected:
    /// What the start job waits for.
    virtual Task<> StartWork();

private:
    DataRef<IDungeonData>* m_dungeonData = nullptr;
};

} // namespace Core
