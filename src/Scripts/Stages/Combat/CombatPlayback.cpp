/*
 * Turns the events a fight reports into records and visuals. Play picks a handler by the event's
 * name, and the handlers read their entities and numbers from the event's context. Results are
 * stored at once under m_resultsMutex, while work on the scene or the HUD mostly goes through
 * RunOnMainThread, with a stage handle that is looked up again when the work runs. When
 * m_skipCombatAnimations is set, turn and ability events are dropped and actions only record
 * statistics and collect entities, which OnLateUpdate refreshes at the end of the frame.
 */
#include <algorithm>
#include <cmath>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

// The events of a fight as the stage shows them: which it takes, what each records at once and what it posts
// to the main thread.

namespace Scripts
{

namespace Keys = Core::Data::Consts;

// Runs on whichever thread reports the event. Standard exceptions from the handlers are logged
// here and do not reach the caller, so a failed visual does not break the rules' turn. Apart from
// Spawn, an event with an empty aesthetic name is dropped before its kind is looked at, so even
// TurnStart has to bring a name.
void CombatStage::Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context)
{
    if (m_skipCombat)
    {
        return;
    }
    if (aestheticName.empty() && eventName != "Spawn")
    {
        return;
    }
    try
    {
        const std::string name(aestheticName);
        const bool quick = m_skipCombatAnimations;
        if (eventName == "Spawn")
        {
            if (Core::EntityPtr entity = EntityAt(context, Keys::Target))
            {
                // The lambda carries a handle instead of this, because it may run on a later
                // frame, when the stage is already gone; Get then gives null and nothing is
                // placed.
                const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
                const auto spawn = [self, entity]
                {
                    CombatStage* stage = self.Get();
                    if (stage == nullptr)
                    {
                        return;
                    }
                    stage->m_placement.OnSpawn(
                        entity, stage->m_leaderTemplate, stage->m_entityTemplate, stage->PlacementScene(),
                        [self](std::uint32_t team, size_t index)
                        {
                            if (auto utility = Optional<Core::IBehaviourUtility>())
                            {
                                // The position is set one frame after the spawn, so the handle is
                                // looked up a second time: the stage may go in between.
                                utility->RunAfterFrames(1,
                                                        [self, team, index]
                                                        {
                                                            if (CombatStage* later = self.Get())
                                                            {
                                                                later->m_placement.PositionLater(
                                                                    team, index, later->PlacementScene());
                                                            }
                                                        });
                            }
                        });
                };
                // The set-up's spawns come on the main thread; a summon during the fight is brought there.
                if (Core::MainThreadContext::IsMainThread())
                {
                    // Called directly and not through RunOnMainThread, which drops its action
                    // while no fight is running; the set-up's spawns come before StartCombat has
                    // set m_running.
                    spawn();
                }
                else
                {
                    RunOnMainThread(spawn);
                }
            }
        }
        else if (eventName == "TurnProgress")
        {
            if (!quick)
            {
                OnTurnProgress(context);
            }
        }
        else if (eventName == "TurnProgressInstant")
        {
            if (!quick)
            {
                OnTurnProgressInstant(context);
            }
        }
        else if (eventName == "TurnStart")
        {
            if (!quick)
            {
                OnTurnStart();
            }
        }
        else if (eventName == "Action")
        {
            OnAction(name, context);
        }
        else if (eventName == "AbilityStarted")
        {
            if (!quick)
            {
                OnAbilityStarted(name, context);
            }
        }
        else if (eventName == "AbilityCompleted")
        {
            if (!quick)
            {
                OnAbilityCompleted(context);
            }
        }
        else if (eventName == "StalemateIncrease")
        {
            const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
            RunOnMainThread(
                [self]
                {
                    CombatStage* stage = self.Get();
                    if (CombatHUDScreen* screen = stage != nullptr ? stage->hud() : nullptr)
                    {
                        screen->IncrementStalemateRound();
                    }
                });
        }
        else if (eventName == "Revive")
        {
            if (Core::EntityPtr source = EntityAt(context, Keys::Source))
            {
                const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
                RunOnMainThread(
                    [self, source]
                    {
                        CombatStage* stage = self.Get();
                        if (EntityHandler* handler =
                                stage != nullptr ? stage->GetEntityController(source->instanceId) : nullptr)
                        {
                            handler->SetIsDead(false);
                            // The leader's bar is summed anew from its units, which may also raise
                            // a leader that had fallen with them.
                            stage->SetLeaderHealthContext(source->EquippedBy());
                        }
                    });
            }
        }
        else if (eventName == "Death")
        {
            if (Core::EntityPtr source = EntityAt(context, Keys::Source))
            {
                // Only the statuses are refreshed for this event; the visual is not marked as dead
                // here.
                RefreshStatuses(source, false);
            }
        }
        else if (eventName == "TotalExperience" || eventName == "StartingExperience")
        {
            Core::EntityPtr target = EntityAt(context, Keys::Target);
            const std::optional<std::int64_t> amount = NumberAt<std::int64_t>(context, Keys::Value);
            if (target != nullptr && amount.has_value())
            {
                // The same mutex guards the unit statistics and the late-update list, and Clear
                // empties the result containers under it.
                const std::lock_guard lock(m_resultsMutex);
                if (eventName == "TotalExperience")
                {
                    // Totals are keyed by the instance id and a later total replaces the earlier
                    // one, it is not added to it.
                    m_totalExperienceById[target->instanceId] = *amount;
                }
                else
                {
                    // A unit told again keeps its place and takes the new amount.
                    auto& starting = m_startingExperienceByEntity;
                    // Starting amounts are kept as a list in order of arrival, hence the linear
                    // search; entries are matched by the entity pointer, not by the id as totals
                    // are.
                    const auto known = std::find_if(starting.begin(), starting.end(),
                                                    [&](const auto& entry) { return entry.first == target; });
                    if (known != starting.end())
                    {
                        known->second = *amount;
                    }
                    else
                    {
                        starting.emplace_back(std::move(target), *amount);
                    }
                }
            }
        }
        else if (eventName == "NewEquipment")
        {
            Core::EntityPtr target = EntityAt(context, Keys::Target);
            Core::EntityPtr source = EntityAt(context, Keys::Source);
            if (target != nullptr && source != nullptr)
            {
                const std::lock_guard lock(m_resultsMutex);
                // The items are grouped under the id of their source, in order of arrival, and a
                // repeated item is listed again.
                m_newEquipmentById[source->instanceId].push_back(target);
            }
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

// Hands a leader's new progress to the gauges without writing to the HUD; the cards are written by
// OnTurnStart.
void CombatStage::OnTurnProgress(Core::ContextContainer& context)
{
    Core::EntityPtr leader = EntityAt(context, Keys::Target);
    if (leader == nullptr)
    {
        return;
    }
    // The leader's own context is read where it has one and the event's otherwise; a missing
    // number counts as 0.
    const std::int32_t progress =
        NumberAt<std::int32_t>(leader->context ? *leader->context : context, Keys::TurnProgress).value_or(0);
    // Stays empty when the leader has no such stat, so the gauges are not told a speed of 0 that
    // nobody set.
    std::optional<std::int32_t> speed;
    std::int64_t stat = 0;
    if (leader->TryGetStat("Speed", stat))
    {
        speed = static_cast<std::int32_t>(stat);
    }
    if (!m_gauges.Progress(leader->instanceId, progress, speed))
    {
        Core::Debug::LogError("Unable to set leader turn state");
    }
}

// Unlike OnTurnProgress, this writes the leader's card itself, from the display the gauges hand
// back, and holds nobody up.
void CombatStage::OnTurnProgressInstant(Core::ContextContainer& context)
{
    Core::EntityPtr leader = EntityAt(context, Keys::Target);
    if (leader == nullptr)
    {
        return;
    }
    const std::int32_t progress =
        NumberAt<std::int32_t>(leader->context ? *leader->context : context, Keys::TurnProgress).value_or(0);
    const std::optional<TurnGauges::Display> display = m_gauges.ProgressInstant(leader->instanceId, progress);
    // An empty display means that the gauges took no progress for this id, so there is nothing to
    // write.
    if (!display.has_value())
    {
        Core::Debug::LogError("Tried to change the speed of something that wasn't a leader");
        return;
    }
    if (CombatHUDScreen* screen = hud())
    {
        if (EngineLib::ModelContext* leaderContext = screen->GetLeaderHUDContextInstant(leader->instanceId))
        {
            WriteGauge(*leaderContext, *display);
        }
    }
}

void CombatStage::OnTurnStart()
{
    CombatHUDScreen* screen = hud();
    // The gauges ask through this test which leaders have a card on the HUD; without a HUD the
    // answer is no for each of them.
    const TurnGauges::TurnStart start =
        m_gauges.Start([screen](std::int64_t leaderId)
                       { return screen != nullptr && screen->GetLeaderHUDContextInstant(leaderId) != nullptr; });
    for (const TurnGauges::Display& display : start.displays)
    {
        if (EngineLib::ModelContext* context = screen->GetLeaderHUDContextInstant(display.leaderId))
        {
            WriteGauge(*context, display);
        }
    }
    if (start.timeTarget > 0.0F)
    {
        // The cards are written first, then the calling worker is held while the gauges fill.
        // Block spends this time at once and leaves the wait registered for the frame tick
        // untouched.
        m_pacing.Block(Milliseconds(start.timeTarget));
    }
}

// Works in a fixed order: the statistic, then the exit for quick fights, then the pending batch
// time, then the visuals. A missing look ends it before the statistic, since the statistic's name
// is stored in the look.
void CombatStage::OnAction(const std::string& aestheticName, Core::ContextContainer& context)
{
    const AestheticDictionary aesthetic = GetAesthetic(aestheticName);
    if (aesthetic == nullptr)
    {
        // A look that is missing or was never reached by the walk shows nothing; the fight goes on.
        Core::Debug::LogError("Aesthetic [" + aestheticName + "] failed to load - cannot play visuals");
        return;
    }
    // Comes before the quick-fight exit and before the check of target and source, so the results
    // count actions that are not shown.
    ProcessStat(context, aesthetic);
    Core::EntityPtr target = EntityAt(context, Keys::Target);
    Core::EntityPtr source = EntityAt(context, Keys::Source);
    if (m_skipCombatAnimations)
    {
        // Both calls accept null, so the entities need no check before this exit.
        AddHandlerLateUpdate(target);
        AddHandlerLateUpdate(source);
        return;
    }
    if (target == nullptr || source == nullptr)
    {
        return;
    }
    // A batch action leaves the pending batch time alone. The first action that is not one takes
    // all of it, leaving 0, and registers it as the least the worker waits at its next frame tick.
    // This happens before its own visuals are played, so any batch time they raise counts towards
    // a later action.
    if (!AestheticCache::GetBool(aesthetic, "batch") && m_pacing.batchTime() > 0.0F)
    {
        m_pacing.RegisterWait(Milliseconds(m_pacing.TakeBatchTime()));
    }
    const float duration = PlayTimeSensitiveVisuals(target, source, aesthetic, context);
    // Left in the context for whatever reads it after this action. The early exits above do not
    // touch it, so an earlier duration then stays in place.
    context.Set("PreviousAnimTime", Core::Value(duration));
}

// Counts an action towards the results if its look names a stat and its value is above 0. A
// missing value reads as 0 and is not counted, not even as one more time.
void CombatStage::ProcessStat(Core::ContextContainer& context, const AestheticDictionary& aesthetic)
{
    const std::string stat = AestheticCache::GetString(aesthetic, "stat");
    const double value = NumberAt<double>(context, Keys::Value).value_or(0.0);
    if (stat.empty() || value <= 0.0)
    {
        return;
    }
    Core::EntityPtr origin = EntityAt(context, Keys::Origin);
    if (origin == nullptr)
    {
        Core::Debug::LogError("Tried to process a stat [" + stat + "] without an Origin");
        return;
    }
    RecordStat(stat, *origin, value);
    // The amount is credited in full to the origin and again to what holds it: 12 from an equipped
    // origin gives each of the two 12 and one more time. Only the direct holder is credited, so
    // the two records must not be added together.
    if (Core::EntityPtr holder = origin->EquippedBy())
    {
        RecordStat(stat, *holder, value);
    }
}

void CombatStage::RecordStat(const std::string& statName, const Core::EntityInstance& entity, double value)
{
    const std::lock_guard lock(m_resultsMutex);
    // The first use of an id or a stat name creates its record, so no entry has to be prepared
    // before the fight.
    UnitStat& stat = m_unitStatsById[entity.instanceId][statName];
    ++stat.numTimes;
    stat.totalValue += value;
}

void CombatStage::OnAbilityStarted(const std::string& aestheticName, Core::ContextContainer& context)
{
    auto gameData = Optional<Core::Data::IGameData>();
    // Here the name is looked up in the game's data as a display package, not among the looks that
    // OnAction uses; an unknown one shows nothing.
    auto package =
        gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(aestheticName, false) : nullptr;
    Core::EntityPtr source = EntityAt(context, Keys::Source);
    if (package == nullptr || source == nullptr)
    {
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    // The result is discarded, so the worker goes on without waiting for the ability's display.
    RunOnMainThread([self, package, source] { static_cast<void>(ShowActiveAbility(self, package, source)); });
}

void CombatStage::OnAbilityCompleted(Core::ContextContainer& context)
{
    Core::EntityPtr source = EntityAt(context, Keys::Source);
    if (source == nullptr)
    {
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    // Only the id is captured, since it is all that is needed to find the entry again on the main
    // thread.
    RunOnMainThread(
        [self, id = source->instanceId]
        {
            CombatStage* stage = self.Get();
            CombatHUDScreen* screen = stage != nullptr ? stage->hud() : nullptr;
            EngineLib::ModelContext* context = screen != nullptr ? screen->modelContext() : nullptr;
            if (context == nullptr)
            {
                return;
            }
            std::optional<Core::Value> stored = (*context)["ActiveAbilities"];
            const auto* list = stored.has_value() ? stored->GetList() : nullptr;
            if (list == nullptr || *list == nullptr)
            {
                return;
            }
            // The entry is removed from a copy, which then replaces the stored list, so whoever
            // still holds the old list does not see it change underneath.
            auto copy = std::make_shared<Core::ValueList>(**list);
            for (auto entry = copy->begin(); entry != copy->end(); ++entry)
            {
                const auto* map = entry->GetMap();
                if (map != nullptr && *map != nullptr && EntityIdOf(**map) == id)
                {
                    // Only the first entry of this entity goes, so with two of them listed one
                    // stays. The loop has to end here, because erasing invalidates the iterator.
                    copy->erase(entry);
                    break;
                }
            }
            context->SetValue("ActiveAbilities", Core::Value(copy));
        });
}

// Called on the main thread once the fight's task has ended. It goes by the health the entities
// hold at that time, not by events.
void CombatStage::ShowTheFallen()
{
    // The visuals of the fight's last blows are dropped once it has ended; whoever they felled falls now.
    for (const Core::EntityPtr& side : {m_left, m_right})
    {
        for (const Core::EntityPtr& leader : side != nullptr ? side->AllEquipment() : std::vector<Core::EntityPtr>())
        {
            std::vector<Core::EntityPtr> units;
            leader->GetChildren("Unit", units);
            for (const Core::EntityPtr& unit : units)
            {
                EntityHandler* visual = GetEntityController(unit->instanceId);
                // Units without a visual are passed over, and those already shown as dead are not
                // felled a second time.
                if (visual != nullptr && unit->health <= 0.0 && !visual->isDead())
                {
                    visual->SetIsDead(true);
                }
            }
            // Comes after the leader's units and also when none of them changed, so the bars end
            // on the final health.
            SetLeaderHealthContext(leader);
        }
    }
}

// Writes a leader's health as the sum over its units, to its own visual and to its HUD card.
// Either may be missing, and the other is still written.
void CombatStage::SetLeaderHealthContext(const Core::EntityPtr& leader)
{
    if (leader == nullptr)
    {
        return;
    }
    std::vector<Core::EntityPtr> units;
    leader->GetChildren("Unit", units);
    double health = 0.0;
    double maximum = 0.0;
    for (const Core::EntityPtr& unit : units)
    {
        // Two units with 30 and 50 health and a Health stat of 100 each give 80 of 200, a share of
        // 0.4. A unit without the stat adds its health but nothing to the maximum.
        health += unit->health;
        std::int64_t stat = 0;
        if (unit->TryGetStat("Health", stat))
        {
            maximum += static_cast<double>(stat);
        }
    }
    // The test keeps a leader without units, or with a maximum of 0, from dividing by zero; its
    // bar is empty.
    const float share = maximum > 0.0 ? static_cast<float>(health / maximum) : 0.0F;
    // The leader's own bar on the stage shows its units' health together, as its card does.
    EntityHandler* visual = GetEntityController(leader->instanceId);
    if (EngineLib::ModelContext* own = visual != nullptr ? visual->modelContext() : nullptr)
    {
        own->SetValue("HealthPercent", Core::Value(share));
    }
    // A leader whose every unit has fallen is beaten: it falls with them, and rises again with a revived one.
    const bool beaten =
        !units.empty() && std::ranges::all_of(units, [](const Core::EntityPtr& unit) { return unit->health <= 0.0; });
    // Set only on a change, so repeated refreshes do not fell or raise the leader again. A leader
    // without units is not beaten: all_of is true for an empty range, hence the separate check for
    // that.
    if (visual != nullptr && visual->isDead() != beaten)
    {
        visual->SetIsDead(beaten);
    }
    CombatHUDScreen* screen = hud();
    EngineLib::ModelContext* context =
        screen != nullptr ? screen->GetLeaderHUDContextInstant(leader->instanceId) : nullptr;
    if (context == nullptr)
    {
        return;
    }
    // Rounded up, so a remainder of 0.4 shows as 1 and not as 0 while a unit still stands; the
    // share keeps the exact sum.
    context->SetValue("Health", Core::Value(std::ceil(health)));
    context->SetValue("HealthMax", Core::Value(maximum));
    context->SetValue("HealthPercent", Core::Value(share));
}

// Collects an entity for the refresh in OnLateUpdate. One hit several times before that is listed
// once, and null is ignored.
void CombatStage::AddHandlerLateUpdate(const Core::EntityPtr& entity)
{
    if (entity == nullptr)
    {
        return;
    }
    const std::lock_guard lock(m_resultsMutex);
    if (std::find(m_lateUpdateEntities.begin(), m_lateUpdateEntities.end(), entity) == m_lateUpdateEntities.end())
    {
        m_lateUpdateEntities.push_back(entity);
    }
}

void CombatStage::OnLateUpdate()
{
    Stage::OnLateUpdate();
    std::vector<Core::EntityPtr> entities;
    {
        const std::lock_guard lock(m_resultsMutex);
        // Swapped out so that the lock is not held during the refresh; entities added from now on
        // belong to a later update.
        entities.swap(m_lateUpdateEntities);
    }
    if (entities.empty())
    {
        return;
    }
    // Not through the fight's queue: the last blows of a quick fight are shown after the fight has ended.
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    // The coroutine takes its data as parameters and captures nothing: parameters are copied into
    // its frame, while captures would die with the lambda although the coroutine may still be
    // suspended.
    const auto refresh = [](Engine::Handle<CombatStage> self, std::vector<Core::EntityPtr> entities) -> Core::Task<>
    {
        for (const Core::EntityPtr& entity : entities)
        {
            // One entity after another, each awaited before the next begins.
            co_await RefreshDisplay(self, entity, true);
        }
    };
    if (auto utility = Optional<Core::IBehaviourUtility>())
    {
        utility->RunOnEndOfFrame([refresh, self, entities] { static_cast<void>(refresh(self, entities)); });
    }
}

} // namespace Scripts
