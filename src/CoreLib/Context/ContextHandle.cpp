/*
 * Ends a container's loan by emptying it, then pushing it to its pool or freeing it.
 */
#include "CoreLib/Context/ContextHandle.h"

#include "CoreLib/Context/ContextContainer.h"

namespace Core
{

ContextHandle::ContextHandle(std::unique_ptr<ContextContainer> container) : m_container(container.release()) {}

void ContextHandle::Dispose()
{
    std::unique_ptr<ContextContainer> container(std::exchange(m_container, nullptr));
    if (container == nullptr)
    {
        return;
    }
    ContextContainerPool* pool = container->SharedPool();
    // Must precede Push: once pushed, another thread may pop the container.
    container->Dispose();
    if (pool != nullptr)
    {
        pool->Push(std::move(container));
    }
}

} // namespace Core
