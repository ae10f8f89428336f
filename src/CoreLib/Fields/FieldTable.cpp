/*
 * Finds a field by name or wire number, searching a class's own table before its bases', so a
 * derived class's field hides a base field of the same name.
 */
#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields
{

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const TypeInfo* type = this; type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            if (field.name == fieldName)
            {
                return &field;
            }
        }
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::uint32_t number) const
{
    for (const TypeInfo* type = this; type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            // Fields that do not travel share number 0, so looking up 0 must find none.
            if (field.number == number && number != 0)
            {
                return &field;
            }
        }
    }
    return nullptr;
}

} // namespace Core::Fields
