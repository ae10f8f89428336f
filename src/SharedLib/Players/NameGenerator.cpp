#include "SharedLib/Players/NameGenerator.h"

#include <span>

namespace Core
{

namespace
{

constexpr std::string_view CALLER = "GetRandomName";

std::string_view Pick(std::span<const std::string_view> table, CoreRandom& random)
{
    return table[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(table.size()), CALLER))];
}

void Append(std::string& builder, std::string_view pick)
{
    const bool first = builder.empty();
    for (const char letter : pick)
    {
        builder += first && letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
}

} // namespace

std::string NameGenerator::GetRandomName(CoreRandom& random) const
{
    // Each call builds in a text of its own: the leaderboard screen and the offline server's worker draw names
    // at the same time.
    std::string name;
    const auto length = static_cast<std::size_t>(random.Range(4, 13, CALLER));
    bool vowelNext = random.Range(0, 2, CALLER) == 0;
    while (name.size() < length)
    {
        const std::int32_t rarity = random.Range(0, 20, CALLER);
        if (vowelNext)
        {
            Append(name, Pick(rarity != 0 ? std::span<const std::string_view>(VOWELS)
                                          : std::span<const std::string_view>(RARE_VOWELS),
                              random));
            vowelNext = random.Range(0, 6, CALLER) > 4;
            continue;
        }
        // A pair is only taken while two characters are still missing, so a name never runs past its length;
        // the second draw is made only then.
        const bool pair = name.size() + 1 < length && random.Range(0, 15, CALLER) > 13;
        std::span<const std::string_view> table = CONTESTANTS;
        if (rarity == 0)
        {
            table = RARE_CONTESTANTS;
        }
        else if (pair)
        {
            table = CONTESTANT_PAIRS;
        }
        Append(name, Pick(table, random));
        vowelNext = pair || random.Range(0, 10, CALLER) > 0;
    }
    return name;
}

} // namespace Core
