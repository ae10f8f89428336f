#pragma once
/// Small operations over scene objects and colours that screens, stages and
/// guidance share: searches up and down the hierarchy, paths of names, layers,
/// reparenting by path.
///
/// Absent and destroyed objects count as absent throughout.

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Scene/SceneObject.h"

namespace EngineLib
{

namespace SceneObjectExtensions
{

/// The first T on the parent, then the grandparent and on up; never the object
/// itself. `maxRecursionCount` 1 searches only the parent, 2 two ancestors;
/// any other value below 1 searches all.
template <typename T>
T* GetComponentInParents(const Engine::SceneObject* object, int maxRecursionCount = -1)
{
    if (object == nullptr || object->IsDestroying())
    {
        return nullptr;
    }
    int remaining = maxRecursionCount;
    for (const Engine::SceneObject* at = object->Parent(); at != nullptr; at = at->Parent())
    {
        if (T* found = at->GetComponent<T>())
        {
            return found;
        }
        if (remaining == 1)
        {
            return nullptr;
        }
        --remaining;
    }
    return nullptr;
}

/// Every T of the parent, then of each ancestor up to the top.
template <typename T>
std::vector<T*> GetComponentsInParents(const Engine::SceneObject* object)
{
    std::vector<T*> found;
    if (object == nullptr)
    {
        return found;
    }
    for (const Engine::SceneObject* at = object->Parent(); at != nullptr; at = at->Parent())
    {
        at->GetComponents<T>(found);
    }
    return found;
}

template <typename T>
T& GetOrAddComponent(Engine::SceneObject& object)
{
    if (T* existing = object.GetComponent<T>())
    {
        return *existing;
    }
    return object.AddComponent<T>();
}

template <typename T>
bool TryGetComponent(const Engine::SceneObject* object, T*& component)
{
    component = object != nullptr ? object->GetComponent<T>() : nullptr;
    return component != nullptr;
}

/// Without inactive ones: the first T on the object or an active descendant;
/// with them, the first among all descendants.
template <typename T>
T* GetComponentInChildren(const Engine::SceneObject* parent, bool includeInactive)
{
    return parent != nullptr ? parent->GetComponentInChildren<T>(includeInactive) : nullptr;
}

/// The first component on the object that implements the interface T.
template <typename T>
T* GetComponentWithInterface(const Engine::SceneObject* object)
{
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

/// Names from just below `root` (or from the top when `root` is absent or not
/// an ancestor) down to the object, joined by "/"; empty when `root` is the object.
std::string GetTransformPath(const Engine::SceneObject& object, const Engine::SceneObject* root);
/// The object's name after the names of at most `recursiveCount` ancestors.
std::string GetTransformPath(const Engine::SceneObject& object, int recursiveCount = 2147483647);

void ToggleActive(Engine::SceneObject& object);
/// Sets the layer of the object and, when `recursive`, of everything below it.
void SetLayer(Engine::SceneObject* object, int layer, bool recursive);

} // namespace SceneObjectExtensions

namespace TransformExtensions
{
/// Walks `path` ("a/b/c", each a direct child's name) down from `root`. When
/// every step is found the target moves under the last object reached; when a
/// step is missing it moves under the object reached so far unless
/// `absoluteParent`. Returns the object reached.
Engine::SceneObject* SetParent(Engine::SceneObject& target, Engine::SceneObject& root, std::string_view path,
                               bool absoluteParent = true);
} // namespace TransformExtensions

namespace ComponentExtensions
{
template <typename T>
bool TryGetComponent(const Engine::Component& target, T*& component)
{
    return SceneObjectExtensions::TryGetComponent(&target.Object(), component);
}

/// Fills each listed field with the component of its type on the target's
/// object, leaving a field as it was when there is none. Components list their
/// fields here in place of run-time reflection.
template <typename... T>
void AutoPopulateFields(const Engine::Component& target, T*&... fields)
{
    auto fill = [&](auto*& field)
    {
        using Wanted = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        if (auto* found = target.Object().GetComponent<Wanted>())
        {
            field = found;
        }
    };
    (fill(fields), ...);
}
} // namespace ComponentExtensions

namespace ColorExtensions
{
/// "#RRGGBB" of the red, green and blue bytes; alpha is ignored.
std::string ToRGBHex(const Engine::Color& color);
/// Clamped to 0..1, times 255, truncated toward zero.
uint8_t ToByte(float value);
} // namespace ColorExtensions

} // namespace EngineLib
