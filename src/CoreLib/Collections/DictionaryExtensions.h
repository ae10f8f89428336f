#pragma once
/// Typed reads from maps whose values are `Core::Value`, and text-keyed map factories.
///
/// T is a scalar (bool, the integer widths, float, double, std::string) or a
/// shared pointer to an object type. A stored value of another kind goes
/// through the one converter (ValueConvert.h). `TryGetValueAs` never fails
/// and logs nothing: an impossible conversion reads as not found.
/// `GetValueAs` logs and throws a ValueCastError when no conversion exists
/// between the kinds, and logs and reads T's empty value when a conversion
/// exists but this value does not fit or parse.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <tsl/ordered_map.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core
{

/// A look-up of a key that the map does not hold.
class KeyNotFoundError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

namespace Detail
{
template <typename T>
struct IsObjectPointer : std::false_type
{
};
template <typename U>
struct IsObjectPointer<std::shared_ptr<U>> : std::bool_constant<std::is_base_of_v<Object, U>>
{
};

template <typename T>
std::string ReadTypeName()
{
    if constexpr (IsObjectPointer<T>::value)
    {
        return ShortTypeName(typeid(typename T::element_type));
    }
    else
    {
        return KindName<T>();
    }
}

/// Reads `value` as T: Ok, Failed (does not fit or parse) or NotCastable.
template <typename T>
Converted<T> ReadAs(const Value& value)
{
    if constexpr (IsObjectPointer<T>::value)
    {
        if (value.IsNone())
        {
            return {ConvertStatus::Ok, nullptr};
        }
        if (value.GetObjectBase() != nullptr && *value.GetObjectBase() == nullptr)
        {
            return {ConvertStatus::Ok, nullptr};
        }
        T object = value.GetObject<typename T::element_type>();
        return object ? Converted<T>{ConvertStatus::Ok, std::move(object)} : Converted<T>{};
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        // Text is a reference: a present "none" reads as the empty text.
        return value.IsNone() ? Converted<T>{ConvertStatus::Ok, {}} : ConvertValue<T>(value);
    }
    else
    {
        return ConvertValue<T>(value);
    }
}
} // namespace Detail

namespace DictionaryExtensions
{

constexpr std::size_t DEFAULT_COLLECTION_CAPACITY = 8;

template <typename T, typename Map, typename Key>
bool TryGetValueAs(const Map& source, const Key& key, T& value)
{
    value = T{};
    const auto found = source.find(key);
    if (found == source.end())
    {
        return false;
    }
    Converted<T> read = Detail::ReadAs<T>(found->second);
    if (!read.Ok())
    {
        return false;
    }
    value = std::move(read.value);
    return true;
}

template <typename T, typename Map, typename Key>
T GetValueAs(const Map& source, const Key& key)
{
    const auto found = source.find(key);
    if (found == source.end() || found->second.IsNone())
    {
        return T{};
    }
    Converted<T> read = Detail::ReadAs<T>(found->second);
    if (read.Ok())
    {
        return std::move(read.value);
    }
    if (read.status == ConvertStatus::NotCastable)
    {
        const ValueCastError error(
            fmt::format("Unable to cast from [{}] to [{}]", found->second.TypeName(), Detail::ReadTypeName<T>()));
        Debug::LogException(error);
        throw error;
    }
    Debug::LogException(std::invalid_argument(fmt::format(
        "The value {} of key {} cannot be read as {}", FormatScalar(found->second), key, Detail::ReadTypeName<T>())));
    return T{};
}

/// The stored value, else `fallback`.
template <typename Map, typename Key, typename V>
    requires(!std::is_invocable_v<V>)
auto GetOrElse(const Map& dictionary, const Key& key, const V& fallback) -> typename Map::mapped_type
{
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second : typename Map::mapped_type(fallback);
}

/// The stored value, else what `fallback` gives; it is called only for a missing key.
template <typename Map, typename Key, typename F>
    requires std::is_invocable_v<F>
auto GetOrElse(const Map& dictionary, const Key& key, F&& fallback) -> typename Map::mapped_type
{
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second : typename Map::mapped_type(fallback());
}

/// The stored value; a missing key throws KeyNotFoundError.
template <typename Map, typename Key>
const typename Map::mapped_type& Lookup(const Map& dictionary, const Key& key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end())
    {
        throw KeyNotFoundError(fmt::format("The key '{}' was not present in the dictionary.", key));
    }
    return found->second;
}

/// A function from key to value over the map, which must outlive it.
template <typename Map>
std::function<typename Map::mapped_type(const typename Map::key_type&)> AsFunc(const Map& dictionary)
{
    return [&dictionary](const typename Map::key_type& key) { return Lookup(dictionary, key); };
}

/// Text keys compare ordinally: byte by byte and case-sensitive, whatever the device's language.
inline constexpr std::equal_to<std::string> DEFAULT_STRING_COMPARISON{};

using TextMap = tsl::ordered_map<std::string, std::string, std::hash<std::string>, decltype(DEFAULT_STRING_COMPARISON)>;

/// A new, empty text-to-text map with room for DEFAULT_COLLECTION_CAPACITY entries.
inline TextMap Create()
{
    TextMap map;
    map.reserve(DEFAULT_COLLECTION_CAPACITY);
    return map;
}

/// The same as Create: neither argument changes the new map.
inline TextMap Allocate(const TextMap& /*reference*/, std::size_t /*capacity*/)
{
    return Create();
}

} // namespace DictionaryExtensions

namespace Utility
{
/// A new, empty text-to-text map with room for 16 entries.
inline DictionaryExtensions::TextMap Create()
{
    DictionaryExtensions::TextMap map;
    map.reserve(16);
    return map;
}
} // namespace Utility

} // namespace Core
