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
/// the rest, so a container has no lock of its own (copying out only reads,
/// but for the parent-link tether a container makes when a first child links
/// to it).

#include <atomic>
#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainerPool.h"
#include "CoreLib/Context/ContextHandle.h"
#include "CoreLib/Context/ContextRead.h"
#include "CoreLib/Context/IStatSource.h"
#include "CoreLib/Text/StringId.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

/// A direct read of an id the container does not hold.
class ContextKeyError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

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
    /// The same; a container without a pool of its own takes the child from `sharedPool`, and a child that has
    /// to be created new belongs to `sharedPool`.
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
    void Append(StringId id, Value&& content);
    void RebuildIndex();
    void IndexInsert(std::size_t position);
    void Clear();

    std::vector<StringId> m_ids;
    std::vector<Value> m_values;
    /// Open-addressed slots holding position + 1, or 0 when free; empty while the ids are scanned.
    std::vector<std::uint32_t> m_index;
    ContextContainerPool* m_sharedPool = nullptr;
    /// Made when a first child links to this container: most containers never become a parent.
    std::shared_ptr<Tether> m_tether;

    ContextContainer* m_parent = nullptr;
    std::shared_ptr<Tether> m_parentTether;
    std::uint64_t m_parentGeneration = 0;
};

} // namespace Core
