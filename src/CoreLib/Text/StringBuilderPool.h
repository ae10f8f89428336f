#pragma once
/// A fixed ring of text builders that one owner hands out in turn.
///
/// The pool has no lock: it belongs to one owner, which uses it from one
/// thread at a time. A builder comes back as the previous user left it, so a
/// user empties it first; with N builders, the N most recent stay intact.

#include <string>
#include <vector>

namespace Core
{

class StringBuilderPool
{
public:
    static constexpr std::size_t BUILDER_CAPACITY = 32;

    /// A pool of `poolCount` builders; at least one.
    explicit StringBuilderPool(int poolCount) : m_pool(poolCount < 1 ? 1 : static_cast<std::size_t>(poolCount))
    {
        for (std::string& builder : m_pool)
        {
            builder.reserve(BUILDER_CAPACITY);
        }
    }

    /// The next builder of the ring: with more than one, the first call returns the second.
    std::string& GetStringBuilder()
    {
        m_indexer = (m_indexer + 1) % m_pool.size();
        return m_pool[m_indexer];
    }

    std::size_t Count() const { return m_pool.size(); }

private:
    std::vector<std::string> m_pool;
    std::size_t m_indexer = 0;
};

} // namespace Core
