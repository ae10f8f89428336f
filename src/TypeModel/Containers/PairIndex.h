#pragma once
/// The look-up table of a dictionary that is stored as a list of pairs.
///
/// The pairs are what travels; several may share a key, and the last one
/// wins. The table maps each key to its last pair and is built when the
/// owning record is completed. A dictionary whose pairs changed since (one
/// built by code) is searched from its last pair backwards, with the same
/// answers, so a look-up never writes anything.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Core::Data::Detail
{

template <typename Key>
struct PairKey
{
    using Stored = Key;
    using View = Key;
};

template <>
struct PairKey<std::string>
{
    using Stored = std::string;
    using View = std::string_view;
};

struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <typename Key>
class PairIndex
{
public:
    using View = typename PairKey<Key>::View;

    /// Rebuilds the table from `pairs`; `keyOf` gives a pair's key, or false for a pair without one.
    template <typename Pair, typename KeyOf>
    void Build(const std::vector<Pair>& pairs, KeyOf keyOf)
    {
        m_positions.clear();
        m_positions.reserve(pairs.size());
        m_distinct.clear();
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            View key{};
            if (!keyOf(pairs[i], key))
            {
                continue;
            }
            auto [it, inserted] = m_positions.try_emplace(Key(key), i);
            if (inserted)
            {
                m_distinct.push_back(i);
            }
            else
            {
                it->second = i;
            }
        }
        m_indexed = pairs.size();
    }

    /// The position of the last pair with `key`, or `npos`.
    template <typename Pair, typename KeyOf>
    std::size_t Find(const std::vector<Pair>& pairs, View key, KeyOf keyOf) const
    {
        if (m_indexed == pairs.size())
        {
            const auto it = m_positions.find(key);
            return it == m_positions.end() ? npos : it->second;
        }
        for (std::size_t i = pairs.size(); i-- > 0;)
        {
            View candidate{};
            if (keyOf(pairs[i], candidate) && candidate == key)
            {
                return i;
            }
        }
        return npos;
    }

    /// Positions of the first pair of each distinct key, in the order the keys first appear.
    template <typename Pair, typename KeyOf>
    std::vector<std::size_t> Distinct(const std::vector<Pair>& pairs, KeyOf keyOf) const
    {
        if (m_indexed == pairs.size())
        {
            return m_distinct;
        }
        PairIndex fresh;
        fresh.Build(pairs, keyOf);
        return fresh.m_distinct;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    using Hash = std::conditional_t<std::is_same_v<Key, std::string>, StringHash, std::hash<Key>>;
    using Equal = std::conditional_t<std::is_same_v<Key, std::string>, std::equal_to<>, std::equal_to<Key>>;
    std::unordered_map<Key, std::size_t, Hash, Equal> m_positions;
    std::vector<std::size_t> m_distinct;
    /// The number of pairs the table was built from; any other count means it is stale.
    std::size_t m_indexed = npos;
};

} // namespace Core::Data::Detail
