/*
 * Builds complete fights out of definitions made in code, on top of the registry in CombatWorld.
 * The constructor supplies an action library with two extra actions, registers the entity manager,
 * then stores the tuning and the bestiary as game data. A test makes a party from a loadout name,
 * passes it to Fight with an enemy loadout and a seed, and gets back the parameters that hold the
 * simulator. Damage is driven by data: a kind carries statuses, a status carries an ability, and
 * the ability's rule names the action to run. Fights and parties stay recorded here until Discard
 * or the destructor releases them.
 */
#pragma once
/// Whole fights: the combat registry with the entity manager and the
/// combat set-up, the tuning a fight reads, and a small bestiary of parties.
///
/// Hits are dealt by "Strike", a plain blow kept here for the fights under
/// test: the rule's value comes off the target's health (after the target's
/// before-events had their say), and a target brought to 0 dies in the
/// target container.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Actions/RuleAction.h"
#include "SharedLib/Combat/CombatWorld.h"
#include "SharedLib/Combat/FightTrace.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityManager.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Testing
{

class Strike final : public Core::Actions::RuleAction
{
protected:
    void RuleExecute(const Core::Data::RuleDefinition& rule, Core::ContextContainer& context,
                     Core::Systems::IGameSystems& gameSystems) override
    {
        Core::ContextRead<Core::EntityInstance> target;
        // A target already at 0 or below is left alone, so a further blow in the same volley
        // neither writes a second hit nor reports a second death.
        if (!context.TryGetValueAs<Core::EntityInstance>(Core::Data::Consts::Target, target) || target == nullptr ||
            target->health <= 0.0)
        {
            return;
        }
        // Health is not clamped: a Goblin at 4 struck for 9 ends at -5, and the trace shows that
        // number.
        target->health -= context.GetValueAs<double>(Core::Data::Consts::Value);
        // Played after the subtraction, so the event sees the health that is left, and before
        // Death, so the hit comes ahead of whatever the death sets off.
        PlayAesthetic(rule, context, gameSystems);
        if (target->health > 0.0)
        {
            return;
        }
        Core::ContextRead<Core::ITargetContainer> targets;
        // Without a container in the context the target simply stays at 0 or below and no death is
        // reported.
        if (context.TryGetValueAs<Core::ITargetContainer>("TargetContainer", targets) && targets != nullptr)
        {
            targets->Death(target, context);
        }
    }
};

/// Gives the target another turn at once, from inside the turn running now, while the "Grants" count in the
/// target's own context lasts; for ever when it has none.
class GrantTurn final : public Core::Actions::RuleAction
{
protected:
    void RuleExecute(const Core::Data::RuleDefinition&, Core::ContextContainer& context,
                     Core::Systems::IGameSystems&) override
    {
        // The calling context must carry the target and the combat simulation, and the target
        // needs a context of its own, since the count is kept there and not in the calling one.
        const auto target = context.GetValueAs<Core::EntityInstance>(Core::Data::Consts::Target);
        if (const Core::Value* grants = target->context->Find(GRANTS); grants != nullptr)
        {
            const std::int32_t left = target->context->GetValueAs<std::int32_t>(GRANTS);
            if (left <= 0)
            {
                return;
            }
            // Lowered before the turn is granted, because that turn may run this action again and
            // must find the new count. With a count of 1, 0 is stored first, so a nested run
            // returns at once instead of recursing.
            target->context->Set(GRANTS, Core::Value(left - 1));
        }
        context.GetValueAs<Core::ICombatSimulation>(Core::Data::Consts::CombatSim)->InstantTurn(target, context);
    }

public:
    // The key a test sets on the target's own context, as a 32-bit integer, to bound the granted
    // turns.
    static constexpr Core::StringId GRANTS = Core::GetID("Grants");
};

// Adds the test actions under the names that rules give in their function field. "PlayAesthetic",
// which the heralds use, is not added here and has to come from the base library.
class FightActions final : public Core::Actions::ActionLibrary
{
public:
    explicit FightActions(Core::Systems::IGameSystems* systems) : ActionLibrary(systems)
    {
        AddAction("Strike", std::make_shared<Strike>());
        AddAction("GrantTurn", std::make_shared<GrantTurn>());
    }
};

class FightWorld
{
public:
    using Parameters = Quarrin::UtilityFunctions::CombatSimulationParameters;

    // An empty `speedTarget` leaves that tuning variable out altogether, which differs from
    // passing 0, stored as "0".
    explicit FightWorld(std::int32_t stalemateRounds = 20, std::optional<std::int32_t> speedTarget = 100)
        : world([](Core::Systems::IGameSystems* systems) { return std::make_shared<FightActions>(systems); })
    {
        // The manager receives raw pointers into `world`, so `world` has to outlive it.
        entities = std::make_shared<Core::EntityManager>(
            Core::EntityManager::Services{world.game.reference, &world.systems, world.conditions.get(),
                                          world.rules.get(), nullptr, nullptr, nullptr});
        // Registered before the systems are handed to `utility`, so the manager is already among
        // them at that point.
        world.systems.RegisterSystem<Core::IEntityManager>(entities, false);
        utility.SetCollaborators(world.systems);

        auto tuning = std::make_shared<Core::Data::GlobalData>();
        tuning->SetName("Tuning");
        // Global variables are kept as text, so the number 20 is stored as "20".
        tuning->globalVariables["CombatStalemateRounds"] = std::to_string(stalemateRounds);
        if (speedTarget.has_value())
        {
            tuning->globalVariables["CombatTurnSpeedTarget"] = std::to_string(*speedTarget);
        }
        world.game.Put(tuning);
        DefineBestiary();
    }

    // The body runs before any member is destroyed, so fights and parties are released while the
    // registry and the entity manager still exist.
    ~FightWorld() { Discard(); }

    /// Lets go of every fight and party made so far.
    void Discard()
    {
        for (Parameters& fight : fights)
        {
            // Fights go first, ahead of the parties they were built from.
            fight.Release();
        }
        for (const Core::EntityPtr& party : parties)
        {
            party->ReleaseTree();
        }
        // Ends the life of every Parameters reference that Fight has returned; callers must not
        // use one after this.
        fights.clear();
        parties.clear();
        if (calling != nullptr)
        {
            // The pointer is kept, so Dispose is called again when the destructor follows an
            // explicit Discard.
            calling->Dispose();
        }
    }

    FightWorld(const FightWorld&) = delete;
    FightWorld& operator=(const FightWorld&) = delete;

    /// A rule running `function` with `value`, tagged `tags`.
    static std::shared_ptr<Core::Data::RuleDefinition> Rule(const std::string& name, const std::string& function,
                                                            double value, std::vector<std::string> tags = {})
    {
        // The rule is not put into the game data; it is reached only through the status or ability
        // that holds it.
        auto rule = std::make_shared<Core::Data::RuleDefinition>();
        rule->SetName(name);
        rule->function.Set(function);
        rule->value = value;
        rule->tags.assign(tags.begin(), tags.end());
        return rule;
    }

    /// A status that runs `rules` on `ruleEvent`.
    std::shared_ptr<Core::Data::StatusDefinition> Reaction(const std::string& name, const std::string& ruleEvent,
                                                           std::shared_ptr<Core::Data::RuleDefinition> rule)
    {
        auto status = std::make_shared<Core::Data::StatusDefinition>();
        status->SetName(name);
        status->ruleEvent.Set(ruleEvent);
        status->rules.push_back(std::move(rule));
        world.game.Put(status);
        return status;
    }

    /// An ability that strikes `amount` of the `type` ("Enemy", "Ally" ...) tagged `tag` for `damage`, with an
    /// auto-choice `weight`; the blow is the action `function`, the plain "Strike" unless a test asks for another.
    std::shared_ptr<Core::Data::StatusDefinition> Ability(const std::string& name, double damage, double amount,
                                                          std::int32_t weight, const std::string& tag = "Unit",
                                                          const std::string& type = "Enemy",
                                                          const std::string& function = "Strike")
    {
        // Builds the chain from the inside out and derives the names from one stem: "Slash" gives
        // "SlashAim", "SlashAbility", "SlashHit" and the swing look "SlashSwing". Only the status
        // at the end is put into the game data, and it keeps the rest alive.
        auto target = std::make_shared<Core::Data::TargetDefinition>();
        target->SetName(name + "Aim");
        target->type.Set(type);
        target->tag.Set(tag);
        target->amount = Core::Data::BoostableNumber(amount);
        auto ability = std::make_shared<Core::Data::AbilityDefinition>();
        ability->SetName(name + "Ability");
        ability->aesthetic.Set(name + "Swing");
        ability->target = target;
        auto hit = Rule(name + "Hit", function, damage, {"Hit"});
        // Names the event a status made by Reaction can listen for to act before the blow lands.
        hit->beforeTargetEvents.push_back("BeforeHit");
        hit->aesthetic.Set(name + "Hit");
        // The trace adds the value only to events of this name or ending in "Experience", so a
        // plain Slash reads "Hit SlashHit ... value=9".
        hit->aestheticEvent.Set("Hit");
        ability->rules.push_back(hit);
        auto choice = std::make_shared<Core::Data::AbilityAutoChoiceDefinition>();
        choice->weight = weight;
        ability->autoChoice = choice;
        auto status = std::make_shared<Core::Data::StatusDefinition>();
        status->SetName(name);
        status->activeAbility = ability;
        world.game.Put(status);
        return status;
    }

    /// An entity kind with `tags`, stats and statuses it is born with.
    void Kind(const std::string& name, std::vector<std::string> tags, std::vector<std::pair<std::string, double>> stats,
              std::vector<std::shared_ptr<Core::Data::StatusDefinition>> statuses = {}, std::string slotName = {},
              std::string slotCondition = {})
    {
        auto definition = std::make_shared<Core::Data::EntityDefinition>();
        definition->SetName(name);
        definition->tags.assign(tags.begin(), tags.end());
        definition->aesthetic.Set(name + "Look");
        definition->sizeInSlot = Core::Data::BoostableNumber(1.0);
        Core::Data::DataDictionary<Core::Data::BoostableNumber> defaults;
        for (const auto& [stat, value] : stats)
        {
            defaults.Add(stat, Core::Data::BoostableNumber(value));
        }
        definition->defaultStats = std::move(defaults);
        for (const auto& status : statuses)
        {
            // Each status gets a bonus entry of its own, with everything but the status left at
            // its default.
            Core::Data::EntityLevelBonus& bonus = definition->levelBonuses.emplace_back();
            bonus.status = status;
        }
        // An empty slot name means the kind gets no slots definition at all, as for Knight, Archer
        // and Goblin.
        if (!slotName.empty())
        {
            auto slots = std::make_shared<Core::Data::SlotsDefinition>();
            slots->SetName(name + "Slots");
            Core::Data::SlotData& slot = slots->slots.emplace_back();
            slot.slotName.Set(slotName);
            // Refers by name to condition data such as "IsUnit", which DefineBestiary stores.
            slot.condition.Set(slotCondition);
            slot.limit = Core::Data::BoostableNumber(10.0);
            definition->slotData = slots;
        }
        world.game.Put(definition);
    }

    /// A loadout of `entity` holding the loadouts `equipment`.
    void Loadout(const std::string& name, const std::string& entity, const std::vector<std::string>& equipment)
    {
        auto loadout = std::make_shared<Core::Data::EntityLoadoutDefinition>();
        loadout->SetName(name);
        loadout->entity.Set(entity);
        for (const std::string& item : equipment)
        {
            // Items are looked up right away, so every loadout named in `equipment` must have been
            // defined before this call.
            loadout->equipment.push_back(world.game.data->GetData<Core::Data::EntityLoadoutDefinition>(item));
        }
        world.game.Put(loadout);
    }

    /// A party built from its loadout; released with the world.
    Core::EntityPtr Party(const std::string& loadoutName, std::int32_t level = 1)
    {
        const auto loadout = world.game.data->GetData<Core::Data::EntityLoadoutDefinition>(loadoutName);
        Core::EntityPtr party = utility.CreateFromLoadout(*loadout, level, world.systems, nullptr, nullptr);
        // Recorded so that Discard can release the whole tree; the caller need not do it.
        parties.push_back(party);
        return party;
    }

    /// A fight of `player` against the loadout `enemy`, seeded with `seed` through the caller's "Value".
    Parameters& Fight(const Core::EntityPtr& player, const std::string& enemy, std::uint32_t seed)
    {
        // Only the newest calling context is kept; starting another fight replaces the one before.
        calling = std::make_unique<Core::ContextContainer>();
        // A double holds every 32-bit seed exactly, so no two seeds merge.
        calling->Set(Core::Data::Consts::Value, Core::Value(static_cast<double>(seed)));
        // Read at this moment, so a different `aesthetic` has to be assigned before the fight is
        // made.
        calling->Set(Core::Data::Consts::Aesthetic, Core::Value(aesthetic));
        Parameters& fight = fights.emplace_back();
        utility.BuildCombatSimulationParameters(enemy, 1, *calling, player, world.systems, fight);
        return fight;
    }

    /// The outcome lines that close a kept trace: the stalemate flag, every unit's health, the generator.
    static void AddOutcome(TraceAesthetic& trace, Parameters& fight)
    {
        // Reads the live simulator, so call this before Discard.
        Core::ContextContainer& context = fight.simulator->GetContext();
        trace.Add("Stalemate=" +
                  std::string(context.GetValueAs<bool>(Core::Data::Consts::Stalemate) ? "true" : "false"));
        // Leaders are not tagged "Unit", so only the fighters under them are listed.
        for (const Core::EntityPtr& unit : fight.simulator->GetTargetContainer().GetAll("Unit"))
        {
            trace.Add(TraceAesthetic::Label(*unit) + Core::Format(" hp={0}", unit->health));
        }
        Core::ContextRead<Core::CoreRandom> random;
        context.TryGetValueAs<Core::CoreRandom>(Core::Data::Consts::Random, random);
        trace.Add("generator=" + std::to_string(random->Seed()));
    }

    // Declared first, so it is built before and destroyed after the members that point into it.
    CombatWorld world;
    std::shared_ptr<Core::EntityManager> entities;
    Quarrin::UtilityFunctions utility;
    // Must stay above `aesthetic`, whose initializer copies this pointer.
    std::shared_ptr<TraceAesthetic> trace = std::make_shared<TraceAesthetic>();
    /// What the fights show their events to: the trace, unless a caller wants nothing shown.
    std::shared_ptr<Core::ICombatAesthetic> aesthetic = trace;
    std::unique_ptr<Core::ContextContainer> calling;
    // A deque, because adding at its end leaves references to earlier fights valid, which a vector
    // would not.
    std::deque<Parameters> fights;
    std::vector<Core::EntityPtr> parties;

private:
    // Makes a rule that only plays an event: name "Greet" with event "CombatStart" is traced as a
    // line beginning "CombatStart Greet".
    static std::shared_ptr<Core::Data::RuleDefinition> Herald(const std::string& name, const std::string& event)
    {
        auto rule = std::make_shared<Core::Data::RuleDefinition>();
        rule->SetName(name + "Herald");
        rule->function.Set("PlayAesthetic");
        rule->aesthetic.Set(name);
        rule->aestheticEvent.Set(event);
        return rule;
    }

    // Definitions go from the parts to the whole, since Loadout resolves its items at once:
    // conditions, abilities, kinds, unit loadouts, bands, then parties.
    void DefineBestiary()
    {
        auto unitCondition = std::make_shared<Core::Data::ConditionData>(
            "IsUnit",
            std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
                std::make_shared<Core::Data::Condition>("Tag", "Unit", "Equal", 1)},
            false);
        world.game.Put(unitCondition);
        auto leaderCondition = std::make_shared<Core::Data::ConditionData>(
            "IsLeader",
            std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
                std::make_shared<Core::Data::Condition>("Tag", "Leader", "Equal", 1)},
            false);
        world.game.Put(leaderCondition);

        // Leaders announce the start and the end of their fight, so the kept traces show both events.
        const auto greet = Reaction("Greet", "CombatStart", Herald("Greet", "CombatStart"));
        const auto farewell = Reaction("Farewell", "CombatEnd", Herald("Farewell", "CombatEnd"));
        const auto slash = Ability("Slash", 9.0, 1.0, 3);
        const auto volley = Ability("Volley", 4.0, 2.0, 3);
        const auto bite = Ability("Bite", 6.0, 1.0, 1);
        // Unaltered blows give round outcomes: two Slashes of 9 bring a Goblin from 18 to exactly
        // 0, and four Bites of 6 do the same to an Archer at 24, while a Knight at 40 falls to the
        // seventh Bite, ending at -2.
        Kind("Knight", {"Unit"}, {{"Health", 40.0}}, {slash});
        Kind("Archer", {"Unit"}, {{"Health", 24.0}}, {volley, slash});
        Kind("Goblin", {"Unit", "Monster"}, {{"Health", 18.0}}, {bite});
        // Speed sits on the leaders and Health on the units, so trace lines aimed at a leader
        // carry no "hp" part.
        Kind("Warband", {"Leader"}, {{"Speed", 20.0}}, {greet, farewell}, "Unit", "IsUnit");
        Kind("Raiders", {"Leader"}, {{"Speed", 26.0}}, {greet, farewell}, "Unit", "IsUnit");
        Kind("Party", {"Player"}, {}, {}, "Leader", "IsLeader");
        Kind("Horde", {}, {}, {}, "Leader", "IsLeader");

        for (const char* unit : {"Knight", "Archer", "Goblin"})
        {
            Loadout(std::string(unit) + "Loadout", unit, {});
        }
        Loadout("WarbandLoadout", "Warband", {"KnightLoadout", "ArcherLoadout", "KnightLoadout"});
        Loadout("RaidersLoadout", "Raiders", {"GoblinLoadout", "GoblinLoadout", "GoblinLoadout"});
        Loadout("ArcherBand", "Warband", {"ArcherLoadout", "ArcherLoadout", "ArcherLoadout"});
        Loadout("PlayerParty", "Party", {"WarbandLoadout"});
        Loadout("Skirmishers", "Party", {"ArcherBand"});
        // "Horde" names both a kind and a loadout; Fight expects the loadout name.
        Loadout("Horde", "Horde", {"RaidersLoadout"});
    }
};

} // namespace Testing
