#pragma once
/// Sole owner of a context container taken from a pool or created as a
/// child: a container is lent to its taker only through a handle.

#include <memory>
#include <utility>

namespace Core
{

class ContextContainer;

/// Sole owner of a container taken from a pool or created as a child. Disposing it (or letting it go out
/// of scope) empties the container and returns it to its pool, or frees it when it has none.
class ContextHandle
{
public:
    ContextHandle() = default;
    explicit ContextHandle(std::unique_ptr<ContextContainer> container);
    ~ContextHandle()
    {
        if (m_container != nullptr)
        {
            Dispose();
        }
    }

    ContextHandle(ContextHandle&& other) noexcept : m_container(std::exchange(other.m_container, nullptr)) {}
    ContextHandle& operator=(ContextHandle&& other) noexcept
    {
        if (this != &other)
        {
            Dispose();
            m_container = std::exchange(other.m_container, nullptr);
        }
        return *this;
    }
    ContextHandle(const ContextHandle&) = delete;
    ContextHandle& operator=(const ContextHandle&) = delete;

    ContextContainer* Get() const { return m_container; }
    ContextContainer* operator->() const { return m_container; }
    ContextContainer& operator*() const { return *m_container; }
    explicit operator bool() const { return m_container != nullptr; }

    /// Ends the use of the container now; the handle is empty afterwards.
    void Dispose();

private:
    /// Owned: the handle either returns it to its pool or deletes it. A plain pointer keeps the container's
    /// definition out of this header.
    ContextContainer* m_container = nullptr;
};

} // namespace Core
