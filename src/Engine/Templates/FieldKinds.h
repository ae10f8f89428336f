#pragma once
/// The engine's member types in field tables: vectors, colours, references
/// to objects and components of the same template, and call lists.
///
/// Text forms, as templates write them:
/// - vectors: numbers separated by spaces or commas, "0.5 1" (missing ones are 0);
/// - colours: "#RRGGBB" or "#RRGGBBAA", or channels from 0 to 1, "1 0.5 0 1";
/// - references: a path inside the template, "#Panel/Icon" for an object and
///   "#Panel/Icon/SpriteRenderer" for its first component of that type ("#"
///   alone is the template's root); resolved when the template is made, before
///   any hook runs;
/// - call lists: child elements, see TemplateReader.h.

#include <glm/glm.hpp>

#include "CoreLib/Fields/FieldTable.h"
#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/CallList.h"

namespace Engine::FieldKinds
{

/// The detail of a reference kind: what the template reader and the cloner need.
struct ReferenceDetail
{
    /// A reference to a scene object rather than to a component.
    bool toObject = false;
    /// Component references: whether a component is of the referenced type.
    bool (*accepts)(const Component& component) = nullptr;
    void (*setComponent)(void* storage, Component* component) = nullptr;
    void (*setObject)(void* storage, SceneObject* object) = nullptr;
    Component* (*getComponent)(const void* storage) = nullptr;
    SceneObject* (*getObject)(const void* storage) = nullptr;
};

/// The detail of CallList members; the reader knows them by this address.
const void* CallListDetail();

/// Parses up to `count` floats separated by spaces or commas: how many were read, or -1 for text that is not
/// such a list (or holds more).
int ParseFloats(std::string_view text, float* out, int count);
bool ParseColor(std::string_view text, Color& out);

template <typename T>
Core::Fields::StorageType MakeValueKind(std::string_view name, bool (*parse)(void*, std::string_view))
{
    static const Core::Fields::CustomOps ops{
        name,
        parse,
        [](void* target, const void* source) { *static_cast<T*>(target) = *static_cast<const T*>(source); },
        [](const void* storage) { return *static_cast<const T*>(storage) == T{}; },
        nullptr,
    };
    Core::Fields::StorageType type{Core::Fields::StorageKind::Custom};
    type.custom = &ops;
    return type;
}

template <int N>
bool ParseVector(void* storage, std::string_view text)
{
    auto& vector = *static_cast<glm::vec<N, float>*>(storage);
    float values[N] = {};
    if (ParseFloats(text, values, N) <= 0)
    {
        return false;
    }
    for (int i = 0; i < N; ++i)
    {
        vector[i] = values[i];
    }
    return true;
}

} // namespace Engine::FieldKinds

namespace Core::Fields
{

template <int N>
struct StorageFor<glm::vec<N, float>>
{
    static StorageType Make()
    {
        return Engine::FieldKinds::MakeValueKind<glm::vec<N, float>>("vector", &Engine::FieldKinds::ParseVector<N>);
    }
};

template <>
struct StorageFor<Engine::Color>
{
    static StorageType Make()
    {
        return Engine::FieldKinds::MakeValueKind<Engine::Color>(
            "colour", [](void* storage, std::string_view text)
            { return Engine::FieldKinds::ParseColor(text, *static_cast<Engine::Color*>(storage)); });
    }
};

template <typename T>
    requires std::is_same_v<T, Engine::SceneObject> || std::is_base_of_v<Engine::Component, T>
struct StorageFor<Engine::Handle<T>>
{
    using Ref = Engine::Handle<T>;

    static StorageType Make()
    {
        static const Engine::FieldKinds::ReferenceDetail detail = []
        {
            Engine::FieldKinds::ReferenceDetail d;
            if constexpr (std::is_same_v<T, Engine::SceneObject>)
            {
                d.toObject = true;
                d.setObject = [](void* s, Engine::SceneObject* object)
                { *static_cast<Ref*>(s) = object != nullptr ? object->GetHandle() : Ref(); };
                d.getObject = [](const void* s) { return static_cast<const Ref*>(s)->Get(); };
            }
            else
            {
                d.accepts = [](const Engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
                d.setComponent = [](void* s, Engine::Component* component)
                { *static_cast<Ref*>(s) = component != nullptr ? component->HandleAs<T>() : Ref(); };
                d.getComponent = [](const void* s) -> Engine::Component* { return static_cast<const Ref*>(s)->Get(); };
            }
            return d;
        }();
        static const CustomOps ops{
            std::is_same_v<T, Engine::SceneObject> ? "object reference" : "component reference",
            nullptr,
            [](void* target, const void* source) { *static_cast<Ref*>(target) = *static_cast<const Ref*>(source); },
            [](const void* storage) { return static_cast<const Ref*>(storage)->Raw() == nullptr; },
            &detail,
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

template <>
struct StorageFor<Engine::CallList>
{
    static StorageType Make()
    {
        static const CustomOps ops{
            "call list",
            nullptr,
            [](void* target, const void* source)
            { *static_cast<Engine::CallList*>(target) = *static_cast<const Engine::CallList*>(source); },
            [](const void* storage) { return static_cast<const Engine::CallList*>(storage)->Empty(); },
            Engine::FieldKinds::CallListDetail(),
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

} // namespace Core::Fields
