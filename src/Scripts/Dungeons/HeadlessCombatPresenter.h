#pragma once
/// A combat presenter that draws nothing, for fights that must run exactly as
/// the combat stage would run them but unseen:
/// - `NoStage` runs the fight with a presentation that shows nothing, as the
///   server does;
/// - `Quick` hands every event to the main thread and holds the fight's
///   worker until the main thread has taken it, as the combat stage does, but
///   waits no further; a listener may see each event.
///
/// Both give the same fight as the animated stage for the same seed.

#include <functional>
#include <memory>
#include <string>

#include "Scripts/Dungeons/HeldFight.h"
#include "Scripts/Dungeons/ICombatPresenter.h"

namespace Core
{
class IBehaviourUtility;
}

namespace Scripts::Dungeons
{

class HeadlessCombatPresenter final : public ICombatPresenter
{
public:
    enum class Mode
    {
        NoStage,
        Quick,
    };

    /// One presented event: the aesthetic's name and the event's; statuses report as "StatusAdded",
    /// "StatusChanged" and "StatusDestroyed" with the status's definition name.
    using EventListener = std::function<void(const std::string& aestheticName, const std::string& eventName)>;

    /// `scheduler` carries the quick mode's events to the main thread; unused without a stage.
    HeadlessCombatPresenter(Mode mode, Core::IBehaviourUtility* scheduler);
    ~HeadlessCombatPresenter() override;

    /// Called on the main thread (quick mode) or on the fight's worker (no stage).
    void SetListener(EventListener listener);

    void KeepFight(std::shared_ptr<FightSetUp> fight) override { m_fight.Keep(std::move(fight)); }
    std::shared_ptr<FightSetUp> TakeFight() override { return m_fight.Take(); }
    Core::Task<> Setup(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                       std::shared_ptr<EngineLib::AestheticData> roomAesthetic,
                       std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                       Core::ContextContainer& context, Core::EntityPtr left, Core::EntityPtr right) override;
    bool isReady() const override { return m_ready; }
    Core::Task<Core::ICombatSimulation*> StartCombat() override;
    void Clear() override;
    std::shared_ptr<Core::ICombatAesthetic> Aesthetic() override;

private:
    class Relay;

    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> m_simulation;
    Core::Task<Core::ICombatSimulation*> m_task;
    HeldFight m_fight;
    bool m_ready = false;
};

} // namespace Scripts::Dungeons
