#include "TypeModel/Containers/StringValueDictionary.h"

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

const std::string* StringValueDictionary::Find(std::string_view key) const
{
    const std::size_t at = m_index.Find(pairs, key, KeyOf);
    return at == Detail::PairIndex<std::string>::npos ? nullptr : &pairs[at].value.str();
}

std::size_t StringValueDictionary::Count() const
{
    return m_index.Distinct(pairs, KeyOf).size();
}

void StringValueDictionary::AfterRead()
{
    m_index.Build(pairs, KeyOf);
}

bool StringValueDictionary::KeyOf(const KeyValuePair& pair, std::string_view& key)
{
    if (pair.key.IsAbsent())
    {
        return false;
    }
    key = pair.key.str();
    return true;
}

} // namespace Core::Data
