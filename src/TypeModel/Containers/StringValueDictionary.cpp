/*
 * Implements a text-to-text map as a list of pairs plus a table of positions built from it. Add
 * and CustomCopyFrom change the list and then call AfterRead, which rebuilds the table that Find
 * and Count consult.
 */
#include "TypeModel/Containers/StringValueDictionary.h"

#include <tsl/ordered_map.h>

#include "CoreLib/Log/Debug.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(StringValueDictionary, "Core.Data.StringValueDictionary", void,
                      {Field<&StringValueDictionary::pairs>("pairs", 1)})

QUARRIN_DEFINE_RECORD(StringValueDictionary::KeyValuePair, "Core.Data.StringValueDictionary.KeyValuePair", void,
                      {Field<&StringValueDictionary::KeyValuePair::key>("key", 1),
                       Field<&StringValueDictionary::KeyValuePair::value>("value", 2)})

void StringValueDictionary::Add(std::string key, std::string value)
{
    pairs.emplace_back(std::move(key), std::move(value));
    AfterRead();
}

// The pointer refers into `pairs`, so a later Add or CustomCopyFrom can leave it dangling.
const std::string* StringValueDictionary::Find(std::string_view key) const
{
    const std::size_t at = m_index.Find(pairs, key, KeyOf);
    return at == Detail::PairIndex<std::string>::npos ? nullptr : &pairs[at].value.str();
}

std::size_t StringValueDictionary::Count() const
{
    return m_index.Distinct(pairs, KeyOf).size();
}

void StringValueDictionary::CustomCopyFrom(const StringValueDictionary& parent)
{
    if (operation == "Append")
    {
        pairs.insert(pairs.begin(), parent.pairs.begin(), parent.pairs.end());
    }
    else if (operation == "SelectiveOverride")
    {
        // The own value of each key, the last pair winning, in the order the keys first appear.
        tsl::ordered_map<std::string, Core::RecordText> own;
        for (const KeyValuePair& pair : pairs)
        {
            own[pair.key.str()] = pair.value;
        }
        pairs.clear();
        // With own pairs a=1, c=3 and parent pairs a=9, b=2, the walk from the back gives b=2,
        // a=1. Erasing each matched key leaves just c=3 in `own`, which the next loop appends.
        for (auto it = parent.pairs.rbegin(); it != parent.pairs.rend(); ++it)
        {
            KeyValuePair merged = *it;
            if (const auto found = own.find(it->key.str()); found != own.end())
            {
                merged.value = found->second;
                own.erase(found);
            }
            pairs.push_back(std::move(merged));
        }
        for (const auto& [key, value] : own)
        {
            KeyValuePair rest;
            rest.key = key;
            rest.value = value;
            pairs.push_back(std::move(rest));
        }
    }
    else if (operation != "Override")
    {
        Core::Debug::LogError(operation + " is not a valid list operation");
        return;
    }
    // "Override" arrives here with the own pairs untouched, unlike in DataList, where it takes the
    // parent's items. The rebuild matters even when the number of pairs is unchanged: PairIndex
    // notices a stale table by count alone, and a merge can reorder pairs without changing their
    // number.
    AfterRead();
}

void StringValueDictionary::AfterRead()
{
    m_index.Build(pairs, KeyOf);
}

bool StringValueDictionary::KeyOf(const KeyValuePair& pair, std::string_view& key)
{
    // A pair without a key stays in `pairs` but gets no table entry, so Find and Count pass over
    // it.
    if (pair.key.IsAbsent())
    {
        return false;
    }
    key = pair.key.str();
    return true;
}

} // namespace Core::Data
