#pragma once
/// The set-up of the fight a presenter shows, which the presenter owns from
/// the moment the fight is handed to it until the fight's end hands it on.
///
/// A set-up holds its statuses and contexts in a cycle, so it is freed only by
/// being released. Released too early, it leaves the fight's worker and the
/// stage reading emptied contexts; so a held set-up is released only once its
/// presenter has let go of the fight and the fight's worker has ended.

#include <memory>

#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"

namespace Scripts::Dungeons
{

class HeldFight
{
public:
    using FightSetUp = Quarrin::UtilityFunctions::CombatSimulationParameters;

    HeldFight() = default;
    HeldFight(const HeldFight&) = delete;
    HeldFight& operator=(const HeldFight&) = delete;
    /// A presenter that goes away with a fight still held lets it go.
    ~HeldFight() { ReleaseAfter({}); }

    /// Takes `fight` over; one held from before is released first (its fight has been cleared).
    void Keep(std::shared_ptr<FightSetUp> fight);
    /// Hands the held set-up to the caller, who owns it from then on; null when none is held.
    std::shared_ptr<FightSetUp> Take() { return std::move(m_fight); }
    /// Releases the held set-up once `worker` (the fight's task, or none) has ended: at once when it has, or
    /// else on the main thread when it ends.
    void ReleaseAfter(const Core::Task<Core::ICombatSimulation*>& worker);

private:
    std::shared_ptr<FightSetUp> m_fight;
};

} // namespace Scripts::Dungeons
