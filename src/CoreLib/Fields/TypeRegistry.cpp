#include "CoreLib/Fields/TypeRegistry.h"

#include <algorithm>

namespace Core::Fields
{

namespace
{

std::string_view ShortName(std::string_view name)
{
    const std::size_t point = name.rfind('.');
    return point == std::string_view::npos ? name : name.substr(point + 1);
}

} // namespace

void TypeRegistry::Add(std::span<const TypeGetter> types)
{
    for (const TypeGetter getter : types)
    {
        const TypeInfo* type = &getter();
        if (std::find(m_types.begin(), m_types.end(), type) == m_types.end())
        {
            m_types.push_back(type);
        }
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    const TypeInfo* byShortName = nullptr;
    int shortMatches = 0;
    for (const TypeInfo* type : m_types)
    {
        if (type->name == name)
        {
            return type;
        }
        if (ShortName(type->name) == name)
        {
            byShortName = type;
            ++shortMatches;
        }
    }
    return shortMatches == 1 ? byShortName : nullptr;
}

} // namespace Core::Fields
