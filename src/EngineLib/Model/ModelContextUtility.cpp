#include "EngineLib/Model/ModelContextUtility.h"

namespace EngineLib::ModelContextUtility
{

bool IsDisplayable(const std::optional<Core::Value>& value)
{
    if (!value.has_value())
    {
        return false;
    }
    switch (value->GetKind())
    {
    case Core::Value::Kind::Bool:
    case Core::Value::Kind::Int32:
    case Core::Value::Kind::Int64:
    case Core::Value::Kind::Float:
    case Core::Value::Kind::Double:
    case Core::Value::Kind::Text:
    case Core::Value::Kind::Map:
        return true;
    default:
        return false;
    }
}

std::string KindName(const Core::Value& value)
{
    return value.IsNone() ? "null" : value.TypeName();
}

} // namespace EngineLib::ModelContextUtility
