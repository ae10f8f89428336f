/*
 * Derives readable names by plain string work on a full name or a demangled type, keeping no
 * state.
 */
#include "CoreLib/Systems/SystemName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Core::Systems
{

std::string_view ShortSystemName(std::string_view fullName)
{
    const std::size_t arguments = fullName.find('<');
    // Cutting at '<' first keeps points inside the arguments out of the search below; without a
    // '<', npos keeps the whole name.
    const std::string_view plain = fullName.substr(0, arguments);
    const std::size_t dot = plain.rfind('.');
    return dot == std::string_view::npos ? plain : plain.substr(dot + 1);
}

std::string NativeTypeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           std::free);
    // A failed demangling falls back to the raw type.name().
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    {
        name.replace(at, 2, ".");
    }
    return name;
}

} // namespace Core::Systems
