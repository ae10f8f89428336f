#pragma once
/// What a setter may say of a value it gives a scriptable variable: the scene
/// object that set it, the one it is meant for, and anything else by name.
/// Variables keep only the value.

#include <memory>

#include "CoreLib/Values/Value.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class SceneObject;
}

namespace EngineLib
{

struct ScriptableVariableMetaData
{
    Engine::Handle<Engine::SceneObject> source;
    Engine::Handle<Engine::SceneObject> target;
    std::shared_ptr<Core::ValueMap> other;
};

} // namespace EngineLib
