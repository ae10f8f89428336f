#pragma once
/// Record types by external name, filled from explicit lists (one per source
/// folder) rather than by self-registration, which static libraries drop.
///
/// A name is the full dotted name of the type's table ("Core.PingRequest");
/// a short name (the part after the last point) also finds a type when no
/// other registered type shares it, since stored blobs name some types so.

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields
{

class TypeRegistry
{
public:
    /// Adds the types of one list; a type already present is not added twice.
    void Add(std::span<const TypeGetter> types);

    /// The type with that full or unambiguous short name, or null: one probe of each table.
    const TypeInfo* Find(std::string_view name) const;

    /// Every type, in the order the lists added them.
    std::span<const TypeInfo* const> All() const { return m_types; }

private:
    std::vector<const TypeInfo*> m_types;
    /// Full names, and short names mapped to null where two types share one. The keys view the
    /// types' own names, which live as long as the program.
    std::unordered_map<std::string_view, const TypeInfo*> m_byFullName;
    std::unordered_map<std::string_view, const TypeInfo*> m_byShortName;
};

} // namespace Core::Fields
