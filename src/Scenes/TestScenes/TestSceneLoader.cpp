/*
 * Fills the system registry with the small set of systems a test scene runs on, and points the
 * loader at a job file of its own. Systems that live in the scene or as singletons are shared into
 * the registry, and the rest are made here. The game data is made before the reference that wraps
 * it.
 */
#include "Scenes/TestScenes/TestSceneLoader.h"

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/EngineFileLoader.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/BundledContentVersion.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Probability/Probability.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(TestSceneLoader, "Scenes.TestSceneLoader", Scripts::GameLoader, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

TestSceneLoader::TestSceneLoader()
{
    // Both fields name the same file, so the jobs do not depend on which of the two is read.
    systemConfigDataFile = JOB_FILE;
    offlineSystemConfigDataFile = JOB_FILE;
}

// Needs `m_gameSystems` to be set already, as it is dereferenced without a check.
void TestSceneLoader::CreateSystems()
{
    Core::Systems::GameSystems& systems = *m_gameSystems;
    Engine::SceneManager& scenes = Manager();
    EngineLib::BehaviourUtility& utility = EngineLib::BehaviourUtility::CreateInstance(scenes);
    systems.RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), true);
    // The screen manager is optional: a scene without one gets no registration, and look-ups must
    // allow for that. AsShared() registers the existing instance, not a second one.
    if (Scripts::ScreenManager* screens = Scripts::ScreenManager::Instance().Get())
    {
        systems.RegisterSystem<Scripts::IScreenManager>(screens->AsShared(), true);
    }
    // The program's catalog serves the bundled packs: the content it expects is the one it was built with, so its
    // check installs them and never waits for a download.
    systems.RegisterSystem<Platform::IPreferences>(
        std::make_shared<Platform::FilePreferences>(Platform::PreferencesFile(Environment().dataFolder)), false);
    systems.RegisterSystem<EngineLib::IContentVersionSource>(std::make_shared<Scripts::BundledContentVersion>(), false);
    if (EngineLib::AssetCatalogManager* catalog = EngineLib::AssetCatalogManager::Instance().Get())
    {
        systems.RegisterSystem<EngineLib::IAssetCatalogManager>(catalog->AsShared(), true);
    }
    // The game data receives a factory, and each call of it makes a new file loader that the
    // caller owns.
    auto gameData = std::make_shared<Core::Data::GameData>(
        [] { return std::make_unique<EngineLib::EngineFileLoader>(); }, GameDataFiles(Environment().pack));
    systems.RegisterSystem<Core::Data::IGameData>(gameData, true);
    // The reference wraps the same `gameData` object, so a look-up by either type ends at one set
    // of data.
    systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(
        std::make_shared<Core::DataRef<Core::Data::IGameData>>(gameData), false);
    systems.RegisterSystem<Core::IConditionLibrary>(std::make_shared<Core::ConditionLibrary>(), true);
    systems.RegisterSystem<Core::IProbability>(std::make_shared<Core::Probability>(), true);
}

} // namespace Scenes
