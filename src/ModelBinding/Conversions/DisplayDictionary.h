#pragma once
/// Display dictionaries: the text-keyed maps of display values that
/// conversions build and screens pour into their model contexts. They are
/// `Core::ValueMap`s behind shared pointers, so a nested dictionary or list
/// stored in a `Value` is shared, never copied.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "CoreLib/Values/Value.h"

namespace ModelBinding
{

using DisplayDictionary = std::shared_ptr<Core::ValueMap>;
using DisplayList = std::shared_ptr<Core::ValueList>;

inline DisplayDictionary NewDictionary(std::size_t capacity = 0)
{
    auto dictionary = std::make_shared<Core::ValueMap>();
    dictionary->reserve(capacity);
    return dictionary;
}

inline DisplayList NewList(std::size_t capacity = 0)
{
    auto list = std::make_shared<Core::ValueList>();
    list->reserve(capacity);
    return list;
}

/// Writes (or overwrites in place) one entry.
inline void Put(Core::ValueMap& dictionary, std::string_view key, Core::Value value)
{
    dictionary.insert_or_assign(std::string(key), std::move(value));
}

/// The entry, or null when absent.
inline const Core::Value* Find(const Core::ValueMap& dictionary, std::string_view key)
{
    const auto found = dictionary.find(std::string(key));
    return found == dictionary.end() ? nullptr : &found.value();
}

/// A nested dictionary stored under `key`, or null when the entry is absent or of another kind.
inline DisplayDictionary FindDictionary(const Core::ValueMap& dictionary, std::string_view key)
{
    const Core::Value* value = Find(dictionary, key);
    if (value == nullptr)
    {
        return nullptr;
    }
    const auto* map = value->GetMap();
    return map != nullptr ? *map : nullptr;
}

/// A game object as a display value. Definitions are shared as const; views only read them.
template <typename T>
Core::Value ObjectValue(const std::shared_ptr<T>& object)
{
    return Core::Value(std::const_pointer_cast<std::remove_const_t<T>>(object));
}

} // namespace ModelBinding
