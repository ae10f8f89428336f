#include "TypeModel/KnownTypes.h"

namespace TypeModel
{

const Core::Fields::TypeRegistry& KnownTypes()
{
    static const Core::Fields::TypeRegistry registry = []
    {
        Core::Fields::TypeRegistry types;
        // One line per folder's list, in the folders' order.
        return types;
    }();
    return registry;
}

} // namespace TypeModel
