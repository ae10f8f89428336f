#pragma once
/// Records that are made by the thousand and let go of together (the rows of a
/// reply, the texts of a language) are made in blocks that each thread keeps
/// when it lets such a record go, up to a bound, for the next one it makes. The
/// general allocator answers that pattern slowly: it merges the thousands of
/// freed blocks and splits them up again. A block freed on another thread than
/// made it simply joins that thread's. Under the address sanitizer every record
/// has a block of its own, so that a use after free is still caught.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "CoreLib/Fields/Record.h"

namespace Core::Fields
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool KEEP_BLOCKS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool KEEP_BLOCKS = false;
#else
inline constexpr bool KEEP_BLOCKS = true;
#endif
#else
inline constexpr bool KEEP_BLOCKS = true;
#endif

/// The most blocks of one size that a thread keeps.
inline constexpr std::size_t KEPT_BLOCKS = 16384;

/// A thread's kept blocks of one size.
template <std::size_t SIZE>
class KeptBlocks
{
public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks()
    {
        s_closed = true;
        for (void* block : m_blocks)
        {
            ::operator delete(block);
        }
    }

    /// The thread's blocks, or null once the thread is ending.
    static KeptBlocks* OfThread()
    {
        if (s_closed)
        {
            return nullptr;
        }
        thread_local KeptBlocks blocks;
        return &blocks;
    }

    void* Take()
    {
        if (m_blocks.empty())
        {
            return ::operator new(SIZE);
        }
        void* block = m_blocks.back();
        m_blocks.pop_back();
        return block;
    }

    /// False when the thread keeps enough blocks already.
    bool Keep(void* block)
    {
        if (m_blocks.size() >= KEPT_BLOCKS)
        {
            return false;
        }
        m_blocks.push_back(block);
        return true;
    }

private:
    // Trivially destructible, so still readable while the thread's other objects are destroyed.
    static thread_local bool s_closed;
    std::vector<void*> m_blocks;
};

template <std::size_t SIZE>
thread_local bool KeptBlocks<SIZE>::s_closed = false;

/// Allocates single objects (a shared record's block: its count and the record together) from the
/// thread's kept blocks of their size.
template <typename T>
struct KeptBlockAllocator
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    KeptBlockAllocator() = default;
    template <typename U>
    KeptBlockAllocator(const KeptBlockAllocator<U>& /*other*/)
    {
    }

    T* allocate(std::size_t count)
    {
        KeptBlocks<sizeof(T)>* blocks = count == 1 && KEEP_BLOCKS ? KeptBlocks<sizeof(T)>::OfThread() : nullptr;
        if (blocks == nullptr)
        {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(blocks->Take());
    }

    void deallocate(T* block, std::size_t count)
    {
        KeptBlocks<sizeof(T)>* blocks = count == 1 && KEEP_BLOCKS ? KeptBlocks<sizeof(T)>::OfThread() : nullptr;
        if (blocks == nullptr || !blocks->Keep(block))
        {
            ::operator delete(block);
        }
    }

    template <typename U>
    bool operator==(const KeptBlockAllocator<U>& /*other*/) const
    {
        return true;
    }
};

/// A new default T in a kept block: a type table's `create` for such records.
template <typename T>
std::shared_ptr<Record> MakeInKeptBlock()
{
    return std::allocate_shared<T>(KeptBlockAllocator<T>());
}

} // namespace Core::Fields
