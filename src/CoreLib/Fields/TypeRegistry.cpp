/*
 * Indexes type tables by full and by short name as lists are added. A lookup tries the full names
 * first, so a full name wins over an equal short one.
 */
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
        // A type added again would find its own short name taken and make it ambiguous.
        if (std::find(m_types.begin(), m_types.end(), type) != m_types.end())
        {
            continue;
        }
        m_types.push_back(type);
        m_byFullName.emplace(type->name, type);
        const auto [entry, added] = m_byShortName.emplace(ShortName(type->name), type);
        if (!added)
        {
            // The null entry stays as a marker, so a third type with this short name cannot claim
            // it.
            entry->second = nullptr;
        }
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    if (const auto full = m_byFullName.find(name); full != m_byFullName.end())
    {
        return full->second;
    }
    const auto byShortName = m_byShortName.find(name);
    return byShortName == m_byShortName.end() ? nullptr : byShortName->second;
}

} // namespace Core::Fields
