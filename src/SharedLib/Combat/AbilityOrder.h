#pragma once
/// The order in which a unit considers its abilities: by the names of their
/// status definitions under the root collation of the Unicode collation
/// algorithm (the linguistic order that belongs to no language), the same on
/// every machine and in every locale.
///
/// So punctuation and symbols come before digits and digits before letters,
/// accents and case count only between names that are otherwise equal, and
/// lower case comes before upper case. The sort is stable: two abilities of one
/// definition keep the order the status container gave.

#include <string_view>
#include <vector>

#include "SharedLib/Statuses/StatusInstance.h"

namespace Quarrin::Simulation
{

class AbilityOrder
{
public:
    /// Negative, zero or positive as `a` sorts before, with or after `b`; both are UTF-8.
    static int CompareNames(std::string_view a, std::string_view b);
    /// Sorts `abilities` in place by their definitions' names.
    static void Sort(std::vector<Core::StatusPtr>& abilities);
};

} // namespace Quarrin::Simulation
