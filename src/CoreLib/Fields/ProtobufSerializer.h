#pragma once
/// The one entry through which the client turns records into wire bytes and
/// back: request and reply bodies, inventory metadata, blobs, the game-data,
/// text and language files, the dungeon files and debug snapshots.
///
/// No operation lets a failure out. Each failure is logged once, as one error
/// entry, and becomes an empty result: no bytes from a failed encoding (so a
/// caller keeps its old value and sends nothing), a null record or list from a
/// failed decoding. The facade holds no state: any thread may call it at any
/// time.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

class ProtobufSerializer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    /// The record as a top-level message through its root, or nothing when it cannot be written.
    static std::optional<Bytes> Serialize(const Record& record);
    /// The same for a shared record; a null record fails.
    static std::optional<Bytes> Serialize(const std::shared_ptr<const Record>& record);

    /// A record of `type` (or one of its subtypes) from a whole message; null on failure.
    static std::shared_ptr<Record> Deserialize(const Fields::TypeInfo& type, std::span<const std::uint8_t> bytes);

    template <typename T>
    static std::shared_ptr<T> Deserialize(std::span<const std::uint8_t> bytes)
    {
        return std::static_pointer_cast<T>(Deserialize(T::StaticType(), bytes));
    }

    /// A top-level list (one field 1 per item), such as a game-data file.
    static std::optional<Bytes> SerializeList(std::span<const std::shared_ptr<Record>> items);
    /// The items of a top-level list, each of `element` or a subtype; nothing on failure.
    static std::optional<std::vector<std::shared_ptr<Record>>> DeserializeList(const Fields::TypeInfo& element,
                                                                               std::span<const std::uint8_t> bytes);

    template <typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> DeserializeList(std::span<const std::uint8_t> bytes)
    {
        std::vector<std::shared_ptr<T>> typed;
        const auto append = [](void* list, std::shared_ptr<Record>&& item)
        {
            static_cast<std::vector<std::shared_ptr<T>>*>(list)->push_back(
                std::static_pointer_cast<T>(std::move(item)));
        };
        if (!DeserializeListInto(T::StaticType(), bytes, &typed, append))
        {
            return std::nullopt;
        }
        return typed;
    }

    /// A top-level list of strings, such as the dungeon manifest.
    static Bytes SerializeStrings(std::span<const std::string> items);
    static std::optional<std::vector<std::string>> DeserializeStrings(std::span<const std::uint8_t> bytes);

    /// A flag stored on its own; false on failure.
    static Bytes SerializeBool(bool value);
    static bool DeserializeBool(std::span<const std::uint8_t> bytes);

    /// An enumeration value on its own: field 1 alone, written also for 0.
    template <typename E>
        requires std::is_enum_v<E>
    static Bytes SerializeEnum(E value)
    {
        return SerializeEnum(Fields::StorageOf<E>(), &value);
    }
    /// The value of field 1 as it comes (an int enumeration is not checked against its names; a byte one
    /// fails from 256 up), else `given`; nothing on failure.
    template <typename E>
        requires std::is_enum_v<E>
    static std::optional<E> DeserializeEnum(std::span<const std::uint8_t> bytes, E given = E{})
    {
        if (!DeserializeEnum(Fields::StorageOf<E>(), bytes, &given))
        {
            return std::nullopt;
        }
        return given;
    }

private:
    /// Hands each item of a top-level list to `append` as it is read; false on failure, when the items handed
    /// over so far are the caller's to drop.
    static bool DeserializeListInto(const Fields::TypeInfo& element, std::span<const std::uint8_t> bytes, void* list,
                                    void (*append)(void* list, std::shared_ptr<Record>&& item));
    static Bytes SerializeEnum(const Fields::StorageType& type, const void* value);
    static bool DeserializeEnum(const Fields::StorageType& type, std::span<const std::uint8_t> bytes, void* value);
};

} // namespace Core
