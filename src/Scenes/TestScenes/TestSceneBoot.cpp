/*
 * On start, a routine waits for the connection choice, hands the result to the game loader and
 * only then activates the loader's object. With the QA flag set, it also leaves a callback that
 * registers the QA test manager as a system after loading and starts its initialisation.
 */
#include "Scenes/TestScenes/TestSceneBoot.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/QATestManager.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(TestSceneBoot, "Scenes.TestSceneBoot", Engine::Component,
                         QUARRIN_FIELDS(Field<&TestSceneBoot::m_gameLoaderInstance>("m_gameLoaderInstance", 0),
                                        Field<&TestSceneBoot::m_qaTests>("m_qaTests", 0)),
                         QUARRIN_OPERATIONS())

void TestSceneBoot::OnStart()
{
    StartRoutine(Wake());
}

Engine::Routine TestSceneBoot::Wake()
{
    const Core::AwaitToken<Scripts::ConnectionSetting> connection =
        Scripts::BootLoader::ChooseConnection(Scripts::GameLoader::Environment());
    // The predicate holds its own copy of the token. Nothing below may run earlier, as Get() needs
    // a completed token.
    co_yield Engine::Waits::Until{[connection] { return connection.IsComplete(); }};
    Scripts::GameLoader* loader = m_gameLoaderInstance.Get();
    if (loader == nullptr)
    {
        Core::Debug::LogError("The test scene has no game loader to wake");
        co_return;
    }
    // The settings go in before the activation, so whatever the activation starts already finds
    // them.
    loader->SetConnectionSettings(connection.Get());
    loader->Object().SetActive(true);
    if (m_qaTests)
    {
        // The callback holds a handle, not `this`: if the component is gone when loading ends,
        // Get() gives null and nothing runs.
        Scripts::GameLoader::RegisterPostLoadCallback(
            [boot = HandleAs<TestSceneBoot>()]
            {
                if (TestSceneBoot* alive = boot.Get())
                {
                    alive->StartQATests();
                }
            });
    }
}

void TestSceneBoot::StartQATests()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    auto manager = std::make_shared<Scripts::QATestManager>(Manager());
    std::shared_ptr<EngineLib::IAssetCatalogManager> catalog;
    Core::Systems::GameSystems::TryGet(catalog);
    // Only a bare pointer is passed, null if no catalog was found, and it is set before the
    // initialisation starts.
    manager->m_catalog = catalog.get();
    systems->RegisterSystem<Scripts::IQATestManager>(manager, false);
    StartRoutine(manager->InitializeAsync({}));
}

} // namespace Scenes
