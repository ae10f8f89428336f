#pragma once
/// A combat room's fight once it is over and its experience has been granted:
/// what the dungeon stage needs to show its end (the rewards screen, the fail
/// screen) without touching the rules again.
///
/// The room grants the experience itself, right after the fight and before
/// its exit rules, as the server and a replay do; so the experience and level
/// of each unit before that pass are kept here for the rewards screen. The
/// outcome owns the fight's set-up and lets go of it when the last holder
/// drops the outcome (the session data's combat value is cleared after the
/// fight's screens are done).

#include <cstdint>
#include <map>
#include <memory>

#include "CoreLib/Values/Object.h"
#include "SharedLib/Combat/UtilityFunctions.h"

namespace Scripts::Dungeons
{

class CombatOutcome final : public Core::Object
{
public:
    explicit CombatOutcome(Quarrin::UtilityFunctions::CombatSimulationParameters combat) : combat(std::move(combat)) {}
    ~CombatOutcome() override { combat.Release(); }

    CombatOutcome(const CombatOutcome&) = delete;
    CombatOutcome& operator=(const CombatOutcome&) = delete;

    const std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation>& simulation() const { return combat.simulator; }

    Quarrin::UtilityFunctions::CombatSimulationParameters combat;
    /// The fight was called a stalemate.
    bool stalemate = false;
    /// Not a stalemate and at least one of the party's units stands.
    bool victory = false;
    /// The room's result: the party's units standing, 0 after a stalemate.
    std::int32_t standingUnits = 0;
    /// Experience and level of each of the party's units before the experience pass, by instance id.
    std::map<std::int64_t, std::int64_t> startingExperienceById;
    std::map<std::int64_t, std::int32_t> startingLevelById;
};

} // namespace Scripts::Dungeons
