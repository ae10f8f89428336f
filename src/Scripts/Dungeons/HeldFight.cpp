#include "Scripts/Dungeons/HeldFight.h"

#include "CoreLib/Tasks/MainThreadContext.h"

namespace Scripts::Dungeons
{

void HeldFight::Keep(std::shared_ptr<FightSetUp> fight)
{
    if (fight != m_fight)
    {
        ReleaseAfter({});
    }
    m_fight = std::move(fight);
}

void HeldFight::ReleaseAfter(const Core::Task<Core::ICombatSimulation*>& worker)
{
    std::shared_ptr<FightSetUp> fight = Take();
    if (fight == nullptr)
    {
        return;
    }
    if (!worker.IsValid() || worker.IsCompleted())
    {
        fight->Release();
        return;
    }
    // The worker ends on its own thread, outside the world lock; the release waits for the main thread's turn.
    worker.OnEnded([fight] { Core::MainThreadContext::Post([fight] { fight->Release(); }); });
}

} // namespace Scripts::Dungeons
