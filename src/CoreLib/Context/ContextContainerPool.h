#pragma once
/// The stock of empty context containers that rules take children from.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/ContextHandle.h"

namespace Core
{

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
