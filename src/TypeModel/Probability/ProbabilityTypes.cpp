/*
 * Lists the static type getters of the three probability tree node records.
 */
#include "TypeModel/Probability/ProbabilityTypes.h"

#include <array>

#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> ProbabilityTypes()
{
    // Static, so the returned span stays valid after the call.
    static const std::array TYPES = {
        &ProbabilityTreeData::StaticType,
        &ProbabilityLeaf::StaticType,
        &ProbabilityBranch::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
