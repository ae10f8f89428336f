#include "CoreLib/Values/Value.h"

#include <typeinfo>

namespace Core
{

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
        const Core::Object& ref = *object;
        return typeid(ref).name();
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
    if (GetKind() == Kind::Text)
    {
        return *GetText() == *other.GetText();
    }
    return m_data == other.m_data;
}

} // namespace Core
