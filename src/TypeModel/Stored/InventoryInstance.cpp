#include "TypeModel/Stored/InventoryInstance.h"

#include <cstddef>
#include <new>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Storage
{

namespace
{

// Rows are made by the thousand when a reply or the device's store is read, and let go of together when the
// next reply replaces them. The general allocator answers that slowly: it merges the thousands of freed
// blocks and splits them up again. So each thread keeps the blocks of the rows it lets go of, up to a bound,
// for the next rows it makes; a block freed on another thread than made it simply joins that thread's.
// Under the address sanitizer every row has a block of its own, so that a freed row is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KEEP_ROW_BLOCKS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool KEEP_ROW_BLOCKS = false;
#else
constexpr bool KEEP_ROW_BLOCKS = true;
#endif
#else
constexpr bool KEEP_ROW_BLOCKS = true;
#endif

constexpr std::size_t KEPT_ROW_BLOCKS = 16384;

/// The kept blocks of one size: a row's shared block is the only one of its size that rows ask for.
template <std::size_t SIZE>
class RowBlocks
{
public:
    RowBlocks() = default;
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
    ~RowBlocks()
    {
        s_closed = true;
        for (void* block : m_blocks)
        {
            ::operator delete(block);
        }
    }

    /// The thread's blocks, or null once the thread is ending.
    static RowBlocks* OfThread()
    {
        if (s_closed)
        {
            return nullptr;
        }
        thread_local RowBlocks blocks;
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
        if (m_blocks.size() >= KEPT_ROW_BLOCKS)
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
thread_local bool RowBlocks<SIZE>::s_closed = false;

/// Makes the shared block of one row (its count and the row together) from the thread's kept blocks.
template <typename T>
struct RowAllocator
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    RowAllocator() = default;
    template <typename U>
    RowAllocator(const RowAllocator<U>& /*other*/)
    {
    }

    T* allocate(std::size_t count)
    {
        RowBlocks<sizeof(T)>* blocks = count == 1 && KEEP_ROW_BLOCKS ? RowBlocks<sizeof(T)>::OfThread() : nullptr;
        if (blocks == nullptr)
        {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(blocks->Take());
    }

    void deallocate(T* block, std::size_t count)
    {
        RowBlocks<sizeof(T)>* blocks = count == 1 && KEEP_ROW_BLOCKS ? RowBlocks<sizeof(T)>::OfThread() : nullptr;
        if (blocks == nullptr || !blocks->Keep(block))
        {
            ::operator delete(block);
        }
    }

    template <typename U>
    bool operator==(const RowAllocator<U>& /*other*/) const
    {
        return true;
    }
};

} // namespace

const Core::Fields::TypeInfo& InventoryInstance::StaticType()
{
    using namespace Core::Fields;
    static const TypeInfo info = []
    {
        TypeInfo type = MakeType<InventoryInstance>(
            "Core.Storage.InventoryInstance", nullptr,
            {Field<&InventoryInstance::id>("id", 1), Field<&InventoryInstance::playerId>("playerId", 2),
             Field<&InventoryInstance::type>("type", 3), Field<&InventoryInstance::subType>("subType", 4),
             Field<&InventoryInstance::level>("level", 5), Field<&InventoryInstance::value>("value", 6),
             Field<&InventoryInstance::data>("data", 7)});
        type.create = []() -> std::shared_ptr<Core::Record>
        { return std::allocate_shared<InventoryInstance>(RowAllocator<InventoryInstance>()); };
        return type;
    }();
    return info;
}

std::string InventoryInstance::ToString() const
{
    return fmt::format("id={}, playerId={}, type={}, subType={}, level={}, value={}", id, playerId,
                       Core::StringExtensions::GetFromID(type), Core::StringExtensions::GetFromID(subType), level,
                       value);
}

std::shared_ptr<StoredData> InventoryInstance::ReadMetaData(const Core::Fields::TypeInfo& kind) const
{
    if (!data.has_value())
    {
        return nullptr;
    }
    // Read as the kind asked for: the codec reads through the stored-data root and logs a row of
    // another kind as a failed cast.
    return std::static_pointer_cast<StoredData>(Core::ProtobufSerializer::Deserialize(kind, *data));
}

bool InventoryInstance::SetMetaData(const std::shared_ptr<const StoredData>& record)
{
    if (!record)
    {
        data.reset();
        return true;
    }
    auto bytes = Core::ProtobufSerializer::Serialize(*record);
    if (!bytes.has_value())
    {
        return false;
    }
    data = std::move(*bytes);
    return true;
}

} // namespace Core::Storage
