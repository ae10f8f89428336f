/*
 * Works on the scene hierarchy through parent and child links: upward to build paths of names,
 * downward to set layers or to find a new parent by path. Colours are turned into bytes and
 * hexadecimal text separately, without touching the scene.
 */
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"

#include <fmt/format.h>

namespace EngineLib
{

namespace SceneObjectExtensions
{

std::string GetTransformPath(const Engine::SceneObject& object, const Engine::SceneObject* root)
{
    if (root == &object)
    {
        return {};
    }
    // Collected from the object upward and read backwards below. For C under B under A, with A as
    // root, the chain is C, B and the path "B/C".
    std::vector<const Engine::SceneObject*> chain;
    bool reachedRoot = false;
    for (const Engine::SceneObject* at = &object; at != nullptr; at = at->Parent())
    {
        if (at == root)
        {
            reachedRoot = true;
            break;
        }
        chain.push_back(at);
    }
    // A root that is not an ancestor counts as absent: the walk went to the top.
    (void)reachedRoot;
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (!path.empty())
        {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

// A count of 0 or less gives the object's name alone; for C under B under A, a count of 1 gives
// "B/C".
std::string GetTransformPath(const Engine::SceneObject& object, int recursiveCount)
{
    std::string path = object.Name();
    int count = 0;
    for (const Engine::SceneObject* at = object.Parent(); at != nullptr && count < recursiveCount; at = at->Parent())
    {
        path = at->Name() + "/" + path;
        ++count;
    }
    return path;
}

void ToggleActive(Engine::SceneObject& object)
{
    object.SetActive(!object.ActiveSelf());
}

void SetLayer(Engine::SceneObject* object, int layer, bool recursive)
{
    if (object == nullptr)
    {
        return;
    }
    object->SetLayer(layer);
    if (recursive)
    {
        for (size_t i = 0; i < object->ChildCount(); ++i)
        {
            // Each child repeats the whole step for its own children, so the call depth follows
            // the depth of the hierarchy.
            SetLayer(&object->Child(i), layer, true);
        }
    }
}

} // namespace SceneObjectExtensions

namespace TransformExtensions
{

Engine::SceneObject* SetParent(Engine::SceneObject& target, Engine::SceneObject& root, std::string_view path,
                               bool absoluteParent)
{
    Engine::SceneObject* reached = &root;
    size_t start = 0;
    // The bound includes the size itself, so an empty path, or the end of "a/", still yields one
    // empty segment that is looked up as a child's name.
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Engine::SceneObject* next = reached->FindChild(segment);
        if (next == nullptr)
        {
            // For "a/b/c" where only a exists, a is returned in both cases, but the target moves
            // under it only when absoluteParent is false.
            if (!absoluteParent)
            {
                target.SetParent(reached);
            }
            return reached;
        }
        reached = next;
        if (slash == std::string_view::npos)
        {
            break;
        }
        start = slash + 1;
    }
    target.SetParent(reached);
    return reached;
}

} // namespace TransformExtensions

namespace ColorExtensions
{

uint8_t ToByte(float value)
{
    // The clamp comes before the cast because converting a float outside the byte's range is
    // undefined. NaN fails the first comparison and becomes 0.
    const float clamped = value > 0.0F ? (value < 1.0F ? value : 1.0F) : 0.0F;
    return static_cast<uint8_t>(clamped * 255.0F);
}

std::string ToRGBHex(const Engine::Color& color)
{
    // Red 1, green 0.5 and blue 0 give "#FF7F00", since 127.5 is cut to 127.
    return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

} // namespace ColorExtensions

} // namespace EngineLib
