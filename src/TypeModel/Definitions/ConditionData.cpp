/*
 * Describes a condition set as a record and builds one in code. An absent `succeedOnAny` is stored
 * as absent, not turned into false.
 */
#include "TypeModel/Definitions/ConditionData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(ConditionData, "Core.Data.ConditionData", NamedResource,
                      {Field<&ConditionData::SucceedOnAny>("SucceedOnAny", 2),
                       Field<&ConditionData::conditions>("conditions", 3)})

ConditionData::ConditionData(std::string reference, std::vector<DefinitionPtr<Condition>> pConditions,
                             std::optional<bool> succeedOnAny)
    : SucceedOnAny(succeedOnAny)
{
    SetName(std::move(reference));
    // Fills the list through iterators, keeping the order given.
    conditions.assign(pConditions.begin(), pConditions.end());
}

} // namespace Core::Data
