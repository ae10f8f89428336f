#pragma once
/// The actions that give the player things. Insecure rewards wait in the
/// run's reward container until it applies or clears them; secure rewards
/// go into the inventory at once. "SecureImmediateChoiceBox" adds a choice
/// box, opens it and equips the monsters it yields, partly after a wait.
///
/// Context keys read: "BoostMap", "RewardMultiplier" (single precision),
/// "Level", "Target", and through the probability service "Random",
/// "Origin" and "Source".

#include <vector>

#include "SharedLib/Actions/RuleAction.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core::Actions
{

/// Grants the obtainables list `valueString`, each amount boosted and scaled for the context's level, as
/// insecure rewards.
class InsecureObtainables : public RuleAction
{
public:
    /// The list, in order: each amount boosted by "BoostMap", scaled for "Level" (1 when absent) and
    /// "RewardMultiplier" (1 when absent) by the global tuning, truncated toward zero, and at least 1.
    /// std::invalid_argument when the game data has no such list.
    static std::vector<Data::Obtainable> CreateObtainables(const Data::RuleDefinition& rule,
                                                           const ContextContainer& context,
                                                           Systems::IGameSystems& gameSystems);

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// The same list as secure rewards, into the inventory now.
class SecureObtainables final : public InsecureObtainables
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Grants what the probability tree `valueString` yields for the context's "Level" (0 when absent) as insecure
/// rewards.
class InsecureProbability final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Adds a box of the choice box `valueString` at the context's "Level", opens it, and equips each monster it
/// grants to the target or else to the first of the target's pieces that takes it. The opening may wait for the
/// player's choice; the rule finishes at once and the rest follows when the box has opened.
class SecureImmediateChoiceBox final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

} // namespace Core::Actions
