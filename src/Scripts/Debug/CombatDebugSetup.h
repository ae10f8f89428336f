#pragma once
/// The developers' combat controls of the combat HUD: a fight between two
/// loadouts of the game data, or the last fight saved in the data folder, set
/// up on the combat stage and then started, held and cleared by hand.
///
/// A fight is wholly decided by its two parties and its seed, so a saved fight
/// set up again is the same fight, event for event. The set-up from loadouts
/// saves what it built, so the last developer's fight can always be replayed.
/// Nothing on a player's road reaches these; the HUD's debug panel does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace Scripts
{

class CombatStage;

/// What a developer's fight is made of, as the HUD's template names it.
struct CombatSetupParameters final : Core::Record
{
    QUARRIN_RECORD(CombatSetupParameters)

    std::string leftSideLoadout;
    std::string rightSideLoadout;
    std::int32_t level = 0;
    std::uint32_t randomSeed = 0;
    /// The dungeon and room whose looks dress the arena; the stage's own arena when empty.
    std::string dungeonDefinitionName;
    std::string roomDefinitionName;
};

/// "LastCombat.bytes" in the folder "Combat" of the data folder: one saved fight as its two parties' transfer
/// records and its seed.
namespace LastCombatFile
{
std::filesystem::path Path();
/// Replaces the file with the fight of `left` against `right` from `seed`; a failure is logged.
bool Save(const Core::EntityInstance& left, const Core::EntityInstance& right, std::uint32_t seed);
/// The saved fight; none without a word when there is no file, none with the codec's line when it does not
/// decode.
std::shared_ptr<Quarrin::Simulation::QuarrinCombatDTO> Load();
} // namespace LastCombatFile

class CombatDebugSetup
{
public:
    /// Given the stage's presentation, what the fight reports to in its place (and hands on to the stage).
    using PresentationFilter =
        std::function<std::shared_ptr<Core::ICombatAesthetic>(std::shared_ptr<Core::ICombatAesthetic> stage)>;

    CombatDebugSetup() = default;
    ~CombatDebugSetup();
    CombatDebugSetup(const CombatDebugSetup&) = delete;
    CombatDebugSetup& operator=(const CombatDebugSetup&) = delete;

    /// One party from the loadout of that name; null when the game data has none (it logs the miss).
    static Core::EntityPtr CreateEntityInstance(std::string_view loadout, std::int32_t level,
                                                Core::ContextContainer& context);

    /// Builds both parties from the parameters' loadouts, saves them with the seed and sets their fight up.
    void SetupFromParameters(const CombatSetupParameters& parameters);
    /// Sets up the saved fight, dressed by the parameters' dungeon and room; nothing (false) without a saved fight.
    bool SetupLastSaved(const CombatSetupParameters& parameters);
    /// What both set-ups end in: the fight of `left` against `right` from `seed` in `context`, dressed by the
    /// parameters' dungeon and room, set up on the main thread and not awaited.
    void SetupCombat(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t seed,
                     std::shared_ptr<Core::ContextContainer> context, const CombatSetupParameters& parameters);
    /// Starts the fight set up last on the current combat stage; the task ends with it, and is invalid when
    /// there was nothing to start.
    Core::Task<Core::ICombatSimulation*> Start();
    /// Holds the running fight, or lets it go on; nothing without a fight.
    void TogglePause();
    /// Clears the combat stage, which ends the fight.
    void Stop();

    const Core::EntityPtr& leftEntity() const { return m_left; }
    const Core::EntityPtr& rightEntity() const { return m_right; }
    /// The fight's calling context: its generator, the stage as its presentation, and the simulation.
    const std::shared_ptr<Core::ContextContainer>& currentGameContext() const { return m_context; }
    /// The latest set-up, which runs on the main thread and is not awaited by the panel.
    const std::optional<Core::Task<>>& setupTask() const { return m_setup; }
    /// Puts something between the next fights and the stage that sees every event they report, the statuses'
    /// own included; none by default.
    void SetPresentationFilter(PresentationFilter filter) { m_filter = std::move(filter); }
    /// Lets go of the previous fight, once its worker has ended. Whoever owns the rules' contexts calls it before
    /// they go, since the fight's contexts return to their pool.
    void ReleaseFight();

private:
    Core::Task<> Setup(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t seed,
                       std::shared_ptr<Core::ContextContainer> context, CombatSetupParameters parameters);

    Core::EntityPtr m_left;
    Core::EntityPtr m_right;
    std::shared_ptr<Core::ContextContainer> m_context;
    std::shared_ptr<Quarrin::UtilityFunctions::CombatSimulationParameters> m_fight;
    std::optional<Core::Task<>> m_setup;
    std::optional<Core::Task<Core::ICombatSimulation*>> m_run;
    PresentationFilter m_filter;
};

} // namespace Scripts
