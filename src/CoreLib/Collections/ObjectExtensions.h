#pragma once
/// Copies the like-named fields of one record into a new record of another type.

#include <memory>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::ObjectExtensions
{

/// Sets every field of `target`'s type (its bases' too) that `source`'s type also has under the same name to
/// a copy of the source's value. A field whose values do not fit together throws Fields::JsonError.
void CopyLikeNamedFields(Record& target, const Record& source);

/// A new T with the like-named fields of `source`.
template <typename T>
    requires std::is_base_of_v<Record, T>
std::shared_ptr<T> Cast(const Record& source)
{
    auto target = std::make_shared<T>();
    CopyLikeNamedFields(*target, source);
    return target;
}

} // namespace Core::ObjectExtensions
