#include "TypeModel/Definitions/NamedResource.h"

#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

// A definition never inherits who it is: its name, its parent's name and its id stay its own.
QUARRIN_DEFINE_RECORD(NamedResource, "Core.Data.NamedResource", void,
                      {Field<&NamedResource::name>("name", 1, NOT_INHERITED),
                       Field<&NamedResource::copyFrom>("copyFrom", 2, NOT_INHERITED),
                       Field<&NamedResource::tags>("tags", 3), Field<&NamedResource::aesthetic>("aesthetic", 4),
                       Field<&NamedResource::id>("id", 5, NOT_INHERITED)},
                      Detail::NamedResourceIncludes())

NamedResource::~NamedResource() = default;

void NamedResource::SetName(std::string newName)
{
    id = Core::GetID(newName);
    name.Set(std::move(newName));
}

} // namespace Core::Data
