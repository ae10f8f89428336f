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
/// - call lists: child elements, see TemplateLibrary.h;
/// - assets (`std::shared_ptr<Sprite>`, `<Texture>`, `<AudioClip>`, `<Material>`,
///   `<TextAsset>`, and any type with an `AssetKind` below; a record type also
///   declares `Core::Fields::SharedStoredElsewhere`): the content address,
///   "ui/button", or one asset of the several at an address, "ui/icons[icons_3]"
///   (a sprite of a sheet, by its name); loaded when the template is read, so
///   making one never waits;
/// - templates (`TemplateRef`): an address, read on first use, so that two
///   templates may refer to each other;
/// - shared variables (`Shared<T>`): a name, looked up when the template is made.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "CoreLib/Fields/FieldTable.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/CallList.h"

namespace Engine
{

class TemplateLibrary;
class TemplateDefinition;

/// How a member type is taken from a loaded asset: specialise for each kind that templates may load, with
/// `static std::shared_ptr<T> From(const std::shared_ptr<Asset>& asset)` (null when the asset is of another
/// kind) and `static constexpr std::string_view NAME` for messages.
template <typename T>
struct AssetKind;

template <>
struct AssetKind<Sprite>
{
    static constexpr std::string_view NAME = "sprite";
    static std::shared_ptr<Sprite> From(const std::shared_ptr<Asset>& asset);
};

template <>
struct AssetKind<Texture>
{
    static constexpr std::string_view NAME = "texture";
    static std::shared_ptr<Texture> From(const std::shared_ptr<Asset>& asset);
};

template <>
struct AssetKind<AudioClip>
{
    static constexpr std::string_view NAME = "audio clip";
    static std::shared_ptr<AudioClip> From(const std::shared_ptr<Asset>& asset);
};

template <>
struct AssetKind<Material>
{
    static constexpr std::string_view NAME = "material";
    static std::shared_ptr<Material> From(const std::shared_ptr<Asset>& asset);
};

template <>
struct AssetKind<TextAsset>
{
    static constexpr std::string_view NAME = "text asset";
    static std::shared_ptr<TextAsset> From(const std::shared_ptr<Asset>& asset)
    {
        return std::dynamic_pointer_cast<TextAsset>(asset);
    }
};

template <typename T>
concept LoadableAsset = requires(const std::shared_ptr<Asset>& asset) {
    { AssetKind<T>::From(asset) } -> std::convertible_to<std::shared_ptr<T>>;
};

/// Another template, by address, read on first use.
class TemplateRef
{
public:
    TemplateRef() = default;
    TemplateRef(TemplateLibrary* library, std::string address) : m_library(library), m_address(std::move(address)) {}

    const std::string& Address() const { return m_address; }
    bool IsSet() const { return !m_address.empty(); }
    /// The template, read now when it was not yet; null (and logged) when it cannot be read.
    std::shared_ptr<const TemplateDefinition> Get() const;
    /// A new object under `parent` made from the template; null when it cannot be read.
    SceneObject* Instantiate(SceneObject& parent) const;

    bool operator==(const TemplateRef& other) const { return m_address == other.m_address; }

private:
    TemplateLibrary* m_library = nullptr;
    std::string m_address;
    mutable std::shared_ptr<const TemplateDefinition> m_resolved;
};

/// A shared variable, by name: a value that several objects and screens watch (the selected monster, the
/// player's loadout), provided by the game to the template library.
template <typename T>
struct Shared
{
    std::string name;
    std::shared_ptr<T> value;

    T* operator->() const { return value.get(); }
    explicit operator bool() const { return value != nullptr; }
    bool operator==(const Shared& other) const { return name == other.name && value == other.value; }
};

} // namespace Engine

namespace Engine::FieldKinds
{

/// The first member of every detail below, which tells the template reader which it is.
enum class DetailKind : std::uint8_t
{
    Reference,
    CallList,
    Asset,
    Template,
    Shared,
};

inline DetailKind KindOf(const Core::Fields::CustomOps& ops)
{
    return *static_cast<const DetailKind*>(ops.detail);
}

/// The detail of an asset kind: what the template reader needs to set one from a loaded asset.
struct AssetDetail
{
    DetailKind kind = DetailKind::Asset;
    std::string_view kindName;
    /// Stores the asset; false when it is of another kind.
    bool (*set)(void* storage, const std::shared_ptr<Asset>& asset) = nullptr;
};

/// The detail of TemplateRef members.
struct TemplateRefDetail
{
    DetailKind kind = DetailKind::Template;
    void (*set)(void* storage, TemplateLibrary* library, std::string address) = nullptr;
};

/// The detail of shared variables.
struct SharedDetail
{
    DetailKind kind = DetailKind::Shared;
    /// Stores the variable; false when it is of another type.
    bool (*set)(void* storage, std::string name, const std::shared_ptr<Core::Object>& value) = nullptr;
};

/// The detail of a reference kind: what the template reader and the cloner need.
struct ReferenceDetail
{
    DetailKind kind = DetailKind::Reference;
    /// A reference to a scene object rather than to a component.
    bool toObject = false;
    /// Component references: whether a component is of the referenced type.
    bool (*accepts)(const Component& component) = nullptr;
    void (*setComponent)(void* storage, Component* component) = nullptr;
    void (*setObject)(void* storage, SceneObject* object) = nullptr;
    Component* (*getComponent)(const void* storage) = nullptr;
    SceneObject* (*getObject)(const void* storage) = nullptr;
};

/// The detail of CallList members.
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
            // Bound calls only: listeners added by code belong to the object that added them.
            [](void* target, const void* source)
            {
                static_cast<Engine::CallList*>(target)->Calls() = static_cast<const Engine::CallList*>(source)->Calls();
            },
            [](const void* storage) { return static_cast<const Engine::CallList*>(storage)->Empty(); },
            Engine::FieldKinds::CallListDetail(),
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

template <typename T>
    requires Engine::LoadableAsset<T> && (!std::is_base_of_v<Core::Record, T> || SharedStoredElsewhere<T>::value)
struct StorageFor<std::shared_ptr<T>>
{
    static StorageType Make()
    {
        static const Engine::FieldKinds::AssetDetail detail{
            .kindName = Engine::AssetKind<T>::NAME,
            .set =
                [](void* storage, const std::shared_ptr<Engine::Asset>& asset)
            {
                std::shared_ptr<T> typed = Engine::AssetKind<T>::From(asset);
                if (typed == nullptr)
                {
                    return false;
                }
                *static_cast<std::shared_ptr<T>*>(storage) = std::move(typed);
                return true;
            },
        };
        static const CustomOps ops{
            Engine::AssetKind<T>::NAME,
            nullptr,
            [](void* target, const void* source)
            { *static_cast<std::shared_ptr<T>*>(target) = *static_cast<const std::shared_ptr<T>*>(source); },
            [](const void* storage) { return *static_cast<const std::shared_ptr<T>*>(storage) == nullptr; },
            &detail,
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

template <>
struct StorageFor<Engine::TemplateRef>
{
    static StorageType Make()
    {
        static const Engine::FieldKinds::TemplateRefDetail detail{
            .set = [](void* storage, Engine::TemplateLibrary* library, std::string address)
            { *static_cast<Engine::TemplateRef*>(storage) = Engine::TemplateRef(library, std::move(address)); },
        };
        return MakeTemplateRefType(&detail);
    }

    static StorageType MakeTemplateRefType(const Engine::FieldKinds::TemplateRefDetail* detail)
    {
        static const CustomOps ops{
            "template reference",
            nullptr,
            [](void* target, const void* source)
            { *static_cast<Engine::TemplateRef*>(target) = *static_cast<const Engine::TemplateRef*>(source); },
            [](const void* storage) { return !static_cast<const Engine::TemplateRef*>(storage)->IsSet(); },
            detail,
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

template <typename T>
struct StorageFor<Engine::Shared<T>>
{
    static StorageType Make()
    {
        static const Engine::FieldKinds::SharedDetail detail{
            .set =
                [](void* storage, std::string name, const std::shared_ptr<Core::Object>& value)
            {
                auto typed = std::dynamic_pointer_cast<T>(value);
                if (value != nullptr && typed == nullptr)
                {
                    return false;
                }
                *static_cast<Engine::Shared<T>*>(storage) = Engine::Shared<T>{std::move(name), std::move(typed)};
                return true;
            },
        };
        static const CustomOps ops{
            "shared variable",
            nullptr,
            [](void* target, const void* source)
            { *static_cast<Engine::Shared<T>*>(target) = *static_cast<const Engine::Shared<T>*>(source); },
            [](const void* storage) { return static_cast<const Engine::Shared<T>*>(storage)->name.empty(); },
            &detail,
        };
        StorageType type{StorageKind::Custom};
        type.custom = &ops;
        return type;
    }
};

} // namespace Core::Fields
