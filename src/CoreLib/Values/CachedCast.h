#pragma once
/// A dynamic cast for hot paths that meet the same few classes again and again.
///
/// A cast across a class hierarchy (from an object to an interface it may also implement) walks the type
/// information of the object's class and compares type names on the way; a fight makes such casts for every
/// rule it runs. Where the interface lies within an object is fixed by the object's class, so each thread
/// remembers, for the last few classes it cast, where the interface lay in the whole object or that the class
/// lacks it. The answer is always that of `dynamic_cast`. (Classes with virtual bases, whose layout differs
/// while they are being built, are not to be cast here.)

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Core
{

template <typename To, typename From>
To* CachedCast(From* from)
{
    static_assert(std::is_polymorphic_v<From> && !std::is_const_v<From> && !std::is_const_v<To>);
    if (from == nullptr)
    {
        return nullptr;
    }
    struct Entry
    {
        const std::type_info* type = nullptr;
        /// From the start of the whole object to the interface.
        std::ptrdiff_t offset = 0;
        bool castable = false;
    };
    constexpr std::size_t SIZE = 8;
    thread_local Entry entries[SIZE];
    thread_local std::size_t next = 0;

    const std::type_info* const type = &typeid(*from);
    char* const whole = static_cast<char*>(dynamic_cast<void*>(from));
    for (const Entry& entry : entries)
    {
        if (entry.type == type)
        {
            return entry.castable ? reinterpret_cast<To*>(whole + entry.offset) : nullptr;
        }
    }
    To* const to = dynamic_cast<To*>(from);
    entries[next] = Entry{type, to != nullptr ? reinterpret_cast<char*>(to) - whole : 0, to != nullptr};
    next = (next + 1) % SIZE;
    return to;
}

} // namespace Core
