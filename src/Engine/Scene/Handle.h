#pragma once
/// A reference to a scene object or component that reads as null once its
/// target is destroyed.
///
/// Every scene object and component carries one shared liveness flag; handles
/// share the flag, never the target. Destruction is deferred to the end of the
/// frame, so a handle stays valid for the rest of the frame in which Destroy was
/// asked, and code that waited (a routine step, a task continuation) checks it
/// again before use.

#include <memory>
#include <stdexcept>

namespace Engine
{

/// The flag a target clears when it is really destroyed.
struct Liveness
{
    bool alive = true;
};

template <typename T>
class Handle
{
public:
    Handle() = default;
    Handle(std::shared_ptr<const Liveness> life, T* target) : m_life(std::move(life)), m_target(target) {}

    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : m_life(other.Life()), m_target(other.Raw())
    {
    }

    /// The target, or null once it has been destroyed (or for an empty handle).
    T* Get() const { return m_life && m_life->alive ? m_target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    /// The target; a destroyed or empty handle throws rather than dangling.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const std::shared_ptr<const Liveness>& Life() const { return m_life; }
    T* Raw() const { return m_target; }

private:
    T& Checked() const
    {
        T* target = Get();
        if (target == nullptr)
        {
            throw std::logic_error("the scene object or component behind this handle was destroyed");
        }
        return *target;
    }

    std::shared_ptr<const Liveness> m_life;
    T* m_target = nullptr;
};

} // namespace Engine
