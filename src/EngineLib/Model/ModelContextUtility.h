#pragma once
/// The conversions of model-context values: what a stored value is as the
/// type a reader asks for, and which values a context can show.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/Value.h"
#include "CoreLib/Values/ValueConvert.h"

namespace EngineLib::ModelContextUtility
{

template <typename T>
inline constexpr bool IS_SCALAR =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <typename T>
struct IsSharedObject : std::false_type
{
};
template <typename U>
    requires std::is_base_of_v<Core::Object, U>
struct IsSharedObject<std::shared_ptr<U>> : std::true_type
{
    using Element = U;
};

/// Numbers and flags: the kinds that convert to anything asked without being asked to.
inline bool IsPrimitive(const Core::Value& value)
{
    return value.IsNumber() || value.GetKind() == Core::Value::Kind::Bool;
}

/// Present, and a map or a displayable primitive (a flag, a 32- or 64-bit integer, a real or a text).
bool IsDisplayable(const std::optional<Core::Value>& value);

/// The value as T when it already is one; otherwise, for a scalar T, its conversion. None when that fails.
/// T is a scalar, `Core::Value`, a shared list or map, or a shared object type.
template <typename T>
std::optional<T> TryConvertTo(const Core::Value& value)
{
    if constexpr (std::is_same_v<T, Core::Value>)
    {
        return value;
    }
    else if constexpr (IS_SCALAR<T>)
    {
        Core::Converted<T> converted = Core::ConvertValue<T>(value);
        if (!converted.Ok())
        {
            return std::nullopt;
        }
        return std::move(converted.value);
    }
    else if constexpr (std::is_same_v<T, std::shared_ptr<Core::ValueList>>)
    {
        const auto* list = value.GetList();
        return list != nullptr ? std::optional<T>(*list) : std::nullopt;
    }
    else if constexpr (std::is_same_v<T, std::shared_ptr<Core::ValueMap>>)
    {
        const auto* map = value.GetMap();
        return map != nullptr ? std::optional<T>(*map) : std::nullopt;
    }
    else
    {
        static_assert(IsSharedObject<T>::value,
                      "a model value is read as a scalar, a Value, a list, a map or an object");
        auto object = value.GetObject<typename IsSharedObject<T>::Element>();
        return object != nullptr ? std::optional<T>(std::move(object)) : std::nullopt;
    }
}

/// The value as T, through `TryConvertTo`; a value that does not convert is logged and gives T's default.
template <typename T>
T ConvertTo(const Core::Value& value);

/// The types a context shows as they are: int, bool, long, text, float and double.
template <typename T>
constexpr bool IsDisplayablePrimitiveType()
{
    return std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> ||
           std::is_same_v<T, std::string> || std::is_same_v<T, float> || std::is_same_v<T, double>;
}

/// A displayable primitive, a map of values or of texts, or a list (of such maps).
template <typename T>
constexpr bool IsDisplayableType()
{
    return IsDisplayablePrimitiveType<T>() || std::is_same_v<T, std::shared_ptr<Core::ValueMap>> ||
           std::is_same_v<T, Core::ValueMap> || std::is_same_v<T, tsl::ordered_map<std::string, std::string>> ||
           std::is_same_v<T, std::shared_ptr<Core::ValueList>>;
}

/// Starts the shared stopwatch afresh, for timing a stretch of context work by hand.
void BeginPerformanceMonitor();
/// Stops the shared stopwatch; `log` names the stretch for whoever reads it in a debugger.
void EndPerformanceMonitor(std::string_view log);

/// Whether the value is a T without any conversion.
template <typename T>
bool Is(const Core::Value& value)
{
    if constexpr (std::is_same_v<T, Core::Value>)
    {
        return true;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return value.GetText() != nullptr;
    }
    else if constexpr (IS_SCALAR<T>)
    {
        return value.Get<T>() != nullptr;
    }
    else
    {
        return TryConvertTo<T>(value).has_value();
    }
}

/// The reading of a listener's payload: a T as it is; a primitive, or anything when asked, through the converter.
template <typename T>
std::optional<T> UnBox(const Core::Value& value, bool attemptConversion)
{
    if (Is<T>(value))
    {
        return TryConvertTo<T>(value);
    }
    if (attemptConversion || IsPrimitive(value))
    {
        return TryConvertTo<T>(value);
    }
    return std::nullopt;
}

/// A name of the value's kind for messages: "null" for none. The qualified form adds the namespaces.
std::string KindName(const Core::Value& value);
std::string QualifiedKindName(const Core::Value& value);

/// The name of a C++ type with its namespaces: "Core::Data::Obtainable".
std::string QualifiedTypeName(const std::type_info& type);

/// The name of a type that a reader asks for, in the naming of `KindName`; qualified, with its namespaces.
template <typename T>
std::string TypeName(bool qualified)
{
    const std::string prefix = qualified ? "Core::Value::" : "";
    if constexpr (std::is_same_v<T, Core::Value>)
    {
        return qualified ? "Core::Value" : "Value";
    }
    else if constexpr (IS_SCALAR<T>)
    {
        return prefix + Core::KindName<T>();
    }
    else if constexpr (std::is_same_v<T, std::shared_ptr<Core::ValueList>>)
    {
        return prefix + "List";
    }
    else if constexpr (std::is_same_v<T, std::shared_ptr<Core::ValueMap>>)
    {
        return prefix + "Dictionary";
    }
    else
    {
        const std::type_info& type = typeid(typename IsSharedObject<T>::Element);
        return qualified ? QualifiedTypeName(type) : Core::ShortTypeName(type);
    }
}

/// Why the value did not convert to T, for the message of a failed read.
template <typename T>
std::string WhyNotConverted(const Core::Value& value)
{
    if constexpr (IS_SCALAR<T>)
    {
        if (Core::ConvertValue<T>(value).status == Core::ConvertStatus::Failed)
        {
            return "The value does not fit or does not parse as " + TypeName<T>(false) + ".";
        }
        return "No conversion exists from " + KindName(value) + " to " + TypeName<T>(false) + ".";
    }
    else
    {
        return "The value is not a " + TypeName<T>(false) + ".";
    }
}

template <typename T>
T ConvertTo(const Core::Value& value)
{
    if (std::optional<T> converted = TryConvertTo<T>(value))
    {
        return std::move(*converted);
    }
    Core::Debug::LogErrorF("Error while trying to cast element with from type  [{}] to type [{}]\n{}",
                           QualifiedKindName(value), TypeName<T>(true), WhyNotConverted<T>(value));
    return T{};
}

/// Flattens a record into `map` through its field table, base fields first: flags, 32- and 64-bit integers,
/// reals and texts as they are (an absent text as none); with `deep`, a nested record as a flat map of its own;
/// everything else is left out. A name met twice is logged and ends the flattening, keeping what came before.
void ToDisplayableType(const Core::FieldOwner& target, Core::ValueMap& map, bool deep);
/// The same into a new map.
std::shared_ptr<Core::ValueMap> ToDisplayableType(const Core::FieldOwner& target, bool deep);

} // namespace EngineLib::ModelContextUtility
