/*
 * Keeps idle containers on a locked stack. Pop hands out the newest and Push takes one back, while
 * Stock and Request build containers tagged with this pool, which is how ContextHandle::Dispose
 * knows to push them here.
 */
#include "CoreLib/Context/ContextContainerPool.h"

#include <fmt/format.h>

#include "CoreLib/Context/ContextContainer.h"

namespace Core
{

namespace
{
std::atomic<std::int32_t> s_instanceCounter{0};
} // namespace

// fetch_add returns the old count, so the first pool gets id 1. The capacity only reserves room;
// the stack starts empty.
ContextContainerPool::ContextContainerPool(std::int32_t capacity)
    : m_instanceId(s_instanceCounter.fetch_add(1, std::memory_order_relaxed) + 1), m_initialCapacity(capacity)
{
    m_stack.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
}

ContextContainerPool::~ContextContainerPool() = default;

void ContextContainerPool::Stock(std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        Push(std::make_unique<ContextContainer>(this));
    }
}

ContextHandle ContextContainerPool::Request()
{
    // Pop has released the lock by the time a new container is built, so the allocation keeps no
    // other thread spinning.
    std::unique_ptr<ContextContainer> container = Pop();
    if (container == nullptr)
    {
        container = std::make_unique<ContextContainer>(this);
    }
    return ContextHandle(std::move(container));
}

void ContextContainerPool::Push(std::unique_ptr<ContextContainer> container)
{
    if (container == nullptr)
    {
        return;
    }
    const std::lock_guard guard(m_lock);
    m_stack.push_back(std::move(container));
}

std::unique_ptr<ContextContainer> ContextContainerPool::Pop()
{
    const std::lock_guard guard(m_lock);
    if (m_stack.empty())
    {
        return nullptr;
    }
    std::unique_ptr<ContextContainer> container = std::move(m_stack.back());
    m_stack.pop_back();
    return container;
}

std::int32_t ContextContainerPool::Count() const
{
    const std::lock_guard guard(m_lock);
    return static_cast<std::int32_t>(m_stack.size());
}

std::string ContextContainerPool::ToString() const
{
    // Count takes the lock itself; holding it here as well would spin forever.
    return fmt::format("instanceId={0}, count={1}", m_instanceId, Count());
}

} // namespace Core
