#pragma once
/// The external full names of system types: the keys under which systems are
/// registered and by which injected fields find them.
///
/// A type names itself once, in its own body, with QUARRIN_SYSTEM_NAME (an
/// interface) or QUARRIN_SYSTEM (a class that declares what it injects and
/// starts, see GameSystem.h). The name is the type's own: a class that derives
/// from a named interface does not inherit the interface's name. A type that
/// cannot name itself (an instance of a template) specialises SystemName.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Core::Systems
{

template <typename T>
concept NamesItself = requires {
    typename T::QuarrinSystemNamed;
    { T::QuarrinSystemFullName() } -> std::convertible_to<std::string_view>;
} && std::is_same_v<typename T::QuarrinSystemNamed, T>;

/// Specialise for a type that cannot carry QUARRIN_SYSTEM_NAME; `Get` returns its full name.
template <typename T>
struct SystemName
{
    static std::string_view Get()
        requires NamesItself<T>
    {
        return T::QuarrinSystemFullName();
    }
};

/// The registration key of T: "Core.IConnectionManager".
template <typename T>
std::string_view SystemNameOf()
{
    return SystemName<std::remove_cv_t<T>>::Get();
}

/// The part of a full name after its last point, template arguments left out: "DataRef" for
/// "Core.DataRef<Core.Data.IGameData>", "InventoryManager" for "Core.InventoryManager".
std::string_view ShortSystemName(std::string_view fullName);

/// A readable name of a C++ type, with points for scopes, for objects that do not name themselves.
std::string NativeTypeName(const std::type_info& type);

} // namespace Core::Systems

/// Names a system type (usually an interface) once: `QUARRIN_SYSTEM_NAME(IConnectionManager,
/// "Core.IConnectionManager")`.
#define QUARRIN_SYSTEM_NAME(Class, FullName)                                                                           \
public:                                                                                                                \
    using QuarrinSystemNamed = Class;                                                                                  \
    static constexpr std::string_view QuarrinSystemFullName()                                                          \
    {                                                                                                                  \
        return FullName;                                                                                               \
    }
