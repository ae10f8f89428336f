#pragma once
/// The inner maps of the global tuning record, and the entries of its maps of
/// maps, each as a message of its own. A map's field 1 repeats its entries,
/// each with its key in field 1 and its value in field 2, exactly as the
/// entries sit inside a GlobalData body; a pair is one such entry.
///
/// The entries are pair records: integer keys and values are always written,
/// and a read fails on a key met twice or on a text key that is missing. An
/// empty message reads as an empty map. Nothing in the client sends one on its
/// own; the form exists so that each can be the top of a stream.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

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
struct TuningName;

template <>
struct TuningName<std::int32_t>
{
    static std::string Get() { return "int"; }
};
template <>
struct TuningName<std::int64_t>
{
    static std::string Get() { return "long"; }
};
template <>
struct TuningName<std::string>
{
    static std::string Get() { return "string"; }
};
template <>
struct TuningName<Core::RecordText>
{
    static std::string Get() { return "string"; }
};
template <>
struct TuningName<std::optional<InventoryItemPolicy>>
{
    static std::string Get() { return "InventoryItemPolicy"; }
};
template <>
struct TuningName<std::vector<std::string>>
{
    static std::string Get() { return "List<string>"; }
};
template <typename K, typename V>
struct TuningName<tsl::ordered_map<K, V>>
{
    static std::string Get() { return "Dictionary<" + TuningName<K>::Get() + ", " + TuningName<V>::Get() + ">"; }
};

/// How a member of a tuning pair is written: integers always, inner maps as pair records, the rest when present.
template <typename T>
constexpr std::uint32_t TuningPairFlags()
{
    if constexpr (std::is_integral_v<T>)
    {
        return Core::Fields::ALWAYS_WRITE;
    }
    else if constexpr (requires { typename T::key_type; })
    {
        return Core::Fields::WIRE_PAIR_RECORD;
    }
    else
    {
        return Core::Fields::NONE;
    }
}
} // namespace Detail

template <typename K, typename V>
const Core::Fields::TypeInfo& TuningMap<K, V>::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME = Detail::TuningName<tsl::ordered_map<K, V>>::Get();
    static const TypeInfo INFO =
        MakeType<TuningMap>(NAME, nullptr, {Field<&TuningMap::pairs>("pairs", 1, WIRE_PAIR_RECORD)});
    return INFO;
}

/// One entry of a tuning map as a message of its own: field 1 the key, field 2 the value. A text key that did
/// not come stays absent; the refusal of a missing or repeated key belongs to the map that stores the pair.
template <typename K, typename V>
class TuningPair : public Core::Record
{
    QUARRIN_RECORD(TuningPair)

public:
    K key{};
    V value{};
};

template <typename K, typename V>
const Core::Fields::TypeInfo& TuningPair<K, V>::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME =
        "KeyValuePair<" + Detail::TuningName<K>::Get() + ", " + Detail::TuningName<V>::Get() + ">";
    static const TypeInfo INFO =
        MakeType<TuningPair>(NAME, nullptr,
                             {Field<&TuningPair::key>("key", 1, Detail::TuningPairFlags<K>()),
                              Field<&TuningPair::value>("value", 2, Detail::TuningPairFlags<V>())});
    return INFO;
}

using ValueLookupLevel = TuningMap<std::int32_t, tsl::ordered_map<std::int64_t, std::int64_t>>;
using ItemPolicyByTag = TuningMap<std::string, std::optional<InventoryItemPolicy>>;
using ItemPolicyBySubType = TuningMap<std::int32_t, std::optional<InventoryItemPolicy>>;
using TextById = TuningMap<std::string, std::string>;
using MistrustByTag = TuningMap<std::string, std::int64_t>;
using MistrustBySubType = TuningMap<std::int32_t, std::int64_t>;

template <typename V>
using TuningMapOf = tsl::ordered_map<std::int32_t, V>;
using ValueLookupPair = TuningPair<std::int32_t, TuningMapOf<tsl::ordered_map<std::int64_t, std::int64_t>>>;
using ValueLookupLevelPair = TuningPair<std::int32_t, tsl::ordered_map<std::int64_t, std::int64_t>>;
using ValueLookupEntryPair = TuningPair<std::int64_t, std::int64_t>;
using ItemPolicyByTagsPair =
    TuningPair<std::int32_t, tsl::ordered_map<std::string, std::optional<InventoryItemPolicy>>>;
using ItemPolicyByTagPair = TuningPair<Core::RecordText, std::optional<InventoryItemPolicy>>;
using ItemPolicyBySubTypesPair = TuningPair<std::int32_t, TuningMapOf<std::optional<InventoryItemPolicy>>>;
using ItemPolicyBySubTypePair = TuningPair<std::int32_t, std::optional<InventoryItemPolicy>>;
using TextByIdsPair = TuningPair<Core::RecordText, tsl::ordered_map<std::string, std::string>>;
using TextByIdPair = TuningPair<Core::RecordText, Core::RecordText>;
using OrderedNamesPair = TuningPair<Core::RecordText, std::vector<std::string>>;
using MistrustByTagsPair = TuningPair<std::int32_t, tsl::ordered_map<std::string, std::int64_t>>;
using MistrustByTagPair = TuningPair<Core::RecordText, std::int64_t>;
using MistrustBySubTypesPair = TuningPair<std::int32_t, TuningMapOf<std::int64_t>>;
using MistrustBySubTypePair = TuningPair<std::int32_t, std::int64_t>;

} // namespace Core::Data
