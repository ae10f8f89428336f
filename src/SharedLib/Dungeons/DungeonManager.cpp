/*
 * Ties the map repository to the life of the system: starting loads it, stopping empties it. The
 * repository is reached through an optional injected reference, so each use goes through
 * dungeonData() and copes with null. A derived manager can replace StartWork to change what the
 * start job waits for.
 */
#include "SharedLib/Dungeons/DungeonManager.h"

#include "CoreLib/Systems/SystemDescription.h"

namespace Core
{

void DungeonManager::Describe(Systems::SystemDescription& description)
{
    description.InjectOptional(&DungeonManager::m_dungeonData);
    description.Start("StartSystem", &DungeonManager::StartSystem, {.jobName = "DungeonManager.StartSystem"});
    description.Stop("StopSystem", &DungeonManager::StopSystem);
}

std::shared_ptr<IDungeonData> DungeonManager::dungeonData() const
{
    return m_dungeonData != nullptr ? m_dungeonData->Ref() : nullptr;
}

std::shared_ptr<Dependency::JobExecutionState> DungeonManager::StartSystem()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    job->AddPendingTask(StartWork());
    return job;
}

Task<> DungeonManager::StartWork()
{
    const std::shared_ptr<IDungeonData> data = dungeonData();
    // Without a repository the job receives a finished task, so whatever waits for the start is
    // not held up.
    return data != nullptr ? data->LoadDungeonData() : Tasks::Completed();
}

void DungeonManager::StopSystem(ResetSettings /*reset*/)
{
    if (const std::shared_ptr<IDungeonData> data = dungeonData())
    {
        data->Reset();
    }
}

} // namespace Core
