/*
 * Expands one macro list of names twice, so that the identifiers, their string ids and their
 * printable names cannot drift apart. The first pass defines a StringId constant per name, the
 * second fills NAMES with the same spellings in the same order, and a compile-time check then
 * fixes the number of entries. Everything is constexpr, so nothing runs at start-up and no
 * initialisation order matters. A new key is added by one X(...) line in the list, with a
 * backslash on each line but the last, and by raising the checked count. The list macro stays
 * defined after the header, while the two helper macros are undefined right after use.
 */
#pragma once
/// The fixed keys of rule contexts.
///
/// Each key is the string id of its own name, so code may pass `Consts::Target`
/// or the text "Target" with the same effect. Several keys double as the kind
/// ids of inventory rows and obtainables (Entity, Building, Scroll, Token ...),
/// which is why they must never be renamed: the server hashes the same names.

#include <array>
#include <string_view>

#include "CoreLib/Text/StringId.h"

/// The 52 key names, in their fixed order.
#define QUARRIN_CONTEXT_KEYS(X)                                                                                        \
    X(Target)                                                                                                          \
    X(Source)                                                                                                          \
    X(CombatSim)                                                                                                       \
    X(Aesthetic)                                                                                                       \
    X(Random)                                                                                                          \
    X(Level)                                                                                                           \
    X(Value)                                                                                                           \
    X(StatusHistory)                                                                                                   \
    X(Entity)                                                                                                          \
    X(Building)                                                                                                        \
    X(BuildingUpgrade)                                                                                                 \
    X(DefaultPlayer)                                                                                                   \
    X(DungeonMaster)                                                                                                   \
    X(Merchant)                                                                                                        \
    X(ChoiceBox)                                                                                                       \
    X(ChoiceNames)                                                                                                     \
    X(BoostMap)                                                                                                        \
    X(Origin)                                                                                                          \
    X(Scroll)                                                                                                          \
    X(Cancel)                                                                                                          \
    X(RuleExit)                                                                                                        \
    X(OriginStatus)                                                                                                    \
    X(Dungeon)                                                                                                         \
    X(NearEntry)                                                                                                       \
    X(NearExit)                                                                                                        \
    X(RewardMultiplier)                                                                                                \
    X(Token)                                                                                                           \
    X(Resource)                                                                                                        \
    X(Room)                                                                                                            \
    X(Success)                                                                                                         \
    X(Objective)                                                                                                       \
    X(Quest)                                                                                                           \
    X(Critical)                                                                                                        \
    X(TurnProgress)                                                                                                    \
    X(TurnExit)                                                                                                        \
    X(Choices)                                                                                                         \
    X(ChoicesRecorded)                                                                                                 \
    X(Leaderboard)                                                                                                     \
    X(Dead)                                                                                                            \
    X(RuleName)                                                                                                        \
    X(Rule)                                                                                                            \
    X(PvP)                                                                                                             \
    X(Cost)                                                                                                            \
    X(Salvager)                                                                                                        \
    X(TargetNum)                                                                                                       \
    X(Achievement)                                                                                                     \
    X(DisplayOnly)                                                                                                     \
    X(Seed)                                                                                                            \
    X(Ability)                                                                                                         \
    X(AdTicket)                                                                                                        \
    X(Stalemate)                                                                                                       \
    X(HasEquipment)

namespace Core::Data::Consts
{

// The # operator turns the argument into text exactly as it is spelled in the list, so X(Target)
// becomes `inline constexpr StringId Target = ::Core::GetID("Target");`. Changing the letter case
// of an entry therefore changes both the identifier and the text given to GetID. GetID has to be
// usable in a constant expression, or the constexpr definition does not compile. The inline
// keyword gives each key one definition shared by all source files that include the header. The
// semicolon belongs to the macro because the list puts nothing between its entries.
#define QUARRIN_CONTEXT_KEY_ID(Name) inline constexpr StringId Name = ::Core::GetID(#Name);
// Passing the helper's name without parentheses hands it over unexpanded; it is applied to each
// entry once the list has put it in place of X. The same name listed twice stops the build here as
// a redefinition. The constants live in their own namespace because some share a name with a type
// in Core, such as Value and BoostMap: inside Consts the bare name means the key, and a
// using-directive for Consts in code within Core can make such a name ambiguous. Writing
// Consts::Value avoids both.
QUARRIN_CONTEXT_KEYS(QUARRIN_CONTEXT_KEY_ID)
#undef QUARRIN_CONTEXT_KEY_ID

/// Every key name in declaration order, for diagnostics and descriptions.
inline constexpr std::array NAMES = {
#define QUARRIN_CONTEXT_KEY_NAME(Name) std::string_view(#Name),
    QUARRIN_CONTEXT_KEYS(QUARRIN_CONTEXT_KEY_NAME)
#undef QUARRIN_CONTEXT_KEY_NAME
};

// The array's size is deduced from the list, so adding or dropping an entry stops the build until
// this number is changed too, which makes a change to the key set a deliberate one. With 52
// entries the valid indexes run from 0, "Target", to 51, "HasEquipment". Only the count is
// compared: renaming an entry or swapping two still compiles, although a rename changes the id and
// a swap changes the positions in NAMES.
static_assert(NAMES.size() == 52);

} // namespace Core::Data::Consts
