#pragma once
/// Variables that carry display data: a model context (handed on as its
/// entries), a blackboard, or a list of dictionaries; and variables that
/// publish a component or a scene object, with the two components that fill
/// them for as long as they live.

#include <memory>

#include "CoreLib/Values/Value.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace EngineLib
{

class ModelContextVariable final : public ScriptableVariable<Engine::Handle<ModelContext>>
{
public:
    using ScriptableVariable::ScriptableVariable;

    bool m_modelContextFriendly = true;

    void SetContext(ModelContext* context)
    {
        SetValue(context != nullptr ? context->HandleAs<ModelContext>() : Engine::Handle<ModelContext>());
    }
    ModelContext* Context() const { return value().Get(); }

    /// The held context's blackboard itself; the held value when no context is held or the flag is clear.
    Core::Task<Core::Value> GetVariableValue() override;
};

using ModelBlackboardVariable = ScriptableVariable<std::shared_ptr<ModelContextBlackboard>>;
/// A list of dictionaries, each entry a map.
using ModelContextDataListVariable = ScriptableVariable<std::shared_ptr<Core::ValueList>>;

using ComponentScriptableVariable = ScriptableVariable<Engine::Handle<Engine::Component>>;
using SceneObjectScriptableVariable = ScriptableVariable<Engine::Handle<Engine::SceneObject>>;
using TextAssetScriptableVariable = ScriptableVariable<std::shared_ptr<Engine::TextAsset>>;
/// Any asset the engine loads: a texture, a sprite, a text, a sound, a material or a template.
using EngineObjectScriptableVariable = ScriptableVariable<std::shared_ptr<Engine::Asset>>;

/// Publishes a component from its start until it is destroyed; disabling keeps it published.
class SetScriptableComponent final : public Engine::Component
{
    QUARRIN_COMPONENT(SetScriptableComponent)

public:
    Engine::Handle<Engine::Component> m_component;
    Engine::Shared<ComponentScriptableVariable> m_scriptableVariable;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// Publishes its own scene object from its start until it is destroyed.
class SetScriptableSceneObject final : public Engine::Component
{
    QUARRIN_COMPONENT(SetScriptableSceneObject)

public:
    Engine::Shared<SceneObjectScriptableVariable> m_scriptableVariable;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace EngineLib
