#pragma once
/// The order in which a unit considers its abilities: by the names of their
/// status definitions, under one fixed comparison that reads the same on
/// every machine and in every locale.
///
/// Character by character, punctuation and other symbols come before digits,
/// digits before letters, letters compare with case ignored, bytes beyond
/// ASCII come last in byte order, and a shorter name comes before a longer one
/// it begins. Names that are then still equal are told apart by the first
/// letter that differs in case, lower case first. The sort is stable: two
/// abilities of one definition keep the order the status container gave.

#include <string_view>
#include <vector>

#include "SharedLib/Statuses/StatusInstance.h"

namespace Quarrin::Simulation
{

class AbilityOrder
{
public:
    /// Negative, zero or positive as `a` sorts before, with or after `b`.
    static int CompareNames(std::string_view a, std::string_view b);
    /// Sorts `abilities` in place by their definitions' names.
    static void Sort(std::vector<Core::StatusPtr>& abilities);
};

} // namespace Quarrin::Simulation
