#pragma once
/// The names of the fifty shared actions in their fixed order, and how each
/// family of handlers offers its own.
///
/// The order is what GetActions reports and what the server lists. A family
/// (flow, value, damage, status, combat, reward) provides one factory that
/// answers a new handler for each name it owns and null for any other; the
/// library asks every family in BaseActions.cpp for every name in this order.

#include <array>
#include <memory>
#include <string_view>

#include "SharedLib/Actions/IAction.h"

namespace Core::Actions
{

inline constexpr std::array<std::string_view, 50> BASE_ACTION_NAMES = {
    "DebugLog",
    "Damage",
    "DamageRelative",
    "DamageStatus",
    "DamageHealthBased",
    "DamageDistributed",
    "Heal",
    "HealPercent",
    "HealRelative",
    "HealStatus",
    "HealDistributed",
    "InstantTurn",
    "Conditional",
    "Repeat",
    "Spawn",
    "AddStatus",
    "TemporaryStatusRules",
    "TemporarySelfStatusRules",
    "EquipStatus",
    "EquipStatusPlayEvent",
    "RemoveStatus",
    "CopyStatus",
    "CopyStatusTo",
    "StatusDuration",
    "RandomStatusDuration",
    "AddStatusRelativeValue",
    "SpawnRandom",
    "RunChildRules",
    "Target",
    "AddEntityResource",
    "RemoveEntityResource",
    "SetTrueOnParent",
    "SetTrueOnContext",
    "PlayAesthetic",
    "SetRuleCancel",
    "MultiplyValue",
    "MultiplyValueFromHealth",
    "BonusValueFromHealth",
    "MultiplyValueFromLowHealth",
    "BonusValueFromLowHealth",
    "InsecureObtainables",
    "SecureObtainables",
    "InsecureProbability",
    "SecureImmediateChoiceBox",
    "UserGuide",
    "CombatTurnProgress",
    "RunEquipmentRules",
    "CloneEquipment",
    "UnequipSelf",
    "NoAction",
};

/// A family's factory: a new handler for a name the family owns, else null.
using ActionFactory = std::shared_ptr<IAction> (*)(std::string_view name);

/// The flow actions (Flow/FlowActions.h) and the value and flag actions (Value/ValueActions.h).
std::shared_ptr<IAction> MakeFlowAction(std::string_view name);
std::shared_ptr<IAction> MakeValueAction(std::string_view name);
/// The damage and healing actions (Health/HealthActions.h).
std::shared_ptr<IAction> MakeHealthAction(std::string_view name);
/// The status actions (Status/StatusActions.h).
std::shared_ptr<IAction> MakeStatusAction(std::string_view name);
/// The combat and entity actions (Combat/CombatActions.h).
std::shared_ptr<IAction> MakeCombatAction(std::string_view name);
/// The reward actions (Reward/RewardActions.h).
std::shared_ptr<IAction> MakeRewardAction(std::string_view name);

} // namespace Core::Actions
