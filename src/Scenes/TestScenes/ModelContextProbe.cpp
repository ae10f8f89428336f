/*
 * Fills a model context with two sample values, and gathers the component types of the test scenes
 * into one list and one registry. The registry is built from the list, and the list takes in those
 * kept by the store and sprite tests. Both are made on first use and then kept for the life of the
 * program.
 */
#include "Scenes/TestScenes/ModelContextProbe.h"

#include "Scenes/TestScenes/CloudProbes.h"
#include "Scenes/TestScenes/ConnectionProbe.h"
#include "Scenes/TestScenes/ProtobufSerializationTest.h"
#include "Scenes/TestScenes/ScreenProbes.h"
#include "Scenes/TestScenes/TestSceneBoot.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scenes/TestScenes/SpriteRenderingTest.h"
#include "Scenes/TestScenes/StoreTestScene.h"
#include "Scenes/TestScenes/TestSceneLoader.h"
#include "Scripts/UI/UITypes.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(Test_ModelContext, "Scenes.Test_ModelContext", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

void Test_ModelContext::OnCreate()
{
    m_modelContext = Object().GetComponent<EngineLib::ModelContext>();
}

void Test_ModelContext::OnStart()
{
    // A second look, for a context that was not yet on the object when `OnCreate` ran. If there is
    // still none, nothing is written.
    if (m_modelContext == nullptr)
    {
        m_modelContext = Object().GetComponent<EngineLib::ModelContext>();
    }
    if (m_modelContext != nullptr)
    {
        m_modelContext->SetValue(FIRST_KEY, Core::Value("Hello World"));
        m_modelContext->SetValue(SECOND_KEY, Core::Value("World Hello"));
    }
}

std::span<const Engine::ComponentTypeGetter> TestSceneComponentTypes()
{
    // The span returned points into this vector, so it has to be static and must not change once
    // built; a local one would leave callers with a dangling view.
    static const std::vector<Engine::ComponentTypeGetter> TYPES = []
    {
        std::vector<Engine::ComponentTypeGetter> types{&Test_ModelContext::StaticComponentType,
                                                       &ConnectionTest::StaticComponentType,
                                                       &ProtobufSerializationTest::StaticComponentType,
                                                       &TestSceneBoot::StaticComponentType,
                                                       &TestSceneLoader::StaticComponentType,
                                                       &Test_ScreenManager::StaticComponentType,
                                                       &CodexTestScreen::StaticComponentType,
                                                       &CodexTestScene::StaticComponentType,
                                                       &MonsterInfoTest::StaticComponentType,
                                                       &PlayerLoadoutScreen::StaticComponentType,
                                                       &FirebaseTestButton::StaticComponentType,
                                                       &FirebaseTestUtils::StaticComponentType,
                                                       &ChatDebugUtil::StaticComponentType};
        // The two other lists are appended at the end, so a component added to either of them
        // reaches the registry below without a change here.
        const auto store = StoreTestComponentTypes();
        types.insert(types.end(), store.begin(), store.end());
        const auto sprites = SpriteRenderingComponentTypes();
        types.insert(types.end(), sprites.begin(), sprites.end());
        return types;
    }();
    return TYPES;
}

const Engine::ComponentRegistry& TestSceneComponentRegistry()
{
    static const Engine::ComponentRegistry registry = []
    {
        // Starts from a copy of the game's registry, so adding the test types leaves the game's
        // own one as it was.
        Engine::ComponentRegistry made = Scripts::GameComponentRegistry();
        made.Add(TestSceneComponentTypes());
        return made;
    }();
    return registry;
}

} // namespace Scenes
