/*
 * Builds the type table of a range by hand, because it must also be marked as a value type.
 */
#include "TypeModel/Definitions/RandomRange.h"

namespace Core::Data
{

const Core::Fields::TypeInfo& RandomRange::StaticType()
{
    using namespace Core::Fields;
    static const TypeInfo INFO = []
    {
        TypeInfo info = MakeType<RandomRange>("Core.Data.RandomRange", nullptr,
                                              {Field<&RandomRange::tileName>("tileName", 1),
                                               Field<&RandomRange::min>("min", 2), Field<&RandomRange::max>("max", 3)});
        // Set on the local copy, since INFO is const once initialised.
        info.isValueType = true;
        return info;
    }();
    return INFO;
}

} // namespace Core::Data
