/*
 * Gives values their names in messages and defines when two values are equal. TypeName picks a
 * fixed word by kind and hands a stored object's dynamic type to ShortTypeName, which strips the
 * scope from the demangled name.
 */
#include "CoreLib/Values/Value.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace Core
{

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name goes through the same scan.
    const std::string full = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    // Drop the namespaces and enclosing classes of the outermost name, not those inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        if (full[i] == '<')
        {
            ++depth;
        }
        else if (full[i] == '>')
        {
            --depth;
        }
        else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
        {
            // "Core::Box<Engine::Clip>" sets start to 6 at the first "::"; the second lies at
            // depth 1, so the result is "Box<Engine::Clip>".
            start = i + 2;
        }
    }
    return full.substr(start);
}

std::string Value::TypeName() const
{
    switch (GetKind())
    {
    case Kind::None:
        return "null";
    case Kind::Bool:
        return "Boolean";
    case Kind::Int32:
        return "Int32";
    case Kind::UInt32:
        return "UInt32";
    case Kind::Int64:
        return "Int64";
    case Kind::UInt64:
        return "UInt64";
    case Kind::Float:
        return "Single";
    case Kind::Double:
        return "Double";
    case Kind::Text:
        return "String";
    case Kind::List:
        return "List";
    case Kind::Map:
        return "Dictionary";
    case Kind::Object:
    {
        const Core::Object* object = GetObjectBase()->get();
        if (object == nullptr)
        {
            return "null";
        }
        // typeid reports the dynamic type here because Object has a virtual destructor; applied to
        // the pointer, it would name just the pointer type.
        const Core::Object& ref = *object;
        return ShortTypeName(typeid(ref));
    }
    }
    return "unknown";
}

bool Value::operator==(const Value& other) const
{
    if (GetKind() != other.GetKind())
    {
        return false;
    }
    // Comparing m_data would compare text pointers, making equal strings in separate allocations
    // differ.
    if (GetKind() == Kind::Text)
    {
        return *GetText() == *other.GetText();
    }
    return m_data == other.m_data;
}

} // namespace Core
