#pragma once
/// The user interface as the game builds it, for looking at the kit and its
/// screens: the built user interface pack in the asset catalog, the screen
/// manager with its layers on a portrait root of 540 x 960 design units, the
/// title bar, and the game's texts in one language from a compiled pack.

#include <filesystem>
#include <memory>
#include <string>

#include "CoreLib/Events/MessageHub.h"
#include "Engine/Templates/TemplateLibrary.h"

namespace Engine
{
class Application;
class SceneObject;
class UICamera;
} // namespace Engine

namespace Core::Systems
{
class GameSystems;
}

namespace EngineLib
{
class AssetCatalogManager;
}

namespace Scripts
{
class ScreenManager;
class UICommonHUD;
} // namespace Scripts

namespace Scenes
{

class KitStage
{
public:
    static constexpr int DESIGN_WIDTH = 540;
    static constexpr int DESIGN_HEIGHT = 960;

    struct Options
    {
        /// The user interface pack the build makes (templates, art, sounds).
        std::filesystem::path uiPack;
        /// The compiled game-data pack, for its language and text tables.
        std::filesystem::path gamePack;
        /// A language symbol of the game's language table ("EN", "FR").
        std::string language = "EN";
    };

    /// Builds the stage in the application's active scene and runs its first frames.
    KitStage(Engine::Application& app, const Options& options);
    ~KitStage();
    KitStage(const KitStage&) = delete;
    KitStage& operator=(const KitStage&) = delete;

    void Frames(int count);
    /// Pops every screen of every layer, as a page is left.
    void PopEverything();

    Engine::Application& app;
    Engine::TemplateLibrary library;
    Core::MessageHub hub;
    std::shared_ptr<Core::Systems::GameSystems> systems;
    EngineLib::AssetCatalogManager* catalog = nullptr;
    Scripts::ScreenManager* manager = nullptr;
    Scripts::UICommonHUD* titleBar = nullptr;
    Engine::SceneObject* root = nullptr;
    Engine::UICamera* camera = nullptr;
};

} // namespace Scenes
