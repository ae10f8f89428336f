#pragma once
/// Copying records through their field tables: whole copies (`CopyFrom`,
/// `Clone`) and the inheritance of one definition from another
/// (`InheritFrom`).
///
/// Copies are deep: records held by value or through a shared pointer are
/// copied too, never shared, so changing a copy never reaches the original.
/// A shared record keeps its dynamic type in the copy.

#include <memory>
#include <stdexcept>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields
{

/// A copy between records whose types do not fit together.
class CopyError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// Sets every field that `source`'s type declares (its own and its bases') on `target` to a deep copy of
/// `source`'s value. `target` must be of `source`'s type or derive from it; otherwise CopyError.
void CopyFrom(FieldOwner& target, const FieldOwner& source);

/// Sets one member, whose storage is `type`, to a deep copy of another of the same storage.
void CopyMember(const StorageType& type, void* target, const void* source);

/// A new record of `source`'s dynamic type with every field copied deeply. CopyError for an abstract type.
std::shared_ptr<Record> Clone(const Record& source);

template <typename T>
    requires std::is_base_of_v<Record, T>
std::shared_ptr<T> Clone(const T& source)
{
    return std::static_pointer_cast<T>(Clone(static_cast<const Record&>(source)));
}

/// Lets `target` take `source`'s values where it left its own unset: a definition that names another in its
/// `copyFrom` inherits this way, parents first.
///
/// Every field of `target`'s type that is not flagged NOT_INHERITED is matched by name with a field of
/// `source`'s type (the two may be of different classes; fields of another storage are skipped). A field whose
/// own value is unset (absent text or bytes, zero, false, empty optional, list or map, no shared record, a
/// record held by value whose fields are all unset) receives a deep copy of the source's value; a set value is
/// kept. Two present records of a type with a `CustomCopyFrom` member merge through it instead, and so does a set
/// list whose storage has an `inherit` operation.
void InheritFrom(Record& target, const Record& source);

/// Whether the member at `storage` holds the unset value of its storage type, as InheritFrom decides it.
bool IsUnset(const StorageType& type, const void* storage);

} // namespace Core::Fields
