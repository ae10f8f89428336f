#pragma once
/// One inner map of the global tuning record as a message of its own: field 1
/// repeats the map's entries, each with its key in field 1 and its value in
/// field 2, exactly as the entries sit inside a GlobalData body.
///
/// The entries are pair records: integer keys and values are always written,
/// and a read fails on a key met twice or on a text key that is missing. An
/// empty message reads as an empty map. Nothing in the client sends one on its
/// own; the form exists so that each inner map can be the top of a stream.

#include <cstdint>
#include <optional>
#include <string>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Wire.h"
#include "TypeModel/Definitions/InventoryItemPolicy.h"

namespace Core::Data
{

template <typename K, typename V>
class TuningMap : public Core::Record
{
    QUARRIN_RECORD(TuningMap)

public:
    tsl::ordered_map<K, V> pairs;
};

namespace Detail
{
template <typename T>
constexpr const char* TuningName()
{
    if constexpr (std::is_same_v<T, std::int32_t>)
    {
        return "int";
    }
    else if constexpr (std::is_same_v<T, std::int64_t>)
    {
        return "long";
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return "string";
    }
    else if constexpr (std::is_same_v<T, std::optional<InventoryItemPolicy>>)
    {
        return "InventoryItemPolicy";
    }
    else
    {
        static_assert(std::is_same_v<T, tsl::ordered_map<std::int64_t, std::int64_t>>);
        return "Dictionary<long, long>";
    }
}
} // namespace Detail

template <typename K, typename V>
const Core::Fields::TypeInfo& TuningMap<K, V>::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME =
        std::string("Dictionary<") + Detail::TuningName<K>() + ", " + Detail::TuningName<V>() + ">";
    static const TypeInfo INFO = MakeType<TuningMap>(NAME, nullptr, {Field<&TuningMap::pairs>("pairs", 1, WIRE_PAIR_RECORD)});
    return INFO;
}

using ValueLookupLevel = TuningMap<std::int32_t, tsl::ordered_map<std::int64_t, std::int64_t>>;
using ItemPolicyByTag = TuningMap<std::string, std::optional<InventoryItemPolicy>>;
using ItemPolicyBySubType = TuningMap<std::int32_t, std::optional<InventoryItemPolicy>>;
using TextById = TuningMap<std::string, std::string>;
using MistrustByTag = TuningMap<std::string, std::int64_t>;
using MistrustBySubType = TuningMap<std::int32_t, std::int64_t>;

} // namespace Core::Data
