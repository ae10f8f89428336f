#pragma once
/// Copies of live objects: an object and everything below it, with the
/// fields of its components as they are now.
///
/// References between objects and components of the copied subtree (fields,
/// and the targets and arguments of call lists) point to their copies in the
/// copy; references to anything outside stay as they were. Components hear
/// their hooks once the whole copy is made and every reference set.

namespace Engine
{

class SceneObject;
class ComponentRegistry;

/// A copy of `source` as the last child of `parent`, or at the top of the source's scene when `parent` is null.
/// A component whose exact class is not registered for templates is left out, and logged.
SceneObject& CloneObject(SceneObject& source, SceneObject* parent, const ComponentRegistry& registry);

} // namespace Engine
