#pragma once
/// The order in which a unit considers its abilities: by the names of their
/// status definitions under the root collation of the Unicode collation
/// algorithm (the linguistic order that belongs to no language), the same on
/// every machine and in every locale.
///
/// So punctuation and symbols come before digits and digits before letters,
/// accents and case count only between names that are otherwise equal, and
/// lower case comes before upper case. Two abilities of one definition
/// compare equal, and the sort is the server's own, in place and not stable:
/// such a pair ends in the order the server leaves it, which is not always the
/// order the status container gave.

#include <cstddef>
#include <span>
#include <string>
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
    /// Where each name ends up: entry i of the result is the index in `names` of the name the sort puts i-th.
    /// An introspective sort (quicksort on a median of three, heapsort past a depth of twice the bit length of
    /// the count, insertion sort at 16 or fewer, fixed exchanges for two and three), step for step the server's.
    static std::vector<std::size_t> Order(std::span<const std::string> names);
};

} // namespace Quarrin::Simulation
