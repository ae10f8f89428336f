#pragma once
/// How a typed read of a context answers each kind: scalars and text by
/// value through the one converter, objects, lists and maps as shared
/// references when the stored value is (or derives from) the kind asked.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "CoreLib/Text/StringId.h"
#include "CoreLib/Values/Value.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core
{

namespace Detail
{
template <typename T>
struct ContextRead
{
    using Result = T;
    /// Whether an entry that is present but empty reads successfully (as empty).
    static constexpr bool NONE_READS = std::is_same_v<T, std::string>;
};

template <typename T>
    requires std::is_base_of_v<Core::Object, T>
struct ContextRead<T>
{
    using Result = std::shared_ptr<T>;
    static constexpr bool NONE_READS = true;
};

template <>
struct ContextRead<ValueList>
{
    using Result = std::shared_ptr<ValueList>;
    static constexpr bool NONE_READS = true;
};

template <>
struct ContextRead<ValueMap>
{
    using Result = std::shared_ptr<ValueMap>;
    static constexpr bool NONE_READS = true;
};

enum class ReadStatus : std::uint8_t
{
    Ok,
    None,
    Failed,
    NotCastable,
};

template <typename T>
ReadStatus ReadAs(const Value& stored, typename ContextRead<T>::Result& out)
{
    if (stored.IsNone())
    {
        return ReadStatus::None;
    }
    if constexpr (std::is_base_of_v<Core::Object, T>)
    {
        const auto* base = stored.GetObjectBase();
        if (base == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        if (*base == nullptr)
        {
            return ReadStatus::None;
        }
        // Most reads ask for the stored object's own class; only the others need the full cast.
        const Core::Object& object = **base;
        if (typeid(object) == typeid(T))
        {
            out = std::static_pointer_cast<T>(*base);
            return ReadStatus::Ok;
        }
        T* const cast = CachedCast<std::remove_const_t<T>>(base->get());
        if (cast == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        out = std::shared_ptr<T>(*base, cast);
        return ReadStatus::Ok;
    }
    else if constexpr (std::is_same_v<T, ValueList>)
    {
        const auto* list = stored.GetList();
        if (list == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        out = *list;
        return ReadStatus::Ok;
    }
    else if constexpr (std::is_same_v<T, ValueMap>)
    {
        const auto* map = stored.GetMap();
        if (map == nullptr)
        {
            return ReadStatus::NotCastable;
        }
        out = *map;
        return ReadStatus::Ok;
    }
    else
    {
        if constexpr (std::is_same_v<T, std::string>)
        {
            if (const std::string* text = stored.GetText(); text != nullptr)
            {
                out = *text;
                return ReadStatus::Ok;
            }
        }
        else if (const T* exact = stored.Get<T>(); exact != nullptr)
        {
            out = *exact;
            return ReadStatus::Ok;
        }
        Converted<T> converted = ConvertValue<T>(stored);
        switch (converted.status)
        {
        case ConvertStatus::Ok:
            out = std::move(converted.value);
            return ReadStatus::Ok;
        case ConvertStatus::Failed:
            return ReadStatus::Failed;
        default:
            return ReadStatus::NotCastable;
        }
    }
}

/// The name of a requested kind in cast messages.
template <typename T>
std::string RequestedName()
{
    if constexpr (std::is_base_of_v<Core::Object, T>)
    {
        return ShortTypeName(typeid(T));
    }
    else if constexpr (std::is_same_v<T, ValueList>)
    {
        return "List";
    }
    else if constexpr (std::is_same_v<T, ValueMap>)
    {
        return "Dictionary";
    }
    else
    {
        return KindName<T>();
    }
}

/// Logs and raises "Unable to cast from [stored] to [requested]".
[[noreturn]] void ThrowCastError(const Value& stored, const std::string& requested);
/// Logs a conversion that was possible in kind but failed for this value.
void LogConversionFailure(StringId id, const Value& stored, const std::string& requested);
} // namespace Detail

/// What `GetValueAs<T>` answers: T for scalars and text, `shared_ptr<T>` for objects, lists and maps.
template <typename T>
using ContextRead = typename Detail::ContextRead<T>::Result;

} // namespace Core
