#pragma once
/// A callback that knows who it is: the same method bound to the same object,
/// the same free function, or the same (owner, key) pair, always compares equal,
/// even when the two delegates were made separately. Event sets and observed
/// values rely on this to refuse duplicates and to remove the right member.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Core
{

template <typename Signature>
class Delegate;

template <typename... Args>
class Delegate<void(Args...)>
{
public:
    Delegate() = default;

    template <typename Target>
    Delegate(Target* target, void (Target::*method)(Args...))
        : m_target(target), m_kind(&typeid(method)),
          m_call([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); })
    {
        StoreBytes(method);
    }

    template <typename Target>
    Delegate(const Target* target, void (Target::*method)(Args...) const)
        : m_target(target), m_kind(&typeid(method)),
          m_call([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); })
    {
        StoreBytes(method);
    }

    // Implicit on purpose: a free function reads as itself wherever a delegate is asked for.
    Delegate(void (*function)(Args...)) // NOLINT(google-explicit-constructor)
        : m_kind(&typeid(function)), m_call(function)
    {
        StoreBytes(function);
    }

    /// A callback named by its owner and a key of the owner's choosing; two
    /// delegates with the same pair are the same member, whatever they call.
    template <typename Function>
    Delegate(const void* owner, std::uint64_t key, Function function)
        : m_target(owner), m_kind(&typeid(OwnerKey)), m_call(std::move(function))
    {
        StoreBytes(key);
    }

    explicit operator bool() const { return static_cast<bool>(m_call); }

    void operator()(Args... args) const
    {
        if (!m_call)
        {
            throw std::bad_function_call();
        }
        m_call(std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.m_target == b.m_target && a.m_identity == b.m_identity &&
               (a.m_kind == b.m_kind || (a.m_kind != nullptr && b.m_kind != nullptr && *a.m_kind == *b.m_kind));
    }

    std::size_t Hash() const
    {
        std::size_t hash = std::hash<const void*>()(m_target);
        for (unsigned char byte : m_identity)
        {
            hash = hash * 131 + byte;
        }
        return hash;
    }

    struct Hasher
    {
        std::size_t operator()(const Delegate& delegate) const { return delegate.Hash(); }
    };

private:
    struct OwnerKey
    {
    };

    template <typename Bits>
    void StoreBytes(const Bits& bits)
    {
        static_assert(sizeof(Bits) <= sizeof(m_identity), "callable identity does not fit");
        std::memcpy(m_identity.data(), &bits, sizeof(Bits));
    }

    const void* m_target = nullptr;
    std::array<unsigned char, 16> m_identity{};
    const std::type_info* m_kind = nullptr;
    std::function<void(Args...)> m_call;
};

} // namespace Core
