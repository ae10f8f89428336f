/*
 * Lists the economy record types for the registry that KnownTypes joins together. The list holds
 * the address of each type's StaticType getter. Records that occur only inside others, such as
 * PricingPolicyBucket and StoreLevel, have entries of their own beside the definitions that
 * contain them.
 */
#include "TypeModel/Economy/EconomyTypes.h"

#include <array>

#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"
#include "TypeModel/Economy/RecipeDefinition.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> EconomyTypes()
{
    // A new economy record needs an entry here to reach the registry through this list. A template
    // needs one for each instantiation, hence the dictionary of StoreLevel and its KeyValuePair.
    // The array's length is deduced from the entries.
    static const std::array TYPES = {
        &ObtainablesDefinition::StaticType,
        &Boost::StaticType,
        &RealMoneyDefinition::StaticType,
        &PricingPolicyDefinition::StaticType,
        &PricingPolicyBucket::StaticType,
        &PricingPolicy::StaticType,
        &SalvagerDefinition::StaticType,
        &RealMoneyPushDefinition::StaticType,
        &ChoiceBoxDefinition::StaticType,
        &RecipeDefinition::StaticType,
        &RecipeResultData::StaticType,
        &StoreDefinition::StaticType,
        &StoreStaticInventory::StaticType,
        &StoreRandomInventory::StaticType,
        &StoreLevel::StaticType,
        &DynamicInventoryDefinition::StaticType,
        &NumberedDictionary<StoreLevel>::StaticType,
        &NumberedDictionary<StoreLevel>::KeyValuePair::StaticType,
    };
    // The span owns nothing; it stays valid after the return because the array is static.
    return TYPES;
}

} // namespace Core::Data
