#pragma once
/// The blackboard handed to every rule, condition and action: values of any
/// kind under 32-bit string ids.
///
/// A child starts as a copy of its parent's entries and remembers the parent,
/// but reads never consult the parent: later changes on either side stay
/// unseen by the other. Code that needs an ancestor follows `GetParent()`,
/// which reads as none once that ancestor has been disposed (it may already
/// be serving someone else from the pool).
///
/// Entries keep their insertion order, so anything that walks a context
/// (descriptions, copies) is the same on every machine. Values are shared,
/// never deep-copied: a child and its parent hold the same entity, boost map
/// and generator.
///
/// A container is used by one thread at a time; the world lock serialises
/// the rest, so a container has no lock of its own (copying out only reads).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "CoreLib/Text/StringId.h"
#include "CoreLib/Values/Value.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core
{

class ContextContainerPool;
class ContextHandle;

/// What value scaling needs of an entity: its integer stats by name.
class IStatSource
{
public:
    virtual ~IStatSource() = default;
    virtual bool HasStat(std::string_view statName) const = 0;
    virtual std::int64_t GetStat(std::string_view statName) const = 0;
};

/// A direct read of an id the container does not hold.
class ContextKeyError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

namespace Detail
{
/// How a typed read answers a kind: scalars and text by value, objects, lists
/// and maps as shared references.
template <typename T>
struct ContextRead
{
    using Result = T;
    /// Whether an entry that is present but empty reads successfully (as empty).
    static constexpr bool NONE_READS = std::is_same_v<T, std::string>;
};

template <typename T>
    requires std::is_base_of_v<Core::Object, T>
struct ContextRead<T>
{
    using Result = std::shared_ptr<T>;
    static constexpr bool NONE_READS = true;
};

template <>
struct ContextRead<ValueList>
{
    using Result = std::shared_ptr<ValueList>;
    static constexpr bool NONE_READS = true;
};

template <>
struct ContextRead<ValueMap>
{
    using Result = std::shared_ptr<ValueMap>;
    static constexpr bool NONE_READS = true;
};

enum class ReadStatus : std::uint8_t
{
    Ok,
    None,
    Failed,
    NotCastable,
};

template <typename T>
ReadStatus ReadAs(const Value& stored, typename ContextRead<T>::Result& out)
{
    if (stored.IsNone())
    {
        return ReadStatus::None;
    }
    if constexpr (std::is_base_of_v<Core::Object, T>)
    {
        const auto* base = stored.GetObjectBase();
        if (base == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        if (*base == nullptr)
        {
            return ReadStatus::None;
        }
        // Most reads ask for the stored object's own class; only the others need the full cast.
        const Core::Object& object = **base;
        if (typeid(object) == typeid(T))
        {
            out = std::static_pointer_cast<T>(*base);
            return ReadStatus::Ok;
        }
        out = std::dynamic_pointer_cast<T>(*base);
        return out != nullptr ? ReadStatus::Ok : ReadStatus::NotCastable;
    }
    else if constexpr (std::is_same_v<T, ValueList>)
    {
        const auto* list = stored.GetList();
        if (list == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        out = *list;
        return ReadStatus::Ok;
    }
    else if constexpr (std::is_same_v<T, ValueMap>)
    {
        const auto* map = stored.GetMap();
        if (map == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        out = *map;
        return ReadStatus::Ok;
    }
    else
    {
        if constexpr (std::is_same_v<T, std::string>)
        {
            if (const std::string* text = stored.GetText(); text != nullptr)
            {
                out = *text;
                return ReadStatus::Ok;
            }
        }
        else if (const T* exact = stored.Get<T>(); exact != nullptr)
        {
            out = *exact;
            return ReadStatus::Ok;
        }
        Converted<T> converted = ConvertValue<T>(stored);
        switch (converted.status)
        {
        case ConvertStatus::Ok:
            out = std::move(converted.value);
            return ReadStatus::Ok;
        case ConvertStatus::Failed:
            return ReadStatus::Failed;
        default:
            return ReadStatus::NotCastable;
        }
    }
}

/// The name of a requested kind in cast messages.
template <typename T>
std::string RequestedName()
{
    if constexpr (std::is_base_of_v<Core::Object, T>)
    {
        return ShortTypeName(typeid(T));
    }
    else if constexpr (std::is_same_v<T, ValueList>)
    {
        return "List";
    }
    else if constexpr (std::is_same_v<T, ValueMap>)
    {
        return "Dictionary";
    }
    else
    {
        return KindName<T>();
    }
}

/// Logs and raises "Unable to cast from [stored] to [requested]".
[[noreturn]] void ThrowCastError(const Value& stored, const std::string& requested);
/// Logs a conversion that was possible in kind but failed for this value.
void LogConversionFailure(StringId id, const Value& stored, const std::string& requested);
} // namespace Detail

/// What `GetValueAs<T>` answers: T for scalars and text, `shared_ptr<T>` for objects, lists and maps.
template <typename T>
using ContextRead = typename Detail::ContextRead<T>::Result;

class ContextContainer
{
public:
    /// Room for this many entries is made when a container is created.
    static constexpr std::size_t INITIAL_CAPACITY = 16;

    /// An empty container without a pool.
    ContextContainer();
    /// An empty container that returns to `sharedPool` when its handle disposes it.
    explicit ContextContainer(ContextContainerPool* sharedPool);
    ~ContextContainer();

    ContextContainer(const ContextContainer&) = delete;
    ContextContainer& operator=(const ContextContainer&) = delete;
    ContextContainer(ContextContainer&&) = delete;
    ContextContainer& operator=(ContextContainer&&) = delete;

    /// Stores `content` under `id`, replacing an existing entry in place.
    void Set(StringId id, Value content);
    void Set(std::string_view key, Value content) { Set(GetID(key), std::move(content)); }

    /// The entry read as T: true with it, or false with T's default when it is absent or does not convert.
    /// An entry that is present but empty reads as true for objects, lists, maps and text, false for numbers.
    template <typename T>
    bool TryGetValueAs(StringId id, ContextRead<T>& value) const
    {
        value = ContextRead<T>{};
        const Value* stored = Find(id);
        if (stored == nullptr)
        {
            return false;
        }
        switch (Detail::ReadAs<T>(*stored, value))
        {
        case Detail::ReadStatus::Ok:
            return true;
        case Detail::ReadStatus::None:
            return Detail::ContextRead<T>::NONE_READS;
        default:
            value = ContextRead<T>{};
            return false;
        }
    }
    template <typename T>
    bool TryGetValueAs(std::string_view key, ContextRead<T>& value) const
    {
        return TryGetValueAs<T>(GetID(key), value);
    }

    /// The entry read as T, or T's default when absent or empty. A value of a kind that cannot become a T at
    /// all is logged and raised as a ValueCastError; a value that fails to convert (overflow, bad text) is
    /// logged and reads as the default.
    template <typename T>
    ContextRead<T> GetValueAs(StringId id) const
    {
        ContextRead<T> value{};
        const Value* stored = Find(id);
        if (stored == nullptr)
        {
            return value;
        }
        switch (Detail::ReadAs<T>(*stored, value))
        {
        case Detail::ReadStatus::Ok:
            return value;
        case Detail::ReadStatus::None:
            return ContextRead<T>{};
        case Detail::ReadStatus::Failed:
            Detail::LogConversionFailure(id, *stored, Detail::RequestedName<T>());
            return ContextRead<T>{};
        default:
            Detail::ThrowCastError(*stored, Detail::RequestedName<T>());
        }
    }
    template <typename T>
    ContextRead<T> GetValueAs(std::string_view key) const
    {
        return GetValueAs<T>(GetID(key));
    }

    bool Contains(StringId id) const { return FindPosition(id) >= 0; }
    /// The stored value, or null when the id is absent.
    const Value* Find(StringId id) const
    {
        const std::ptrdiff_t position = FindPosition(id);
        return position >= 0 ? &m_values[static_cast<std::size_t>(position)] : nullptr;
    }
    /// The stored value; an absent id raises ContextKeyError.
    const Value& At(StringId id) const;
    /// Removes one entry; false when it was absent. Later entries keep their order.
    bool Remove(StringId id);
    std::size_t Count() const { return m_ids.size(); }
    /// The ids and the values, side by side in insertion order.
    std::span<const StringId> Ids() const { return m_ids; }
    std::span<const Value> Contents() const { return m_values; }

    /// A child from this container's pool (a new one when there is no pool or it is empty), holding a copy
    /// of every entry, with this container as its parent.
    ContextHandle CreateChild();
    /// The same; a child that has to be created new belongs to `sharedPool`.
    ContextHandle CreateChild(ContextContainerPool* sharedPool);

    /// Stores every entry into `target` (replacing what it held under the same ids, keeping its others)
    /// and makes this container `target`'s parent.
    void CopyTo(ContextContainer& target);

    /// Empties the container and forgets its parent; links that children hold to it read as none from now
    /// on. Returning a pooled container to its pool is the business of its handle.
    void Dispose();

    /// The container this one was copied from, or null when there is none or it has been disposed since.
    ContextContainer* GetParent() const
    {
        if (m_parent == nullptr || m_parentTether->generation.load(std::memory_order_acquire) != m_parentGeneration)
        {
            return nullptr;
        }
        return m_parent;
    }
    void SetParent(ContextContainer* parent);

    bool BelongsToPool() const { return m_sharedPool != nullptr; }
    ContextContainerPool* SharedPool() const { return m_sharedPool; }

    /// `value` scaled by `scaleType` towards the level named by `valueScaleKey`: the entity's stat of that
    /// name when it has one, else this container's entry (as an integer if it reads as one, else as a real),
    /// else 1. An empty key always scales to 1.
    double CalculateValue(const IStatSource* originEntity, double value, std::string_view valueScaleKey,
                          std::string_view scaleType, double scale) const;
    /// "Linear", "Compound" or "Additive" scaling; any other type, or none, leaves the value unchanged.
    static double CalculateValueDirect(double value, double scale, double scaleTo, std::string_view scaleType);

    /// Stores where this container was set up, as text under "Construction", for diagnostics.
    void SetConstructionTrace(std::source_location where = std::source_location::current());

private:
    /// Shared between a container and the links that point at it, so a link can tell, even after the
    /// container is gone, whether it still points at the same use of it.
    struct Tether
    {
        std::atomic<std::uint64_t> generation{0};
    };

    /// Up to this many entries a scan of the ids beats hashing.
    static constexpr std::size_t LINEAR_LIMIT = 24;

    std::ptrdiff_t FindPosition(StringId id) const
    {
        if (m_index.empty())
        {
            const std::size_t count = m_ids.size();
            const StringId* ids = m_ids.data();
            std::size_t i = 0;
            // Four ids per branch: the compiler turns each group into one vector compare.
            for (; i + 4 <= count; i += 4)
            {
                if ((ids[i] == id) | (ids[i + 1] == id) | (ids[i + 2] == id) | (ids[i + 3] == id))
                {
                    break;
                }
            }
            for (; i < count; ++i)
            {
                if (ids[i] == id)
                {
                    return static_cast<std::ptrdiff_t>(i);
                }
            }
            return -1;
        }
        return FindIndexed(id);
    }
    std::ptrdiff_t FindIndexed(StringId id) const;
    void Append(StringId id, Value content);
    void RebuildIndex();
    void IndexInsert(std::size_t position);
    void Clear();

    std::vector<StringId> m_ids;
    std::vector<Value> m_values;
    /// Open-addressed slots holding position + 1, or 0 when free; empty while the ids are scanned.
    std::vector<std::uint32_t> m_index;
    ContextContainerPool* m_sharedPool = nullptr;
    std::shared_ptr<Tether> m_tether;

    ContextContainer* m_parent = nullptr;
    std::shared_ptr<Tether> m_parentTether;
    std::uint64_t m_parentGeneration = 0;
};

/// Sole owner of a container taken from a pool or created as a child. Disposing it (or letting it go out
/// of scope) empties the container and returns it to its pool, or frees it when it has none.
class ContextHandle
{
public:
    ContextHandle() = default;
    explicit ContextHandle(std::unique_ptr<ContextContainer> container) : m_container(std::move(container)) {}
    ~ContextHandle() { Dispose(); }

    ContextHandle(ContextHandle&& other) noexcept = default;
    ContextHandle& operator=(ContextHandle&& other) noexcept
    {
        if (this != &other)
        {
            Dispose();
            m_container = std::move(other.m_container);
        }
        return *this;
    }
    ContextHandle(const ContextHandle&) = delete;
    ContextHandle& operator=(const ContextHandle&) = delete;

    ContextContainer* Get() const { return m_container.get(); }
    ContextContainer* operator->() const { return m_container.get(); }
    ContextContainer& operator*() const { return *m_container; }
    explicit operator bool() const { return m_container != nullptr; }

    /// Ends the use of the container now; the handle is empty afterwards.
    void Dispose();

private:
    std::unique_ptr<ContextContainer> m_container;
};

/// A last-in, first-out stock of empty containers, so that running rules does not allocate one per step.
///
/// The pool owns the containers it holds; a container taken from it belongs to its handle until disposed.
/// Containers created beyond the stock join the pool on their first disposal, so it grows to the largest
/// number in use at once and never shrinks. Push and pop are guarded: the main thread and a combat's worker
/// share the rules' pool. The pool must outlive every handle of its containers.
class ContextContainerPool
{
public:
    explicit ContextContainerPool(std::int32_t capacity);
    ~ContextContainerPool();
    ContextContainerPool(const ContextContainerPool&) = delete;
    ContextContainerPool& operator=(const ContextContainerPool&) = delete;

    /// Creates `count` containers that belong to this pool and pushes them.
    void Stock(std::int32_t count);
    /// A container from the stock, or a new one that belongs to this pool, without a message.
    ContextHandle Request();

    void Push(std::unique_ptr<ContextContainer> container);
    /// The most recently pushed container, or null when the pool is empty.
    std::unique_ptr<ContextContainer> Pop();
    std::int32_t Count() const;

    std::int32_t InstanceId() const { return m_instanceId; }
    std::int32_t InitialCapacity() const { return m_initialCapacity; }
    /// "instanceId={0}, count={1}".
    std::string ToString() const;

private:
    /// Push and pop hold the lock for a few instructions; a spin costs less than a mutex's two atomic
    /// operations on every step of a combat.
    class SpinLock
    {
    public:
        void lock()
        {
            while (m_locked.exchange(true, std::memory_order_acquire))
            {
                while (m_locked.load(std::memory_order_relaxed))
                {
                }
            }
        }
        void unlock() { m_locked.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> m_locked{false};
    };

    mutable SpinLock m_lock;
    std::vector<std::unique_ptr<ContextContainer>> m_stack;
    std::int32_t m_instanceId;
    std::int32_t m_initialCapacity;
};

} // namespace Core
