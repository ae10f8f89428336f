/*
 * Compile-time texts under which conversions store display values and later look them up. The
 * groups follow the kind of object and are not scopes: `Level` serves entities and bonuses,
 * `Health` serves entities and slots. A key fixes no type, so the value under `Instance` or
 * `Amount` depends on the dictionary that holds it. Each constant is a view of a literal, and
 * `Put` and `Find` build a `std::string` from it per call. Changing a text changes the key for
 * writers and readers that use the constant, but not in data packages or places that spell the
 * text out.
 */
#pragma once
/// The keys of display dictionaries, named once. Every conversion writes and
/// every reader looks up through these constants, so a key cannot drift apart
/// between the writer and the view that shows it.

#include <string_view>

namespace ModelBinding::DisplayKeys
{

// Written by the frame for every object with a display package.
inline constexpr std::string_view DATA_NAME = "DataName";
// Holds the nested dictionary of presentation values. It differs from `PACKAGE_AESTHETIC` by its
// capital letter alone, and that one names the package entry from which the aesthetic's name is
// read.
inline constexpr std::string_view AESTHETIC = "Aesthetic";
inline constexpr std::string_view NO_AESTHETIC = "None";
inline constexpr std::string_view DISPLAY = "Display";
inline constexpr std::string_view CONTEXT = "Context";
// The live object behind the display: the entity itself in an entity's dictionary, a `DisplaySlot`
// of holder and index in a slot's.
inline constexpr std::string_view INSTANCE = "Instance";
// For a status this is the definition's name; for a level bonus it is the localised text of
// `locNameId`.
inline constexpr std::string_view NAME = "Name";
// A finished text with its live values filled in, made from the id under `locDescId`. It is absent
// when the package has no such entry.
inline constexpr std::string_view DESCRIPTION = "Description";
inline constexpr std::string_view CONDITION = "Condition";
inline constexpr std::string_view INDEX = "Index";

// Shared by many conversions.
inline constexpr std::string_view AMOUNT = "Amount";
// For an entity this is the level to show, which can differ from the entity's own: a rune listed
// among level bonuses shows the level of its slot.
inline constexpr std::string_view LEVEL = "Level";
// The persistent id of an entity, written only when it has one. `INSTANCE_ID` is written for an
// entity either way.
inline constexpr std::string_view ID = "ID";
inline constexpr std::string_view STACKABLE = "Stackable";
inline constexpr std::string_view TIMER = "Timer";
inline constexpr std::string_view COSTS = "Costs";
inline constexpr std::string_view PREMIUM_COSTS = "PremiumCosts";
inline constexpr std::string_view COSTS_MISSING = "CostsMissing";
inline constexpr std::string_view COST_OBTAINABLES = "CostObtainables";
inline constexpr std::string_view CAN_AFFORD = "CanAfford";
inline constexpr std::string_view CAN_AFFORD_PREMIUM = "CanAffordPremium";
inline constexpr std::string_view CAN_PURCHASE = "CanPurchase";
inline constexpr std::string_view CAN_UPGRADE = "CanUpgrade";
// Written only when the maximum is positive, so a reader must expect it to be absent. In a slot it
// is the sum over the slot's entities.
inline constexpr std::string_view HEALTH = "Health";
inline constexpr std::string_view HEALTH_MAX = "HealthMax";
// A fraction rather than a number out of a hundred: 50 health of 200 is stored as 0.25.
inline constexpr std::string_view HEALTH_PERCENT = "HealthPercent";
inline constexpr std::string_view REWARDS = "Rewards";
inline constexpr std::string_view NEXT_LEVEL = "NextLevel";
inline constexpr std::string_view OBTAINABLES = "Obtainables";
inline constexpr std::string_view POINTS = "Points";
inline constexpr std::string_view IS_RANKED = "IsRanked";
inline constexpr std::string_view IS_FINISHED = "IsFinished";
// Taken from a status that an equip rule names. It is absent when no such status has a cooldown.
inline constexpr std::string_view COOLDOWN = "Cooldown";

// Presentation values read out of an aesthetic or a display package.
inline constexpr std::string_view PACKAGE_AESTHETIC = "aesthetic";
// Entry names inside a display package, spelled as the package data spells them. A changed letter
// makes the look-up miss, and the text is then left out.
inline constexpr std::string_view LOC_NAME_ID = "locNameId";
inline constexpr std::string_view LOC_DESC_ID = "locDescId";
inline constexpr std::string_view DISPLAY_LEVEL = "displayLevel";
// A number added to a stat before it is shown. The entity conversion reads it from the aesthetic,
// before the package's entries are laid over it.
inline constexpr std::string_view DISPLAY_OFFSET = "displayOffset";
inline constexpr std::string_view UNDISCOVERED = "undiscovered";
inline constexpr std::string_view STAT_WEIGHT_IGNORE_VALUE = "StatWeightIgnoreValue";

// Owned items, obtainables and costs.
inline constexpr std::string_view PLAYER_OWNED_AMOUNT = "PlayerOwnedAmount";
inline constexpr std::string_view AFFORD_COLOR = "AffordColor";
inline constexpr std::string_view AMOUNT_TARGET = "AmountTarget";
inline constexpr std::string_view PERCENT_COMPLETE = "PercentComplete";
inline constexpr std::string_view DESIRED_SCREEN = "DesiredScreen";
inline constexpr std::string_view TOTAL_NUM_CHOICES = "TotalNumChoices";
inline constexpr std::string_view DIFFICULTY = "Difficulty";
inline constexpr std::string_view PERCENT_CHANCE = "PercentChance";
inline constexpr std::string_view ADDITIVE = "Additive";
inline constexpr std::string_view PERCENT = "Percent";
inline constexpr std::string_view REDUCTION = "Reduction";
inline constexpr std::string_view VALUE = "Value";
inline constexpr std::string_view NUM_TIMES = "NumTimes";

// Entities, slots, statuses and level bonuses.
inline constexpr std::string_view INSTANCE_ID = "InstanceId";
// True when the entity has a persistent id; no owner is compared.
inline constexpr std::string_view PLAYER_OWNED = "PlayerOwned";
inline constexpr std::string_view IS_DEAD = "IsDead";
// The inverse of having data for a next level. When true, the experience and next-level cost
// entries are not written.
inline constexpr std::string_view IS_MAX_LEVEL = "IsMaxLevel";
inline constexpr std::string_view EXPERIENCE = "Experience";
inline constexpr std::string_view EXPERIENCE_FOR_NEXT_LEVEL = "ExperienceForNextLevel";
// A fraction, as the health one is: 150 of 600 experience is stored as 0.25.
inline constexpr std::string_view EXPERIENCE_PERCENT = "ExperiencePercent";
inline constexpr std::string_view NEXT_LEVEL_COSTS = "NextLevelCosts";
inline constexpr std::string_view CAN_AFFORD_NEXT_LEVEL = "CanAffordNextLevel";
// A dictionary keyed by slot name, not a list, so two slots of one name would share a single
// entry.
inline constexpr std::string_view EQUIPMENT = "Equipment";
inline constexpr std::string_view SLOT_SIZE = "SlotSize";
inline constexpr std::string_view EQUIPPED_BY_ID = "EquippedById";
// One of the texts `SelfTeam`, `FriendlyTeam` or `EnemyTeam`, not a colour value.
inline constexpr std::string_view TEAM_COLOR = "TeamColor";
// For equipment this list also takes the bonuses that grant an entity, whether or not their level
// has been reached.
inline constexpr std::string_view LEVEL_BONUSES = "LevelBonuses";
inline constexpr std::string_view FUTURE_LEVEL_BONUSES = "FutureLevelBonuses";
// A list of small dictionaries, each with an aesthetic and an `Amount` that holds a finished line
// of text instead of a number.
inline constexpr std::string_view STATS = "Stats";
inline constexpr std::string_view STATUSES = "Statuses";
inline constexpr std::string_view SIZE_LIMIT = "SizeLimit";
inline constexpr std::string_view SIZE_CONSUMED = "SizeConsumed";
// True when the consumed size equals the limit.
inline constexpr std::string_view IS_FULL = "IsFull";
inline constexpr std::string_view ENTITIES = "Entities";
// Written for a status only when its duration is above zero, so absence stands for no remaining
// time to show.
inline constexpr std::string_view DURATION = "Duration";
inline constexpr std::string_view BOOSTS = "Boosts";

// Buildings.
inline constexpr std::string_view BUILDING_NAME = "BuildingName";
inline constexpr std::string_view BUILDING = "Building";
inline constexpr std::string_view COLLECTIONS = "Collections";
inline constexpr std::string_view UPGRADES = "Upgrades";
inline constexpr std::string_view UPGRADE_NAME = "UpgradeName";
inline constexpr std::string_view CURRENT_LEVEL = "CurrentLevel";
inline constexpr std::string_view UPGRADABLE_STATE = "UpgradableState";
inline constexpr std::string_view NUM_COLLECTABLE = "NumCollectable";
inline constexpr std::string_view NUM_COLLECTABLE_MORE_THAN_ONE = "NumCollectableMoreThanOne";
inline constexpr std::string_view NUM_COLLECT_MAX = "NumCollectMax";
inline constexpr std::string_view CAN_COLLECT = "CanCollect";

// Stores and salvagers.
inline constexpr std::string_view STATIC_INVENTORY = "StaticInventory";
inline constexpr std::string_view DYNAMIC_INVENTORY = "DynamicInventory";
inline constexpr std::string_view HAS_REFRESH_TIMER = "HasRefreshTimer";
inline constexpr std::string_view NUM_DYNAMIC_ITEMS = "NumDynamicItems";
inline constexpr std::string_view REFRESH_COST = "RefreshCost";
inline constexpr std::string_view IS_SALVAGER = "IsSalvager";
inline constexpr std::string_view AMOUNT_PURCHASED = "AmountPurchased";
inline constexpr std::string_view AMOUNT_LIMIT = "AmountLimit";
inline constexpr std::string_view DYNAMIC_INSTANCE = "DynamicInstance";
inline constexpr std::string_view STORE_INSTANCE = "StoreInstance";
inline constexpr std::string_view BUCKET = "Bucket";
inline constexpr std::string_view INVENTORY = "Inventory";
inline constexpr std::string_view OBTAINABLE = "Obtainable";

// Conditions, difficulties, dungeons and player variables.
inline constexpr std::string_view PASSED = "Passed";
inline constexpr std::string_view REWARD_MULTIPLIER = "RewardMultiplier";
inline constexpr std::string_view EXIT_COST = "ExitCost";
inline constexpr std::string_view CAN_AFFORD_EXIT_COST = "CanAffordExitCost";
inline constexpr std::string_view NUMBER = "Number";

// Leaderboards.
inline constexpr std::string_view LEADERBOARD_ID = "LeaderboardId";
inline constexpr std::string_view RANK = "Rank";
inline constexpr std::string_view RANK_PERCENT = "RankPercent";
inline constexpr std::string_view IS_RANK_ODD = "IsRankOdd";
inline constexpr std::string_view PLAYER_ID = "PlayerId";
inline constexpr std::string_view PARTICIPANT = "Participant";
inline constexpr std::string_view MILLISECONDS_UNTIL_NEXT = "MillisecondsUntilNext";
inline constexpr std::string_view OBJECTIVES = "Objectives";
inline constexpr std::string_view RANK_MAX = "RankMax";
inline constexpr std::string_view RANK_MAX_PERCENT = "RankMaxPercent";
inline constexpr std::string_view RANK_MAX_TEXT = "RankMaxText";
inline constexpr std::string_view RANK_MIN = "RankMin";
inline constexpr std::string_view RANK_MIN_PERCENT = "RankMinPercent";
inline constexpr std::string_view RANK_MIN_TEXT = "RankMinText";

// Offers, products and other players.
inline constexpr std::string_view ACTIVE = "Active";
inline constexpr std::string_view NEXT_SECONDS = "NextSeconds";
inline constexpr std::string_view HIGHLIGHT_OBTAINABLE = "HighlightObtainable";
inline constexpr std::string_view CONDITION_PASSED = "ConditionPassed";
inline constexpr std::string_view TITLE = "Title";
inline constexpr std::string_view CURRENCY_CODE = "CurrencyCode";
inline constexpr std::string_view LOC_PRICE = "LocPrice";
inline constexpr std::string_view LOC_PRICE_STRING = "LocPriceString";
// This key and the ones down to `loadout` begin in lower case, unlike their neighbours; keep the
// spelling exact.
inline constexpr std::string_view USER_ID = "userId";
inline constexpr std::string_view USER_NAME = "userName";
inline constexpr std::string_view USER_NAME_ID = "userNameId";
inline constexpr std::string_view RANKING = "ranking";
inline constexpr std::string_view RATING = "rating";
inline constexpr std::string_view LOADOUT = "loadout";
/// Beside the display of a party made for it alone: whatever releases the party when the display goes.
inline constexpr std::string_view MADE_FOR_DISPLAY = "MadeForDisplay";

} // namespace ModelBinding::DisplayKeys
