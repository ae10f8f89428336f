#pragma once
/// Player-like names drawn from a seeded generator: the leaderboard screen
/// names its ranks with them, the offline server its players.
///
/// The server draws the same names from the same seed, so the tables, their
/// order and every draw below are fixed. A name alternates vowels and
/// consonants, mostly, and is 4 to 12 characters long. A generator keeps no
/// state, so any number of threads may draw names from it at once.

#include <array>
#include <string>
#include <string_view>

#include "CoreLib/Random/CoreRandom.h"

namespace Core
{

class NameGenerator
{
public:
    /// "s" and "t" are listed twice, so they come up twice as often.
    static constexpr std::array<std::string_view, 19> CONTESTANTS = {"b", "c", "d", "f", "g", "h", "j", "k", "l", "m",
                                                                     "n", "p", "q", "r", "s", "s", "t", "t", "w"};
    static constexpr std::array<std::string_view, 4> RARE_CONTESTANTS = {"q", "x", "z", "v"};
    static constexpr std::array<std::string_view, 13> CONTESTANT_PAIRS = {"tt", "mm", "th", "ck", "ll", "wn", "mb",
                                                                          "rm", "ft", "st", "ch", "yn", "cr"};
    static constexpr std::array<std::string_view, 4> VOWELS = {"a", "e", "i", "o"};
    static constexpr std::array<std::string_view, 2> RARE_VOWELS = {"u", "y"};

    /// A new name; the first pick is upper-cased whole, so a name that starts with a pair starts with two
    /// capitals.
    std::string GetRandomName(CoreRandom& random) const;
};

} // namespace Core
