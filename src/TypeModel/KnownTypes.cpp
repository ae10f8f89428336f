#include "TypeModel/KnownTypes.h"

#include "TypeModel/Containers/ContainerTypes.h"
#include "TypeModel/Definitions/DefinitionTypes.h"

namespace TypeModel
{

const Core::Fields::TypeRegistry& KnownTypes()
{
    static const Core::Fields::TypeRegistry registry = []
    {
        Core::Fields::TypeRegistry types;
        // One line per folder's list.
        types.Add(Core::Data::DefinitionTypes());
        types.Add(Core::Data::ContainerTypes());
        return types;
    }();
    return registry;
}

} // namespace TypeModel
