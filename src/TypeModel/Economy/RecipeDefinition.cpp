/*
 * Describes a recipe and the results it lists. A result has no name of its own, so its table gives
 * void as the base, while the recipe adds its single list to NamedResource. Both guarantee costs
 * point to ObtainablesDefinition records, so a result refers to bundles and not to loose cost
 * lists.
 */
#include "TypeModel/Economy/RecipeDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(RecipeResultData, "Core.Data.RecipeResultData", void,
                      {Field<&RecipeResultData::costsGuarantee>("costsGuarantee", 1),
                       Field<&RecipeResultData::costsPremiumGuarantee>("costsPremiumGuarantee", 2),
                       Field<&RecipeResultData::weight>("weight", 3), Field<&RecipeResultData::type>("type", 4),
                       Field<&RecipeResultData::subType>("subType", 5),
                       Field<&RecipeResultData::condition>("condition", 6),
                       Field<&RecipeResultData::amountType>("amountType", 7),
                       Field<&RecipeResultData::amountLimit>("amountLimit", 8)})

QUARRIN_DEFINE_RECORD(RecipeDefinition, "Core.Data.RecipeDefinition", NamedResource,
                      {Field<&RecipeDefinition::results>("results", 1)})

} // namespace Core::Data
