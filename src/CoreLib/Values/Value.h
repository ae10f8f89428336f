#pragma once
/// One value of any kind, shared by rule contexts, model contexts and display
/// dictionaries.
///
/// Widths stay distinct: an int32 is not an int64. `None` is a value that is
/// present but empty; absence is the container's business. Texts, lists, maps
/// and objects are shared, never copied, so copying a Value never allocates.
/// Reading as another kind goes through the one converter (ValueConvert.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Values/CachedCast.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

class Value;
using ValueList = std::vector<Value>;
using ValueMap = tsl::ordered_map<std::string, Value>;

/// A failed read of a value as a kind it cannot be cast to.
class ValueCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The unqualified name of a C++ type, for messages: "CoreRandom", not its mangled or namespaced form.
std::string ShortTypeName(const std::type_info& type);

class Value
{
public:
    enum class Kind : std::uint8_t
    {
        None,
        Bool,
        Int32,
        UInt32,
        Int64,
        UInt64,
        Float,
        Double,
        Text,
        List,
        Map,
        Object,
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : m_data(value) {}
    Value(std::int32_t value) : m_data(value) {}
    Value(std::uint32_t value) : m_data(value) {}
    Value(std::int64_t value) : m_data(value) {}
    Value(std::uint64_t value) : m_data(value) {}
    Value(float value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(std::string text) : m_data(std::make_shared<const std::string>(std::move(text))) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(std::shared_ptr<const std::string> text) : m_data(std::move(text)) {}
    Value(std::shared_ptr<ValueList> list) : m_data(std::move(list)) {}
    Value(std::shared_ptr<ValueMap> map) : m_data(std::move(map)) {}
    template <typename T>
        requires std::is_base_of_v<Core::Object, T>
    Value(std::shared_ptr<T> object) : m_data(std::shared_ptr<Core::Object>(std::move(object)))
    {
    }

    Kind GetKind() const { return static_cast<Kind>(m_data.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsNumber() const { return GetKind() >= Kind::Int32 && GetKind() <= Kind::Double; }

    /// The stored scalar of exactly kind T, or null. T is bool, an integer width, float or double.
    template <typename T>
    const T* Get() const
    {
        return std::get_if<T>(&m_data);
    }

    /// The stored text, or null when the value holds no text.
    const std::string* GetText() const
    {
        const auto* text = std::get_if<std::shared_ptr<const std::string>>(&m_data);
        return text != nullptr ? text->get() : nullptr;
    }
    const std::shared_ptr<ValueList>* GetList() const { return std::get_if<std::shared_ptr<ValueList>>(&m_data); }
    const std::shared_ptr<ValueMap>* GetMap() const { return std::get_if<std::shared_ptr<ValueMap>>(&m_data); }

    /// The stored object as T when it is a T or derives from it; null otherwise.
    template <typename T>
    std::shared_ptr<T> GetObject() const
    {
        const auto* object = std::get_if<std::shared_ptr<Core::Object>>(&m_data);
        if (object == nullptr)
        {
            return nullptr;
        }
        T* const cast = CachedCast<std::remove_const_t<T>>(object->get());
        return cast != nullptr ? std::shared_ptr<T>(*object, cast) : nullptr;
    }
    const std::shared_ptr<Core::Object>* GetObjectBase() const
    {
        return std::get_if<std::shared_ptr<Core::Object>>(&m_data);
    }

    /// A name for the stored kind, or the dynamic type of a stored object, for messages.
    std::string TypeName() const;

    /// Same kind and equal content; texts by content, lists, maps and objects by identity.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                 std::shared_ptr<const std::string>, std::shared_ptr<ValueList>, std::shared_ptr<ValueMap>,
                 std::shared_ptr<Core::Object>>
        m_data;
};

} // namespace Core
