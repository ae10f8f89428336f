#pragma once
/// How a component type makes itself available to templates: one field table
/// and one list of operations, declared once, next to the class.
///
/// The field table is the ordinary record table of CoreLib/Fields: each entry
/// names a member, so templates set members by name with the types' own text
/// forms (numbers, flags, enumerations by name, vectors, colours), and
/// references, call lists and asset fields through the kinds of
/// Engine/Templates/FieldKinds.h. A member that a template leaves out keeps
/// the value the constructor gave it. Operations are the member functions
/// that a bound call may name (a button's click list calling `SetActive` on
/// a panel, a slider passing its value on); each takes no argument or one:
/// a scalar, an enumeration, a value kind with a text form, a component
/// (`T*` or `T&`) or a scene object (`SceneObject*` or `SceneObject&`).
///
/// In the class:
///
///     class Blinker final : public Engine::Component
///     {
///         QUARRIN_COMPONENT(Blinker)
///     public:
///         float period = 0.5F;                    // the default a template keeps
///         Engine::Color color;
///         Engine::Handle<SpriteRenderer> target;  // a component of the same template
///         Engine::CallList onBlink;               // bound calls, run by Blink()
///         void SetPeriod(float seconds);
///         void Blink();
///     };
///
/// In its .cpp, where the base is the nearest registered class:
///
///     #include "Engine/Templates/FieldKinds.h"   // the engine's member types
///
///     QUARRIN_DEFINE_COMPONENT(Blinker, "Game.Blinker", Engine::Component,
///         QUARRIN_FIELDS(Field<&Blinker::period>("period", 0), Field<&Blinker::color>("color", 0),
///                        Field<&Blinker::target>("target", 0), Field<&Blinker::onBlink>("onBlink", 0)),
///         QUARRIN_OPERATIONS(Operation<&Blinker::SetPeriod>("SetPeriod"), Operation<&Blinker::Blink>("Blink")))
///
/// and in the folder's list of types, which a ComponentRegistry is filled
/// from (explicit lists, since static libraries drop self-registration):
/// `&Blinker::StaticComponentType`. A template then writes
/// `<Blinker period="0.25" color="#FF8000" target="#Icon/SpriteRenderer"/>`.
///
/// The element name is the short name of the table ("Blinker"); the full
/// name also works when two registered types share a short name. A class
/// that does not declare its own table reports its nearest registered base.
/// Every component has the field "enabled" and the operation "SetEnabled";
/// scene objects have the operation "SetActive".

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/TypeRegistry.h"
#include "CoreLib/Values/Value.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Engine
{

class Component;
class SceneObject;

/// What a bound call hands to an operation: a value (a constant of the call, or the value of the event that
/// runs the list), or a referenced component or object.
struct CallArgument
{
    const Core::Value* value = nullptr;
    Component* component = nullptr;
    SceneObject* object = nullptr;
};

enum class ArgumentKind : std::uint8_t
{
    None,
    Value,
    Component,
    Object,
};

/// One operation that bound calls may name.
struct OperationInfo
{
    std::string_view name;
    ArgumentKind argument = ArgumentKind::None;
    /// Value: whether a value converts to the parameter's type (checked when a template is read, for constants).
    bool (*acceptsValue)(const Core::Value& value) = nullptr;
    /// Component: whether a component is of the parameter's type.
    bool (*acceptsComponent)(const Component& component) = nullptr;
    /// Calls it on `target` (a component of the declaring type, or a scene object for the object's own
    /// operations); false, and nothing called, when the argument is missing or does not convert.
    bool (*invoke)(void* target, const CallArgument& argument) = nullptr;
};

/// A component type as templates know it.
struct ComponentType
{
    Core::Fields::TypeGetter table = nullptr;
    /// The type's own operations; those of its bases are found through `table->Base()`.
    std::vector<OperationInfo> operations;
    /// A new component with its constructor's defaults, not yet on any object.
    std::unique_ptr<Component> (*create)() = nullptr;
    /// The C++ class, so that a copy is only made of a component of exactly this class.
    const std::type_info* cppType = nullptr;

    /// The element name: the table's name after its last point.
    std::string_view Name() const;
    /// The type's own operation with that name, or null.
    const OperationInfo* FindOwnOperation(std::string_view name) const;
};

using ComponentTypeGetter = const ComponentType& (*)();

/// The component types that templates may name.
class ComponentRegistry
{
public:
    ComponentRegistry();

    /// Adds the types of one list; a type already present is not added twice. `Component` itself is always
    /// present.
    void Add(std::span<const ComponentTypeGetter> types);

    /// The type with that full or unambiguous short name, or null.
    const ComponentType* Find(std::string_view name) const;
    /// The registered type of a table, or null.
    const ComponentType* ForTable(const Core::Fields::TypeInfo& table) const;
    /// The operation with that name of the component's type or one of its registered bases, or null.
    const OperationInfo* FindOperation(const Component& component, std::string_view name) const;
    /// The same for a table: its own registered type first, then its bases'.
    const OperationInfo* FindOperation(const Core::Fields::TypeInfo& table, std::string_view name) const;

    /// Calls the operation named `operation` on every live component of `object` whose type has it, with the
    /// text `argument` as its value. A component that cannot take the argument is logged as refusing the `source` (an
    /// animation event, a timeline signal) and the others are still called.
    void CallOnComponents(SceneObject& object, std::string_view source, std::string_view operation,
                          const std::string& argument) const;

    /// The operations of scene objects themselves: "SetActive(bool)".
    static std::span<const OperationInfo> ObjectOperations();
    static const OperationInfo* FindObjectOperation(std::string_view name);

private:
    Core::Fields::TypeRegistry m_names;
    std::vector<std::pair<const Core::Fields::TypeInfo*, const ComponentType*>> m_types;
};

// ---------------------------------------------------------------------------
// Operations from member functions.

namespace Detail
{

template <typename T>
struct MethodTraits;

template <typename Owner>
struct MethodTraits<void (Owner::*)()>
{
    using OwnerType = Owner;
    using ArgumentType = void;
};

template <typename Owner, typename Argument>
struct MethodTraits<void (Owner::*)(Argument)>
{
    using OwnerType = Owner;
    using ArgumentType = Argument;
};

/// Enumerations (by name or number) and custom kinds (by their text form).
bool ConvertStoredArgument(const Core::Fields::StorageType& type, const Core::Value& value, void* out);

/// Reads a call's value as a parameter of type T; false when it does not convert.
template <typename T>
bool ConvertArgument(const Core::Value& value, T& out)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                  std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double> || std::is_same_v<T, std::string>)
    {
        auto converted = Core::ConvertValue<T>(value);
        if (!converted.Ok())
        {
            return false;
        }
        out = std::move(converted.value);
        return true;
    }
    else
    {
        // Enumerations and value kinds with a text form read through their storage type.
        return ConvertStoredArgument(Core::Fields::StorageOf<T>(), value, &out);
    }
}

} // namespace Detail

/// One operation entry for a member function taking no argument or one: `Operation<&Blinker::Blink>("Blink")`.
template <auto METHOD>
OperationInfo Operation(std::string_view name)
{
    using Traits = Detail::MethodTraits<decltype(METHOD)>;
    using Owner = typename Traits::OwnerType;
    using Argument = typename Traits::ArgumentType;
    OperationInfo info;
    info.name = name;
    if constexpr (std::is_same_v<Argument, void>)
    {
        info.invoke = [](void* target, const CallArgument&)
        {
            (static_cast<Owner*>(static_cast<Component*>(target))->*METHOD)();
            return true;
        };
    }
    else
    {
        using Plain = std::remove_cvref_t<std::remove_pointer_t<Argument>>;
        constexpr bool byPointer = std::is_pointer_v<Argument>;
        if constexpr (std::is_same_v<Plain, SceneObject>)
        {
            info.argument = ArgumentKind::Object;
            info.invoke = [](void* target, const CallArgument& argument)
            {
                if (argument.object == nullptr)
                {
                    return false;
                }
                auto* owner = static_cast<Owner*>(static_cast<Component*>(target));
                if constexpr (byPointer)
                {
                    (owner->*METHOD)(argument.object);
                }
                else
                {
                    (owner->*METHOD)(*argument.object);
                }
                return true;
            };
        }
        else if constexpr (std::is_base_of_v<Component, Plain>)
        {
            info.argument = ArgumentKind::Component;
            info.acceptsComponent = [](const Component& component)
            { return dynamic_cast<const Plain*>(&component) != nullptr; };
            info.invoke = [](void* target, const CallArgument& argument)
            {
                auto* typed = dynamic_cast<Plain*>(argument.component);
                if (typed == nullptr)
                {
                    return false;
                }
                auto* owner = static_cast<Owner*>(static_cast<Component*>(target));
                if constexpr (byPointer)
                {
                    (owner->*METHOD)(typed);
                }
                else
                {
                    (owner->*METHOD)(*typed);
                }
                return true;
            };
        }
        else if constexpr (std::is_same_v<Plain, std::string_view>)
        {
            // Text is converted into a string the call keeps while it runs.
            info.argument = ArgumentKind::Value;
            info.acceptsValue = [](const Core::Value& value) { return Core::ConvertValue<std::string>(value).Ok(); };
            info.invoke = [](void* target, const CallArgument& argument)
            {
                auto converted = argument.value != nullptr
                                     ? Core::ConvertValue<std::string>(*argument.value)
                                     : decltype(Core::ConvertValue<std::string>(*argument.value)){};
                if (!converted.Ok())
                {
                    return false;
                }
                (static_cast<Owner*>(static_cast<Component*>(target))->*METHOD)(std::string_view(converted.value));
                return true;
            };
        }
        else
        {
            static_assert(!byPointer, "an operation takes a value, a component or a scene object");
            info.argument = ArgumentKind::Value;
            info.acceptsValue = [](const Core::Value& value)
            {
                Plain probe{};
                return Detail::ConvertArgument(value, probe);
            };
            info.invoke = [](void* target, const CallArgument& argument)
            {
                Plain converted{};
                if (argument.value == nullptr || !Detail::ConvertArgument(*argument.value, converted))
                {
                    return false;
                }
                (static_cast<Owner*>(static_cast<Component*>(target))->*METHOD)(std::move(converted));
                return true;
            };
        }
    }
    return info;
}

template <typename T>
ComponentType MakeComponentType(std::vector<OperationInfo> operations)
{
    ComponentType type;
    type.table = &T::StaticType;
    type.operations = std::move(operations);
    type.cppType = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    {
        type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    return type;
}

} // namespace Engine

/// Declares, in a component class, its field table and its template type; pair with QUARRIN_DEFINE_COMPONENT.
#define QUARRIN_COMPONENT(Class)                                                                                       \
    QUARRIN_RECORD(Class)                                                                                              \
    static const ::Engine::ComponentType& StaticComponentType();

/// The field entries of a component: `QUARRIN_FIELDS(Field<&Blinker::period>("period", 0), ...)`.
#define QUARRIN_FIELDS(...)                                                                                            \
    std::vector<::Core::Fields::FieldInfo>                                                                             \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }

/// The operations of a component: `QUARRIN_OPERATIONS(Operation<&Blinker::Blink>("Blink"), ...)`.
#define QUARRIN_OPERATIONS(...)                                                                                        \
    std::vector<::Engine::OperationInfo>                                                                               \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }

/// Defines the field table and the template type of a component declared with QUARRIN_COMPONENT. `Base` is
/// the nearest registered class (at least `Engine::Component`).
#define QUARRIN_DEFINE_COMPONENT(Class, ExternalName, Base, FIELDS, OPERATIONS)                                        \
    const ::Core::Fields::TypeInfo& Class::StaticType()                                                                \
    {                                                                                                                  \
        using namespace ::Core::Fields;                                                                                \
        static const TypeInfo info = MakeType<Class>(ExternalName, ::Core::Fields::BaseGetter<Base>(), FIELDS);        \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::Engine::ComponentType& Class::StaticComponentType()                                                        \
    {                                                                                                                  \
        using namespace ::Engine;                                                                                      \
        static const ComponentType type = MakeComponentType<Class>(OPERATIONS);                                        \
        return type;                                                                                                   \
    }
