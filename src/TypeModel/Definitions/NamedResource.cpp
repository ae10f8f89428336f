#include "TypeModel/Definitions/NamedResource.h"

#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(NamedResource, "Core.Data.NamedResource", void,
                      {Field<&NamedResource::name>("name", 1), Field<&NamedResource::copyFrom>("copyFrom", 2),
                       Field<&NamedResource::tags>("tags", 3), Field<&NamedResource::aesthetic>("aesthetic", 4),
                       Field<&NamedResource::id>("id", 5)},
                      Detail::NamedResourceIncludes())

NamedResource::~NamedResource() = default;

void NamedResource::SetName(std::string newName)
{
    id = Core::GetID(newName);
    name.Set(std::move(newName));
}

} // namespace Core::Data
