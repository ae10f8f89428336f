#pragma once
/// A map from text to text stored as a list of pairs, with an inheritance
/// operation: the file replacements of the build profiles.
///
/// Only `pairs` travels; `operation` ("Append", "Override" or
/// "SelectiveOverride") is an authoring setting, "Append" after decoding.
/// Look-ups answer the last pair of a key, as DataDictionary does.

#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/PairIndex.h"

namespace Core::Data
{

class StringValueDictionary : public Core::Record
{
    QUARRIN_RECORD(StringValueDictionary)

public:
    struct KeyValuePair : public Core::Record
    {
        QUARRIN_RECORD(KeyValuePair)

    public:
        KeyValuePair() = default;
        KeyValuePair(std::string pairKey, std::string pairValue) : key(std::move(pairKey)), value(std::move(pairValue))
        {
        }

        Core::RecordText key;
        Core::RecordText value;
    };

    std::vector<KeyValuePair> pairs;
    std::string operation = "Append";

    void Add(std::string key, std::string value);
    /// The value of the last pair of `key` (empty text when that pair has none), or null.
    const std::string* Find(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const;

    /// Inheritance by `operation`: "Append" puts the parent's pairs first, "Override" keeps the own pairs,
    /// "SelectiveOverride" takes the parent's keys in reverse order with the own values where there are any,
    /// then the keys only this dictionary has. An unknown operation is logged and changes nothing.
    void CustomCopyFrom(const StringValueDictionary& parent);

    void AfterRead() override;

private:
    static bool KeyOf(const KeyValuePair& pair, std::string_view& key);

    Detail::PairIndex<std::string> m_index;
};

} // namespace Core::Data
