/*
 * Sets up a whole user interface for one test and takes it down again. The constructor writes a
 * private pack folder with its catalog rows, installs the static systems and shared variables,
 * starts the asset catalog on that folder, and puts the screen manager on the stage's root last,
 * once assets can be served. Systems and variables are static, so the destructor clears them for
 * the next test. Tap and FindPath reach objects by a path of names.
 */
#include "Scripts/UI/ScreenWorld.h"

#include <fstream>

#include <gtest/gtest.h>

#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Variables/GameObjectVariableKinds.h"
#include "Scripts/UI/UITypes.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"

namespace Testing
{

ScreenWorld::ScreenWorld(const std::map<std::string, std::string>& templates,
                         const std::map<std::string, std::string>& texts)
    : library(Scripts::GameComponentRegistry()), pack(TempFolder::MakeUnique("quarrin-screens"))
{
    // The catalog reads only files inside its pack: the built user interface pack
    // (templates, art, sounds) is copied in, and a test's own templates beside it.
    std::filesystem::copy(Testing::UiPackDir(), pack, std::filesystem::copy_options::recursive);
    // Append mode keeps the rows that came with the copied catalog; truncating would leave only
    // the test's own templates listed.
    std::ofstream catalogFile(pack / "catalog.tsv", std::ios::app);
    for (const auto& [address, text] : templates)
    {
        // An address such as "tests/tabrow" becomes tests/tabrow.xml inside the pack, so its
        // folder has to exist before the file is opened.
        const std::filesystem::path file = pack / (address + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        catalogFile << "Assets/AssetCatalog/" << address << ".prefab\tGameObject\t\t" << address << ".xml\t\n";
    }
    for (const auto& [address, text] : texts)
    {
        const std::filesystem::path file = pack / (address + ".txt");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        catalogFile << "Assets/AssetCatalog/" << address << ".txt\tTextAsset\t\t" << address << ".txt\t\n";
    }
    // Closing flushes the added rows to disk, which must happen before Initialize runs on this
    // pack.
    catalogFile.close();

    systems = Core::Systems::GameSystems::CreateStaticInstance();
    // The game's shared variables, as the client installs them before anything binds to them.
    EngineLib::ScriptableVariableDatabase::LoadInstance(ModelBinding::ReadScriptableVariables(Testing::PackDir()));
    library.SetSharedVariables(EngineLib::ScriptableVariableDatabase::SharedLookup());
    catalog = &EngineLib::AssetCatalogManager::CreateInstance(stage.app.Scenes());
    systems->RegisterSystem<EngineLib::IAssetCatalogManager>(catalog->AsShared(), false);
    catalog->bundledPack = pack;
    library.ServeCatalog(catalog->Content());
    {
        ExpectLog noVersion("Could not extract server's expected game data version");
        catalog->Initialize();
        stage.Frames(2);
    }
    // The layers of the client's scenes, set before the manager makes them, as the scene's template does.
    auto made = std::make_unique<Scripts::ScreenManager>();
    made->m_screenLayerOrder = Scripts::ScreenManager::SceneLayerOrder();
    manager = &static_cast<Scripts::ScreenManager&>(stage.root->AddComponentPending(std::move(made)));
    // The pending add holds back the creation hooks, so they run here, with the layer order
    // already in place.
    stage.root->RunPendingCreates();
    manager->SetCamera(stage.camera);
    manager->messageHub = &hub;
    systems->RegisterSystem<Scripts::IScreenManager>(manager->AsShared(), true);
    stage.Frames(1);
}

ScreenWorld::~ScreenWorld()
{
    Core::Systems::GameSystems::ClearStaticInstance();
    EngineLib::ScriptableVariableDatabase::LoadInstance(nullptr);
    std::filesystem::remove_all(pack);
}

void ScreenWorld::Tap(Scripts::UIScreen& screen, std::string_view path)
{
    Engine::SceneObject* target = FindPath(screen.Object(), path);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(target, nullptr) << path;
    stage.Tap(*target);
}

Engine::SceneObject* FindPath(Engine::SceneObject& root, std::string_view path)
{
    // An empty path gives the root itself, and a name that is not found ends the walk with null.
    Engine::SceneObject* at = &root;
    while (!path.empty() && at != nullptr)
    {
        const size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        // The last name has no slash, so npos is checked first: npos + 1 wraps to 0 and would
        // yield the same name again, one level deeper.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

} // namespace Testing
