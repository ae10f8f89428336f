#pragma once
/// Components of the test scenes that `quarrin --scene NAME` opens: each one
/// exercises a single service of the client, with no other code calling it.

#include <span>

#include "Engine/Scene/Component.h"
#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{
class ModelContext;
}

namespace Scenes
{

/// Writes two values under one nested level of the model context on its own object.
class Test_ModelContext final : public Engine::Component
{
    QUARRIN_COMPONENT(Test_ModelContext)

public:
    static constexpr const char* FIRST_KEY = "TestKey/1";
    static constexpr const char* SECOND_KEY = "TestKey/2";

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    EngineLib::ModelContext* m_modelContext = nullptr;
};

/// The component types of the test scenes, for the client's template library.
std::span<const Engine::ComponentTypeGetter> TestSceneComponentTypes();
/// The game's component types and the test scenes', for reading every template of the pack.
const Engine::ComponentRegistry& TestSceneComponentRegistry();

} // namespace Scenes
