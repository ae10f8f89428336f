/*
 * Maps stored type names to pairs of encode and decode functions through one fixed table.
 * Templates supply the pair for record types, and the bool flag has its own. FindBlobType searches
 * the table by name, and BlobTypeOf derives the name from a value and searches the same way.
 */
#include "ClientLib/Blobs/BlobTypes.h"

#include <array>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "TypeModel/Stored/PersistedRecords.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

template <typename T>
std::optional<std::vector<std::uint8_t>> EncodeRecord(const Value& value)
{
    const std::shared_ptr<T> record = value.GetObject<T>();
    if (record == nullptr)
    {
        return std::nullopt;
    }
    return ProtobufSerializer::Serialize(*record);
}

template <typename T>
Value DecodeRecord(std::span<const std::uint8_t> bytes)
{
    std::shared_ptr<T> record = ProtobufSerializer::Deserialize<T>(bytes);
    // A failed decode becomes an empty Value and not one wrapping a null pointer, so callers can
    // test it with IsNone.
    return record != nullptr ? Value(std::move(record)) : Value();
}

template <typename T>
BlobType RecordBlob()
{
    return {T::StaticType().name, &EncodeRecord<T>, &DecodeRecord<T>};
}

std::optional<std::vector<std::uint8_t>> EncodeBool(const Value& value)
{
    const bool* flag = value.Get<bool>();
    // The test is on the pointer, not the flag, so a stored false is still encoded.
    if (flag == nullptr)
    {
        return std::nullopt;
    }
    return ProtobufSerializer::SerializeBool(*flag);
}

Value DecodeBool(std::span<const std::uint8_t> bytes)
{
    return Value(ProtobufSerializer::DeserializeBool(bytes));
}

const std::array<BlobType, 5>& Types()
{
    // Built on the first call and kept until the program ends, so pointers handed out by
    // FindBlobType stay valid.
    static const std::array<BlobType, 5> types = {
        RecordBlob<InternalPVPManagerStorageData>(),  RecordBlob<InternalUserManagerStorageData>(),
        RecordBlob<Storage::StoredRecipies>(),        BlobType{BOOLEAN_BLOB_TYPE, &EncodeBool, &DecodeBool},
        RecordBlob<Storage::QuarrinDungeonSession>(),
    };
    return types;
}

} // namespace

const BlobType* FindBlobType(std::string_view name)
{
    for (const BlobType& type : Types())
    {
        if (type.name == name)
        {
            return &type;
        }
    }
    return nullptr;
}

const BlobType* BlobTypeOf(const Value& value)
{
    // The flag is tested first because a bool is no Record and has no type name of its own.
    // Value(true) gives the System.Boolean entry; a record whose type is not in the table gives
    // null.
    if (value.Get<bool>() != nullptr)
    {
        return FindBlobType(BOOLEAN_BLOB_TYPE);
    }
    const std::shared_ptr<Record> record = value.GetObject<Record>();
    return record != nullptr ? FindBlobType(record->Type().name) : nullptr;
}

} // namespace Core
