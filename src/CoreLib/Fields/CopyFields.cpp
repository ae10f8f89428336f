/*
 * Copies and merges records by walking their field tables instead of knowing their C++ types.
 * CopyFrom hands each field to CopyValue, which switches on the storage kind and calls itself for
 * elements; a shared record goes through CopyShared to Clone and so back to CopyFrom. InheritFrom
 * pairs fields by name, lets Compatible reject pairs of different storage, and leaves to
 * InheritField whether to merge, keep or copy. The only state is a per-thread count of shared
 * nesting, which stops endless recursion.
 */
#include "CoreLib/Fields/CopyFields.h"

#include <cstring>

#include <fmt/format.h>

namespace Core::Fields
{

namespace
{

template <typename T>
void Assign(void* target, const void* source)
{
    *static_cast<T*>(target) = *static_cast<const T*>(source);
}

template <typename T>
bool IsDefault(const void* storage)
{
    return *static_cast<const T*>(storage) == T{};
}

Record& AsRecord(const StorageType& type, void* storage)
{
    // The cast goes through the member type's own operation because a Record base need not lie at
    // the start of the object, so casting the void pointer directly could give a wrong address.
    return *type.ops->record(storage);
}

const Record& AsRecord(const StorageType& type, const void* storage)
{
    return *type.ops->record(const_cast<void*>(storage));
}

// The `at` and `get` operations take non-const storage even for reading; callers here only read
// through the result.
void* Mutable(const void* storage)
{
    return const_cast<void*>(storage);
}

/// Whether a value stored as `source` can be copied into a member stored as `target`. Shared records are
/// checked again per value, since a declared base may hold any subtype.
bool Compatible(const StorageType& target, const StorageType& source)
{
    // StorageOf keeps one static StorageType per C++ type, so equal addresses mean the same member
    // type.
    if (&target == &source)
    {
        return true;
    }
    // Nothing is converted: an Int32 field does not fill an Int64 field of the same name.
    if (target.kind != source.kind)
    {
        return false;
    }
    switch (target.kind)
    {
    case StorageKind::Enum:
        // Two different enumerations of equal width fit, since CopyValue moves only their bytes.
        return target.size == source.size;
    case StorageKind::Record:
        // By-value records must have the very same type table; a derived type does not fit.
        return &target.record() == &source.record();
    case StorageKind::Optional:
    case StorageKind::List:
        return Compatible(*target.element, *source.element);
    case StorageKind::Map:
        return Compatible(*target.key, *source.key) && Compatible(*target.element, *source.element);
    case StorageKind::Custom:
        return target.custom == source.custom;
    default:
        return true;
    }
}

void CopyValue(const StorageType& type, void* target, const void* source);

/// Shared records nested this deep are taken to form a ring, which a deep copy would follow for ever.
constexpr int MAX_SHARED_DEPTH = 256;
// Counted per thread, so copies running side by side do not use up each other's depth.
thread_local int t_sharedDepth = 0;

void CopyShared(const StorageType& type, void* target, const void* source)
{
    const std::shared_ptr<Record> original = type.ops->getShared(source);
    if (!original)
    {
        type.ops->reset(target);
        return;
    }
    // The count is 0 for the outermost shared record, so 256 nested levels pass and the 257th
    // throws.
    if (t_sharedDepth >= MAX_SHARED_DEPTH)
    {
        throw CopyError(fmt::format("Shared records nest deeper than {} levels; a {} refers back to itself",
                                    MAX_SHARED_DEPTH, original->Type().name));
    }
    ++t_sharedDepth;
    // Lowers the count on a throw as well; otherwise the thread would keep the raised count and
    // later copies would fail too early.
    struct Leave
    {
        ~Leave() { --t_sharedDepth; }
    } leave;
    // Clone finishes before the target is touched, so a failed copy leaves the old pointer in
    // place. setShared refuses a clone that is not of the declared type.
    if (!type.ops->setShared(target, Clone(*original)))
    {
        throw CopyError(
            fmt::format("A {} cannot be stored where a {} is declared", original->Type().name, type.record().name));
    }
}

// Both addresses must hold a member of exactly the storage `type` describes; nothing here can
// check that, and a mismatch would be read through the wrong type.
void CopyValue(const StorageType& type, void* target, const void* source)
{
    switch (type.kind)
    {
    case StorageKind::Bool:
        return Assign<bool>(target, source);
    case StorageKind::UInt8:
        return Assign<std::uint8_t>(target, source);
    case StorageKind::Int32:
        return Assign<std::int32_t>(target, source);
    case StorageKind::UInt32:
        return Assign<std::uint32_t>(target, source);
    case StorageKind::Int64:
        return Assign<std::int64_t>(target, source);
    case StorageKind::UInt64:
        return Assign<std::uint64_t>(target, source);
    case StorageKind::Float:
        return Assign<float>(target, source);
    case StorageKind::Double:
        return Assign<double>(target, source);
    case StorageKind::Text:
        return Assign<RecordText>(target, source);
    case StorageKind::String:
        return Assign<std::string>(target, source);
    case StorageKind::Bytes:
        return Assign<RecordBytes>(target, source);
    case StorageKind::DateTime:
        return Assign<Core::DateTime>(target, source);
    case StorageKind::Enum:
        std::memcpy(target, source, type.size);
        return;
    case StorageKind::Record:
        return CopyFrom(AsRecord(type, target), AsRecord(type, source));
    case StorageKind::Shared:
        return CopyShared(type, target, source);
    case StorageKind::Optional:
        // An absent source clears the target instead of leaving its old value.
        if (!type.ops->has(source))
        {
            type.ops->reset(target);
            return;
        }
        return CopyValue(*type.element, type.ops->emplace(target), type.ops->get(Mutable(source)));
    case StorageKind::List:
    {
        // Clearing the target would empty the source before it is read.
        if (target == source)
        {
            return;
        }
        type.ops->clear(target);
        const std::size_t count = type.ops->size(source);
        for (std::size_t i = 0; i < count; ++i)
        {
            CopyValue(*type.element, type.ops->append(target), type.ops->at(Mutable(source), i));
        }
        return;
    }
    case StorageKind::Map:
    {
        if (target == source)
        {
            return;
        }
        type.ops->clear(target);
        const std::size_t count = type.ops->size(source);
        for (std::size_t i = 0; i < count; ++i)
        {
            // The ordered map keeps insertion order, so filling an emptied map by index gives the
            // copy the source's order.
            void* value = type.ops->findOrInsert(target, type.ops->keyAt(source, i));
            CopyValue(*type.element, value, type.ops->at(Mutable(source), i));
        }
        return;
    }
    case StorageKind::Custom:
        type.custom->copy(target, source);
        return;
    }
}

// One set field makes the whole record count as set. Without a merge rule, own {a=1, b=0} under a
// parent {a=5, b=7} therefore stays {1, 0}; b is not filled in.
bool AllUnset(const Record& record)
{
    for (const TypeInfo* type = &record.Type(); type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            if (!IsUnset(*field.type, field.Address(record)))
            {
                return false;
            }
        }
    }
    return true;
}

/// Merges two present records through the type's own rule; false when the type has none.
bool MergeCustom(Record& own, const Record& source)
{
    const TypeInfo& type = own.Type();
    // customInherit casts the source to own's dynamic type without a check, so isInstance must
    // hold first.
    if (type.customInherit == nullptr || !type.isInstance(source))
    {
        return false;
    }
    type.customInherit(own, source);
    return true;
}

// The merge rules come first because they apply to values that are already set; the plain test
// below would simply keep those. When no rule applies, a set value stays and an unset one gets a
// deep copy.
void InheritField(const FieldInfo& field, Record& target, const FieldInfo& sourceField, const Record& source)
{
    const StorageType& type = *field.type;
    void* own = field.address(target);
    const void* inherited = sourceField.Address(source);

    if (type.kind == StorageKind::Record && MergeCustom(AsRecord(type, own), AsRecord(type, inherited)))
    {
        return;
    }
    // Both sides must be present to merge; an absent own record falls through to the plain copy.
    if (type.kind == StorageKind::Shared && type.ops->has(own) && type.ops->has(inherited))
    {
        const std::shared_ptr<Record> sourceRecord = type.ops->getShared(inherited);
        if (MergeCustom(*type.ops->getShared(own), *sourceRecord))
        {
            return;
        }
    }
    if (type.kind == StorageKind::Optional && type.element->kind == StorageKind::Record && type.ops->has(own) &&
        type.ops->has(inherited))
    {
        // A record that the data may leave out (a dictionary, a level table) merges like one held by value.
        void* ownValue = type.ops->get(own);
        void* inheritedValue = type.ops->get(const_cast<void*>(inherited));
        if (MergeCustom(AsRecord(*type.element, ownValue), AsRecord(*type.element, inheritedValue)))
        {
            return;
        }
    }
    // An empty list skips its own rule and is copied whole from the parent below.
    if (type.kind == StorageKind::List && type.ops->inherit != nullptr && !IsUnset(type, own))
    {
        type.ops->inherit(own, inherited);
        return;
    }
    // Zero and false cannot be told from never set: a child's 0 under a parent's 10 becomes 10.
    if (!IsUnset(type, own))
    {
        return;
    }
    if (type.kind == StorageKind::Shared)
    {
        const std::shared_ptr<Record> sourceRecord = type.ops->getShared(inherited);
        // A record of the wrong subtype is skipped here; CopyShared would throw and leave the
        // inheritance half done.
        if (sourceRecord && !type.record().isInstance(*sourceRecord))
        {
            return;
        }
    }
    CopyValue(type, own, inherited);
}

} // namespace

bool IsUnset(const StorageType& type, const void* storage)
{
    switch (type.kind)
    {
    case StorageKind::Bool:
        return IsDefault<bool>(storage);
    case StorageKind::UInt8:
        return IsDefault<std::uint8_t>(storage);
    case StorageKind::Int32:
        return IsDefault<std::int32_t>(storage);
    case StorageKind::UInt32:
        return IsDefault<std::uint32_t>(storage);
    case StorageKind::Int64:
        return IsDefault<std::int64_t>(storage);
    case StorageKind::UInt64:
        return IsDefault<std::uint64_t>(storage);
    case StorageKind::Float:
        // Compares by value, so negative zero is unset and NaN counts as set.
        return IsDefault<float>(storage);
    case StorageKind::Double:
        return IsDefault<double>(storage);
    case StorageKind::Text:
        return static_cast<const RecordText*>(storage)->IsAbsent();
    case StorageKind::String:
        return static_cast<const std::string*>(storage)->empty();
    case StorageKind::Bytes:
        // Asks only for presence: bytes that are present but empty count as set, unlike an empty
        // std::string.
        return !static_cast<const RecordBytes*>(storage)->has_value();
    case StorageKind::DateTime:
        return static_cast<const Core::DateTime*>(storage)->ticks == 0;
    case StorageKind::Enum:
    {
        // The enumeration's C++ type is unknown here, so all its bytes are tested; an enumerator
        // with value 0 counts as unset.
        const auto* bytes = static_cast<const unsigned char*>(storage);
        for (std::size_t i = 0; i < type.size; ++i)
        {
            if (bytes[i] != 0)
            {
                return false;
            }
        }
        return true;
    }
    case StorageKind::Record:
        return AllUnset(AsRecord(type, storage));
    case StorageKind::Shared:
    case StorageKind::Optional:
        // A present record counts as set even if all its fields are unset, unlike a record held by
        // value.
        return !type.ops->has(storage);
    case StorageKind::List:
    case StorageKind::Map:
        return type.ops->size(storage) == 0;
    case StorageKind::Custom:
        // A custom kind without an isUnset operation always counts as unset, so the parent's value
        // replaces its own.
        return type.custom->isUnset == nullptr || type.custom->isUnset(storage);
    }
    return false;
}

void CopyMember(const StorageType& type, void* target, const void* source)
{
    CopyValue(type, target, source);
}

// Walks the source's type, so fields that only a derived target has keep their values. If a nested
// shared record throws, the fields copied before it stay changed.
void CopyFrom(FieldOwner& target, const FieldOwner& source)
{
    const TypeInfo& sourceType = source.Type();
    if (!sourceType.isInstance(target))
    {
        throw CopyError(fmt::format("A {} cannot take the fields of a {}", target.Type().name, sourceType.name));
    }
    // Going on would replace each shared record with a clone of itself.
    if (&target == &source)
    {
        return;
    }
    for (const TypeInfo* type = &sourceType; type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            CopyValue(*field.type, field.address(target), field.Address(source));
        }
    }
}

std::shared_ptr<Record> Clone(const Record& source)
{
    const TypeInfo& type = source.Type();
    // An abstract type has no create function to call.
    if (type.IsAbstract())
    {
        throw CopyError(fmt::format("{} is abstract and cannot be cloned", type.name));
    }
    std::shared_ptr<Record> copy = type.create();
    CopyFrom(*copy, source);
    return copy;
}

// Reads the source as it stands now, so the source must already have inherited from its own parent
// for values to pass down several levels.
void InheritFrom(Record& target, const Record& source)
{
    if (&target == &source)
    {
        return;
    }
    const TypeInfo& sourceType = source.Type();
    for (const TypeInfo* type = &target.Type(); type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            // Only the target field's flag counts; the source field's flags are not looked at.
            if (field.Has(NOT_INHERITED))
            {
                continue;
            }
            const FieldInfo* sourceField = sourceType.FindField(field.name);
            if (sourceField == nullptr || !Compatible(*field.type, *sourceField->type))
            {
                continue;
            }
            InheritField(field, target, *sourceField, source);
        }
    }
}

} // namespace Core::Fields
