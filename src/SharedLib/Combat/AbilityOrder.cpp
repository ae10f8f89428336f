#include "SharedLib/Combat/AbilityOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quarrin::Simulation
{

namespace
{

/// The root collator of this thread: one is made per thread rather than shared, so fights on several threads
/// never compare through one instance.
const icu::Collator& RootCollator()
{
    thread_local const std::unique_ptr<icu::Collator> collator = []
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || made == nullptr)
        {
            throw std::runtime_error(std::string("The root collation is not available: ") + u_errorName(status));
        }
        return made;
    }();
    return *collator;
}

} // namespace

int AbilityOrder::CompareNames(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        RootCollator().compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                                   icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
    if (U_FAILURE(status))
    {
        throw std::runtime_error(std::string("Ability names could not be compared: ") + u_errorName(status));
    }
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

void AbilityOrder::Sort(std::vector<Core::StatusPtr>& abilities)
{
    // Names are taken once, not per comparison: a status bound by name carries it, one bound by id looks it up.
    struct Keyed
    {
        std::string name;
        Core::StatusPtr ability;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(abilities.size());
    for (Core::StatusPtr& ability : abilities)
    {
        std::string name = ability->DefinitionName();
        if (name.empty())
        {
            name = ability->GetDataName().value_or(std::string());
        }
        keyed.push_back(Keyed{std::move(name), std::move(ability)});
    }
    // Insertion sort: stable, spelled out, and a unit has only a handful of abilities. Two abilities whose names
    // collate equal keep the status container's order.
    for (std::size_t i = 1; i < keyed.size(); ++i)
    {
        Keyed moving = std::move(keyed[i]);
        std::size_t j = i;
        while (j > 0 && CompareNames(moving.name, keyed[j - 1].name) < 0)
        {
            keyed[j] = std::move(keyed[j - 1]);
            --j;
        }
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < keyed.size(); ++i)
    {
        abilities[i] = std::move(keyed[i].ability);
    }
}

} // namespace Quarrin::Simulation
