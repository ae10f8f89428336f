#pragma once
/// The int32-keyed map type of the definitions (levels of entities,
/// building upgrades and stores): a list of pairs, as DataDictionary.
///
/// Only `pairs` travels. A pair without field 1 has key 0; a pair without a
/// value keeps its key and reads as an empty value.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/ContainerNames.h"
#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Containers/PairIndex.h"

namespace Core::Data
{

template <typename T>
class NumberedDictionary : public Core::Record
{
    QUARRIN_RECORD(NumberedDictionary)

public:
    using Stored = std::optional<T>;

    struct KeyValuePair : public Core::Record
    {
        QUARRIN_RECORD(KeyValuePair)

    public:
        KeyValuePair() = default;
        KeyValuePair(std::int32_t pairKey, Stored pairValue) : key(pairKey), value(std::move(pairValue)) {}

        std::int32_t key = 0;
        Stored value;
    };

    std::vector<KeyValuePair> pairs;

    void Add(std::int32_t key, T value)
    {
        pairs.emplace_back(key, Stored(std::move(value)));
        AfterRead();
    }

    /// The value of the last pair of `key`, or null when no pair has it.
    const T* Find(std::int32_t key) const
    {
        const std::size_t at = m_index.Find(pairs, key, KeyOf);
        return at == Detail::PairIndex<std::int32_t>::npos ? nullptr : &Detail::StoredValue<T>::Read(pairs[at].value);
    }

    bool ContainsKey(std::int32_t key) const { return Find(key) != nullptr; }

    const T& At(std::int32_t key) const
    {
        const T* found = Find(key);
        if (found == nullptr)
        {
            throw std::out_of_range("The given key '" + std::to_string(key) + "' was not present in the dictionary.");
        }
        return *found;
    }

    /// The number of distinct keys.
    std::size_t Count() const { return m_index.Distinct(pairs, KeyOf).size(); }

    /// A new map of every distinct key and its winning value, which the caller may change.
    tsl::ordered_map<std::int32_t, T> ToDictionary() const
    {
        tsl::ordered_map<std::int32_t, T> result;
        for (const std::size_t first : m_index.Distinct(pairs, KeyOf))
        {
            const std::int32_t key = pairs[first].key;
            result.emplace(key, *Find(key));
        }
        return result;
    }

    /// Inheritance: the parent's pairs go in front of the own ones, so the own pairs win for keys both hold.
    void CustomCopyFrom(const NumberedDictionary& parent)
    {
        pairs.insert(pairs.begin(), parent.pairs.begin(), parent.pairs.end());
        AfterRead();
    }

    void AfterRead() override { m_index.Build(pairs, KeyOf); }

private:
    static bool KeyOf(const KeyValuePair& pair, std::int32_t& key)
    {
        key = pair.key;
        return true;
    }

    Detail::PairIndex<std::int32_t> m_index;
};

template <typename T>
const Core::Fields::TypeInfo& NumberedDictionary<T>::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME = "Core.Data.NumberedDictionary<" + Detail::ElementName<T>() + ">";
    static const TypeInfo INFO =
        MakeType<NumberedDictionary>(NAME, nullptr, {Field<&NumberedDictionary::pairs>("pairs", 1)});
    return INFO;
}

template <typename T>
const Core::Fields::TypeInfo& NumberedDictionary<T>::KeyValuePair::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME =
        "Core.Data.NumberedDictionary<" + Detail::ElementName<T>() + ">.KeyValuePair<" + Detail::ElementName<T>() + ">";
    static const TypeInfo INFO = MakeType<KeyValuePair>(
        NAME, nullptr, {Field<&KeyValuePair::key>("key", 1), Field<&KeyValuePair::value>("value", 2)});
    return INFO;
}

} // namespace Core::Data
