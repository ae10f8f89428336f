// Every registered type, filled with distinct values in every member that travels, must come
// back from its own bytes unchanged: the same class, and the same bytes when written again.

#include <cstring>

#include <gtest/gtest.h>

#include "CoreLib/Fields/Wire.h"
#include "TypeModel/KnownTypes.h"

namespace
{
using namespace Core::Fields;

// Walks the base chain from the type itself upwards, so a type counts as derived from itself.
// Types are compared by address, which relies on one TypeInfo for each type.
bool DerivesFrom(const TypeInfo& type, const TypeInfo& ancestor)
{
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base())
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

/// A concrete registered type that a member declared as `declared` can hold.
const TypeInfo* ConcreteKind(const TypeInfo& declared)
{
    if (!declared.IsAbstract())
    {
        return &declared;
    }
    // The first match in registry order is taken; null means that no concrete type fits, and the
    // member then stays empty.
    for (const TypeInfo* type : TypeModel::KnownTypes().All())
    {
        if (!type->IsAbstract() && DerivesFrom(*type, declared))
        {
            return type;
        }
    }
    return nullptr;
}

/// Fills every travelling member with a value no zero test skips; records nest `depth` levels.
class Filler
{
public:
    // Each level lists only its own fields, so the walk goes from the concrete class up to the
    // root to reach the inherited ones too.
    void Record(Core::Record& record, int depth)
    {
        for (const TypeInfo* level = &record.Type(); level != nullptr; level = level->Base())
        {
            for (const FieldInfo& field : level->fields)
            {
                // Fields numbered 0 or marked NO_WIRE are not encoded, so they are left as
                // constructed.
                if (field.number != 0 && !field.Has(NO_WIRE))
                {
                    Value(*field.type, field.address(record), depth);
                }
            }
        }
    }

    void Value(const StorageType& type, void* p, int depth)
    {
        // Goes up on every call, containers and records included, so neighbouring members get
        // different values and swapped fields show in the bytes.
        const int n = ++m_counter;
        switch (type.kind)
        {
        case StorageKind::Bool:
            *static_cast<bool*>(p) = true;
            return;
        // Stays within 1 to 200: n = 199 gives 200 and n = 200 gives 1, never 0.
        case StorageKind::UInt8:
            *static_cast<std::uint8_t*>(p) = std::uint8_t(n % 200 + 1);
            return;
        // The sign alternates, n = 3 giving -3 and n = 4 giving 4, so negative numbers are covered
        // as well.
        case StorageKind::Int32:
            *static_cast<std::int32_t*>(p) = n % 2 == 0 ? n : -n;
            return;
        // Above the signed 32-bit maximum, so treating the member as signed would show.
        case StorageKind::UInt32:
            *static_cast<std::uint32_t*>(p) = 4'000'000'000u + std::uint32_t(n);
            return;
        // The shift puts the value beyond 32 bits: n = 1 gives -8,589,934,592.
        case StorageKind::Int64:
            *static_cast<std::int64_t*>(p) = (std::int64_t{n} << 33) * (n % 2 == 0 ? 1 : -1);
            return;
        case StorageKind::UInt64:
            *static_cast<std::uint64_t*>(p) = ~std::uint64_t(n);
            return;
        case StorageKind::Float:
            *static_cast<float*>(p) = float(n) + 0.5f;
            return;
        case StorageKind::Double:
            *static_cast<double*>(p) = -double(n) - 0.25;
            return;
        case StorageKind::Text:
            static_cast<Core::RecordText*>(p)->Set("text" + std::to_string(n));
            return;
        case StorageKind::String:
            *static_cast<std::string*>(p) = "string" + std::to_string(n);
            return;
        // The zero in the middle catches code that would treat bytes as terminated text.
        case StorageKind::Bytes:
            *static_cast<Core::RecordBytes*>(p) = std::vector<std::uint8_t>{std::uint8_t(n), 0, 0xFF};
            return;
        case StorageKind::DateTime:
            static_cast<Core::DateTime*>(p)->ticks = Core::DateTime::EPOCH_TICKS + std::int64_t{n} * 12'345;
            return;
        case StorageKind::Enum:
        {
            // The value is 1 to 100 and so fits the smallest enum. Copying the first type.size
            // bytes takes the low ones, which relies on a little-endian machine. The number need
            // not be a named enumerator.
            const std::int64_t value = n % 100 + 1;
            std::memcpy(p, &value, type.size);
            return;
        }
        case StorageKind::Record:
            // Depth ends the recursion for types that contain themselves; at 0 the nested record
            // keeps its defaults.
            if (depth > 0)
            {
                Record(*type.ops->record(p), depth - 1);
            }
            return;
        case StorageKind::Shared:
        {
            const TypeInfo* kind = depth > 0 ? ConcreteKind(type.record()) : nullptr;
            if (kind != nullptr)
            {
                // Creation goes through the type's own factory, since only its TypeInfo is known
                // here. setShared reports whether the member accepts that class.
                std::shared_ptr<Core::Record> record = kind->create();
                Record(*record, depth - 1);
                EXPECT_TRUE(type.ops->setShared(p, record)) << kind->name;
            }
            return;
        }
        case StorageKind::Optional:
            Value(*type.element, type.ops->emplace(p), depth);
            return;
        case StorageKind::List:
            // Two elements, so that order and repetition are tested. At depth 0 a list that could
            // lead to further records stays empty instead of gaining unfilled elements.
            for (int i = 0; i < 2 && (depth > 0 || !HoldsRecords(type)); ++i)
            {
                Value(*type.element, type.ops->append(p), depth);
            }
            return;
        case StorageKind::Map:
            for (int i = 0; i < 2 && (depth > 0 || !HoldsRecords(type)); ++i)
            {
                // The key's type is known only at run time, so it is made and destroyed through
                // the type's operations; the pointer frees it at the end of each turn. It must be
                // filled before findOrInsert, because its value picks the entry.
                std::unique_ptr<void, void (*)(void*)> key(type.ops->newKey(), type.ops->destroyKey);
                Value(*type.key, key.get(), depth);
                Value(*type.element, type.ops->findOrInsert(p, key.get()), depth);
            }
            return;
        case StorageKind::Custom:
            // Engine member kinds never travel.
            return;
        }
    }

private:
    static bool HoldsRecords(const StorageType& type)
    {
        // Nested lists and maps count too, since records may lie further down.
        const StorageKind kind = type.element->kind;
        return kind == StorageKind::Shared || kind == StorageKind::Record || kind == StorageKind::List ||
               kind == StorageKind::Map;
    }

    int m_counter = 0;
};

TEST(RoundTripTest, EveryRegisteredTypeComesBackFromItsBytes)
{
    int tested = 0;
    for (const TypeInfo* type : TypeModel::KnownTypes().All())
    {
        if (type->IsAbstract())
        {
            continue;
        }
        SCOPED_TRACE(type->name);
        std::shared_ptr<Core::Record> record = type->create();
        // A new Filler starts its counter at 0, so one type's values do not depend on the types
        // before it.
        Filler().Record(*record, 3);

        std::vector<std::uint8_t> bytes;
        std::shared_ptr<Core::Record> back;
        // A codec error is recorded against the traced type and the loop goes on, so one run
        // reports every type that throws.
        try
        {
            bytes = Wire::Encode(*record);
            back = Wire::Decode(*type, bytes);
        }
        catch (const WireError& error)
        {
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_TRUE(back);
        EXPECT_EQ(&back->Type(), type);
        // Members are compared through their bytes, which needs no equality operator on the
        // records.
        EXPECT_EQ(Wire::Encode(*back), bytes);
        ++tested;
    }
    // Guards against a registry that is empty or has lost many types, with which the loop would
    // pass without testing much.
    EXPECT_GT(tested, 150);
}

TEST(RoundTripTest, EveryTypeIsReachableByItsName)
{
    const TypeRegistry& types = TypeModel::KnownTypes();
    for (const TypeInfo* type : types.All())
    {
        SCOPED_TRACE(type->name);
        // Two types under one name would fail here, since a lookup can return only one of them.
        EXPECT_EQ(types.Find(type->name), type);
        // Every subtype is listed by the root it travels through.
        const TypeInfo* base = type->Base();
        if (base != nullptr)
        {
            bool listed = false;
            // Looks only at the direct base: each level of a hierarchy lists its own children.
            for (const IncludeInfo& include : base->includes)
            {
                listed = listed || &include.type() == type;
            }
            EXPECT_TRUE(listed) << "not an include of " << base->name;
        }
    }
}

} // namespace
