#pragma once
/// The string-keyed map type of the definitions: a list of pairs, with the
/// look-up of Detail::PairIndex over it.
///
/// Only `pairs` travels, in order, duplicates included; look-ups answer the
/// last pair of a key. A pair without a value still counts: its key is
/// present and its value reads as the empty value (zero, empty text).
/// A pair without a key is kept and travels, but no look-up finds it.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/ContainerNames.h"
#include "TypeModel/Containers/PairIndex.h"

namespace Core::Data
{

namespace Detail
{
/// How a map value is held: text keeps absent apart from empty, a record may be missing.
template <typename T>
struct StoredValue
{
    using Type = std::optional<T>;
    static const T& Read(const Type& stored)
    {
        static const T EMPTY{};
        return stored.has_value() ? *stored : EMPTY;
    }
    static Type Make(T value) { return Type(std::move(value)); }
};

template <>
struct StoredValue<std::string>
{
    using Type = Core::RecordText;
    static const std::string& Read(const Type& stored) { return stored.str(); }
    static Type Make(std::string value) { return Type(std::move(value)); }
};
} // namespace Detail

template <typename T>
class DataDictionary : public Core::Record
{
    QUARRIN_RECORD(DataDictionary)

public:
    using Stored = typename Detail::StoredValue<T>::Type;

    struct KeyValuePair : public Core::Record
    {
        QUARRIN_RECORD(KeyValuePair)

    public:
        KeyValuePair() = default;
        KeyValuePair(std::string pairKey, Stored pairValue) : key(std::move(pairKey)), value(std::move(pairValue)) {}

        Core::RecordText key;
        Stored value;
    };

    std::vector<KeyValuePair> pairs;

    /// Appends a pair; the look-up sees it at once, and it wins over earlier pairs of its key.
    void Add(std::string key, T value)
    {
        pairs.emplace_back(std::move(key), Detail::StoredValue<T>::Make(std::move(value)));
        AfterRead();
    }

    /// The value of the last pair of `key`, or null when no pair has that key.
    const T* Find(std::string_view key) const
    {
        const std::size_t at = m_index.Find(pairs, key, KeyOf);
        return at == Detail::PairIndex<std::string>::npos ? nullptr : &Detail::StoredValue<T>::Read(pairs[at].value);
    }

    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

    /// The value of `key`; a missing key is an error the caller can catch.
    const T& At(std::string_view key) const
    {
        const T* found = Find(key);
        if (found == nullptr)
        {
            throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
        }
        return *found;
    }

    /// The number of distinct keys.
    std::size_t Count() const { return m_index.Distinct(pairs, KeyOf).size(); }

    /// Each distinct key with its winning value, in the order the keys first appear.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (const std::size_t first : m_index.Distinct(pairs, KeyOf))
        {
            const std::string& key = pairs[first].key.str();
            visit(std::string_view(key), *Find(key));
        }
    }

    /// Inheritance: the parent's pairs go in front of the own ones, so the own pairs win for keys both hold.
    void CustomCopyFrom(const DataDictionary& parent)
    {
        pairs.insert(pairs.begin(), parent.pairs.begin(), parent.pairs.end());
        AfterRead();
    }

    void AfterRead() override { m_index.Build(pairs, KeyOf); }

private:
    static bool KeyOf(const KeyValuePair& pair, std::string_view& key)
    {
        if (pair.key.IsAbsent())
        {
            return false;
        }
        key = pair.key.str();
        return true;
    }

    Detail::PairIndex<std::string> m_index;
};

template <typename T>
const Core::Fields::TypeInfo& DataDictionary<T>::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME = "Core.Data.DataDictionary<" + Detail::ElementName<T>() + ">";
    static const TypeInfo INFO = MakeType<DataDictionary>(NAME, nullptr, {Field<&DataDictionary::pairs>("pairs", 1)});
    return INFO;
}

template <typename T>
const Core::Fields::TypeInfo& DataDictionary<T>::KeyValuePair::StaticType()
{
    using namespace Core::Fields;
    static const std::string NAME = "Core.Data.DataDictionary<" + Detail::ElementName<T>() + ">.KeyValuePair";
    static const TypeInfo INFO = MakeType<KeyValuePair>(
        NAME, nullptr, {Field<&KeyValuePair::key>("key", 1), Field<&KeyValuePair::value>("value", 2)});
    return INFO;
}

} // namespace Core::Data
