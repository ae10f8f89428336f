/*
 * Assembles a working user interface in a fixed order: texts, root and camera, game systems with
 * shared variables and asset catalog, screen manager, and last the title bar. Later steps use what
 * earlier ones registered, so the order of the constructor matters. Several of these pieces are
 * process-wide, so the destructor resets them and only one stage should exist at a time. Time
 * moves only when Frames is called.
 */
#include "Scenes/Probes/KitStage.h"

#include <stdexcept>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/PackTextSource.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Variables/GameObjectVariableKinds.h"
#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/UITypes.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Text/GameText.h"

namespace Scenes
{

namespace
{
constexpr int UI_LAYER = 5;
}

KitStage::KitStage(Engine::Application& application, const Options& options)
    : app(application), library(TestSceneComponentRegistry())
{
    // The source must be in place before Init and SetLanguage, which read through it.
    Core::Data::GameText::SetSource(std::make_shared<EngineLib::PackTextSource>(options.gamePack, options.language));
    Core::Data::GameText::Reset();
    // The pack's source has no frames: both loads end inside their calls.
    try
    {
        Core::Data::GameText::Init().Get();
        Core::Data::GameText::SetLanguage(options.language).Get();
    }
    catch (const std::exception& error)
    {
        // Rethrows with the pack and the language named, since the inner error alone need not say
        // which of the two was at fault.
        throw std::runtime_error("the texts of " + options.gamePack.string() + " cannot be read in " +
                                 options.language + ": " + error.what());
    }

    Engine::Scene& scene = app.Scenes().ActiveScene();
    root = &scene.CreateObject("UI Root");
    root->SetLayer(UI_LAYER);
    auto& uiRoot = root->AddComponent<Engine::UIRoot>();
    uiRoot.manualWidth = DESIGN_WIDTH;
    uiRoot.manualHeight = DESIGN_HEIGHT;
    root->AddComponent<Engine::UIPanel>();
    Engine::SceneObject& cameraObject = root->CreateChild("Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 100.0F});
    camera = &cameraObject.AddComponent<Engine::UICamera>();
    Engine::Camera& view = camera->GetCamera();
    // A mask has one bit for each layer: layer 5 gives 1 << 5 = 32. Drawing and events use the
    // same bit, so the camera handles just the layer the root is on.
    view.cullingMask = 1U << UI_LAYER;
    view.eventMask = 1U << UI_LAYER;
    view.clearColor = true;
    view.backgroundColor = {0.18F, 0.12F, 0.17F, 1.0F};

    systems = Core::Systems::GameSystems::CreateStaticInstance();
    // The game's shared variables, as the client installs them, so that screens find the lists they name.
    EngineLib::ScriptableVariableDatabase::LoadInstance(ModelBinding::ReadScriptableVariables(options.gamePack));
    library.SetSharedVariables(EngineLib::ScriptableVariableDatabase::SharedLookup());
    catalog = &EngineLib::AssetCatalogManager::CreateInstance(app.Scenes());
    systems->RegisterSystem<EngineLib::IAssetCatalogManager>(catalog->AsShared(), false);
    // Both pack settings must be made before Initialize below.
    catalog->bundledPack = options.uiPack;
    // The game data's files too, as the client has them: the first scene names the pack's text tables.
    catalog->furtherBundledPacks = {options.gamePack};
    library.ServeCatalog(catalog->Content());
    catalog->Initialize();
    Frames(2);

    // The layers of the client's scenes, set before the manager makes them, as the scene's template does.
    auto made = std::make_unique<Scripts::ScreenManager>();
    made->m_screenLayerOrder = Scripts::ScreenManager::SceneLayerOrder();
    manager = &static_cast<Scripts::ScreenManager&>(root->AddComponentPending(std::move(made)));
    // Adding the manager as pending holds back its creation until this call, which leaves room to
    // set the layer order first.
    root->RunPendingCreates();
    manager->SetCamera(camera);
    manager->messageHub = &hub;
    systems->RegisterSystem<Scripts::IScreenManager>(manager->AsShared(), true);
    Frames(1);

    // The bar waits for the game to load before it follows the screens.
    EngineLib::PostLoad::MarkLoaded();
    library.Get("screens/commontitlebar")->Instantiate(scene);
    Frames(1);
    // Read after the bar is instantiated and a frame has run; earlier there would be no instance
    // to find.
    titleBar = Scripts::UICommonHUD::Instance().Get();
}

// Resets the process-wide state the constructor set up, so that a later stage can start afresh.
// The members are destroyed after this body, so the stage's own pointer still holds the game
// systems while the static one is cleared.
KitStage::~KitStage()
{
    EngineLib::PostLoad::ResetLoadingState();
    EngineLib::ScriptableVariableDatabase::LoadInstance(nullptr);
    Core::Systems::GameSystems::ClearStaticInstance();
    Core::Data::GameText::Reset();
    Core::Data::GameText::SetSource(nullptr);
}

void KitStage::PopEverything()
{
    for (const std::string& layer : manager->m_screenLayerOrder)
    {
        manager->GetLayer(layer)->PopAllScreens();
    }
    // At a sixtieth of a second each, 24 frames give the screens 0.4 seconds of game time to
    // leave.
    Frames(24);
}

// Each step is a fixed sixtieth of a second whatever the real time taken, so a page comes out the
// same on slow and fast machines. A count of zero or less does nothing.
void KitStage::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        app.Frame(1.0F / 60.0F);
    }
}

} // namespace Scenes
