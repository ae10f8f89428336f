/*
 * Puts the wire codec behind a boundary that turns exceptions into empty results. Record and list
 * encodings and all decodings pass their codec call as a lambda to one guard, and the lambda's
 * return type decides what a failure looks like to the caller.
 */
#include "CoreLib/Fields/ProtobufSerializer.h"

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{

namespace
{

/// Runs one codec operation; a failure is logged once and gives the empty result.
template <typename Operation>
auto Guarded(Operation operation) -> decltype(operation())
{
    try
    {
        return operation();
    }
    catch (...)
    {
        Debug::LogException(std::current_exception());
        // The braces value-initialise whatever the operation returns: an optional comes back
        // without a value, a shared pointer null, a bool false.
        return {};
    }
}

} // namespace

std::optional<ProtobufSerializer::Bytes> ProtobufSerializer::Serialize(const Record& record)
{
    // The return type is spelled out because a deduced plain vector would come back empty on
    // failure, just like a record that encodes to no bytes.
    return Guarded([&]() -> std::optional<Bytes> { return Fields::Wire::Encode(record); });
}

std::optional<ProtobufSerializer::Bytes> ProtobufSerializer::Serialize(const std::shared_ptr<const Record>& record)
{
    return Guarded(
        [&]() -> std::optional<Bytes>
        {
            if (!record)
            {
                // Thrown inside the guard, so a null record is logged and reported like any failed
                // encoding.
                throw Fields::WireError("cannot serialize a null record");
            }
            return Fields::Wire::Encode(*record);
        });
}

std::shared_ptr<Record> ProtobufSerializer::Deserialize(const Fields::TypeInfo& type,
                                                        std::span<const std::uint8_t> bytes)
{
    return Guarded([&] { return Fields::Wire::Decode(type, bytes); });
}

std::optional<ProtobufSerializer::Bytes>
ProtobufSerializer::SerializeList(std::span<const std::shared_ptr<Record>> items)
{
    return Guarded([&]() -> std::optional<Bytes> { return Fields::Wire::EncodeList(items); });
}

std::optional<std::vector<std::shared_ptr<Record>>>
ProtobufSerializer::DeserializeList(const Fields::TypeInfo& element, std::span<const std::uint8_t> bytes)
{
    return Guarded([&]() -> std::optional<std::vector<std::shared_ptr<Record>>>
                   { return Fields::Wire::DecodeList(element, bytes); });
}

bool ProtobufSerializer::DeserializeListInto(const Fields::TypeInfo& element, std::span<const std::uint8_t> bytes,
                                             void* list, void (*append)(void* list, std::shared_ptr<Record>&& item))
{
    // The codec call returns nothing, so true marks its normal end. Items handed over before a
    // failure stay in the list: if the third item fails, two remain.
    return Guarded(
        [&]
        {
            Fields::Wire::DecodeList(element, bytes, list, append);
            return true;
        });
}

ProtobufSerializer::Bytes ProtobufSerializer::SerializeStrings(std::span<const std::string> items)
{
    return Fields::Wire::EncodeStrings(items);
}

std::optional<std::vector<std::string>> ProtobufSerializer::DeserializeStrings(std::span<const std::uint8_t> bytes)
{
    return Guarded([&]() -> std::optional<std::vector<std::string>> { return Fields::Wire::DecodeStrings(bytes); });
}

ProtobufSerializer::Bytes ProtobufSerializer::SerializeBool(bool value)
{
    return Fields::Wire::EncodeBool(value);
}

bool ProtobufSerializer::DeserializeBool(std::span<const std::uint8_t> bytes)
{
    // A stored false and a failed decoding both give false; only the log entry tells them apart.
    return Guarded([&] { return Fields::Wire::DecodeBool(bytes); });
}

ProtobufSerializer::Bytes ProtobufSerializer::SerializeEnum(const Fields::StorageType& type, const void* value)
{
    return Fields::Wire::EncodeEnum(type, value);
}

bool ProtobufSerializer::DeserializeEnum(const Fields::StorageType& type, std::span<const std::uint8_t> bytes,
                                         void* value)
{
    return Guarded(
        [&]
        {
            // Without a field 1 the value stays as the caller set it, so true means the bytes were
            // read, not that they held a value.
            Fields::Wire::DecodeScalar(type, bytes, value);
            return true;
        });
}

} // namespace Core
