/*
 * Keeps the set of component types that templates can name and finds the operation a call by name
 * should run. Registration stores each type twice, in a name index and in a list keyed by its
 * field table's address, so a lookup by name goes from name to table to type. Operation lookup
 * climbs the table's base chain, and the stored function pointer then converts the argument and
 * calls the member. Scene objects have a separate fixed operation list, and the conversion of
 * enumerations and custom kinds that those function pointers rely on is at the end.
 */
#include "Engine/Templates/ComponentType.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine
{

std::string_view ComponentType::Name() const
{
    return Core::Fields::ShortTypeName(table());
}

const OperationInfo* ComponentType::FindOwnOperation(std::string_view name) const
{
    for (const OperationInfo& operation : operations)
    {
        if (operation.name == name)
        {
            return &operation;
        }
    }
    return nullptr;
}

ComponentRegistry::ComponentRegistry()
{
    // Registered before any caller's list, so the climb through base tables finds the operations
    // of Component itself for every component deriving from it.
    static constexpr std::array<ComponentTypeGetter, 1> BUILT_IN{&Component::StaticComponentType};
    Add(BUILT_IN);
}

void ComponentRegistry::Add(std::span<const ComponentTypeGetter> types)
{
    for (const ComponentTypeGetter getter : types)
    {
        const ComponentType& type = getter();
        // Lists may overlap: a repeated type would otherwise enter the name index a second time.
        if (ForTable(type.table()) != nullptr)
        {
            continue;
        }
        // Only addresses are kept, so a getter must return an object that outlives the registry,
        // as the function-local statics of QUARRIN_DEFINE_COMPONENT do.
        m_types.emplace_back(&type.table(), &type);
        const Core::Fields::TypeGetter table[] = {type.table};
        m_names.Add(table);
    }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    const Core::Fields::TypeInfo* table = m_names.Find(name);
    return table != nullptr ? ForTable(*table) : nullptr;
}

const ComponentType* ComponentRegistry::ForTable(const Core::Fields::TypeInfo& table) const
{
    for (const auto& [known, type] : m_types)
    {
        // Compared by address: a class has one static table, so identity is enough and equal names
        // cannot confuse two types.
        if (known == &table)
        {
            return type;
        }
    }
    return nullptr;
}

const OperationInfo* ComponentRegistry::FindOperation(const Component& component, std::string_view name) const
{
    return FindOperation(component.Type(), name);
}

const OperationInfo* ComponentRegistry::FindOperation(const Core::Fields::TypeInfo& own, std::string_view name) const
{
    // Starts at the most derived table, so an operation redeclared there hides the base's one of
    // the same name. A table without a registered type is stepped over, not treated as the end.
    for (const Core::Fields::TypeInfo* table = &own; table != nullptr; table = table->Base())
    {
        if (const ComponentType* type = ForTable(*table))
        {
            if (const OperationInfo* operation = type->FindOwnOperation(name))
            {
                return operation;
            }
        }
    }
    return nullptr;
}

void ComponentRegistry::CallOnComponents(SceneObject& object, std::string_view source, std::string_view operation,
                                         const std::string& argument) const
{
    // Built once and shared by all calls below, which only hold a pointer to it.
    const Core::Value value(argument);
    const auto& components = object.Components();
    // By index: an operation may add components to the object.
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        Component& component = *components[i];
        if (component.IsDestroying())
        {
            continue;
        }
        if (const OperationInfo* found = FindOperation(component, operation))
        {
            CallArgument call;
            call.value = &value;
            // Only the value is set, so an operation that wants a component or an object returns
            // false and is logged, while one without a parameter ignores the text and runs.
            if (!found->invoke(&component, call))
            {
                Core::Debug::LogErrorF("The {} {} could not pass '{}' to {}", source, operation, argument,
                                       component.TypeName());
            }
        }
    }
}

std::span<const OperationInfo> ComponentRegistry::ObjectOperations()
{
    static const std::array<OperationInfo, 1> OPERATIONS = []
    {
        OperationInfo setActive;
        setActive.name = "SetActive";
        setActive.argument = ArgumentKind::Value;
        setActive.acceptsValue = [](const Core::Value& value) { return Core::ConvertValue<bool>(value).Ok(); };
        // The target is cast straight to SceneObject, whereas operations made by Operation<>
        // expect a Component pointer; the two kinds of entry must not be invoked on each other's
        // targets.
        setActive.invoke = [](void* target, const CallArgument& argument)
        {
            if (argument.value == nullptr)
            {
                return false;
            }
            const auto active = Core::ConvertValue<bool>(*argument.value);
            if (!active.Ok())
            {
                return false;
            }
            static_cast<SceneObject*>(target)->SetActive(active.value);
            return true;
        };
        return std::array<OperationInfo, 1>{setActive};
    }();
    return OPERATIONS;
}

const OperationInfo* ComponentRegistry::FindObjectOperation(std::string_view name)
{
    for (const OperationInfo& operation : ObjectOperations())
    {
        if (operation.name == name)
        {
            return &operation;
        }
    }
    return nullptr;
}

namespace Detail
{

bool ConvertStoredArgument(const Core::Fields::StorageType& type, const Core::Value& value, void* out)
{
    using Core::Fields::StorageKind;
    // Names are tried first; a value without text, or text that matches no name, goes on to the
    // integer conversion. In an enumeration stored in one byte, the number 3 ends up as the single
    // byte 03.
    if (type.kind == StorageKind::Enum)
    {
        std::int64_t number = 0;
        bool found = false;
        if (const std::string* text = value.GetText(); text != nullptr && type.enumNames != nullptr)
        {
            for (const Core::Fields::EnumName& entry : type.enumNames())
            {
                if (entry.name == *text)
                {
                    number = entry.value;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
        {
            const auto converted = Core::ConvertValue<std::int64_t>(value);
            if (!converted.Ok())
            {
                return false;
            }
            number = converted.value;
        }
        // Little-endian: the low bytes are the enumeration's own.
        std::memcpy(out, &number, type.size);
        return true;
    }
    // Vectors and colours supply a parse function. References, call lists and assets leave it
    // null, so they end at the false below.
    if (type.kind == StorageKind::Custom && type.custom->parse != nullptr)
    {
        const std::string* text = value.GetText();
        return text != nullptr && type.custom->parse(out, *text);
    }
    return false;
}

} // namespace Detail

} // namespace Engine
