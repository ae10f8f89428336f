// Shows a page of the game's kit and screens in a window.
//   KitGallery [--page kit|title|alert|loading|light|condition|screen:NAME] [--language EN|FR]
//              [--pack UI_PACK] [--texts GAME_PACK]
//              [--size WIDTHxHEIGHT] [--frames N --screenshot FILE.png]
// The packs default to the ones the build writes beside the programs' folder.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scenes/Probes/KitGallery.h"
#include "Scenes/Probes/KitStage.h"
#include "Scenes/Probes/ProbeProgram.h"

int main(int argc, char** argv)
{
    const std::filesystem::path build = std::filesystem::absolute(argv[0]).parent_path().parent_path();
    Scenes::KitStage::Options options{build / "uipack", build / "pack", "EN"};
    std::string page = "kit";
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool ours = option == "--page" || option == "--language" || option == "--pack" || option == "--texts";
        if (ours && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (option == "--page")
            {
                page = value;
            }
            else if (option == "--language")
            {
                options.language = value;
            }
            else if (option == "--pack")
            {
                options.uiPack = value;
            }
            else
            {
                options.gamePack = value;
            }
        }
        else
        {
            rest.push_back(argv[i]);
        }
    }

    Engine::ApplicationSettings settings;
    settings.title = "Kit gallery";
    settings.designWidth = Scenes::KitStage::DESIGN_WIDTH;
    settings.designHeight = Scenes::KitStage::DESIGN_HEIGHT;
    settings.width = Scenes::KitStage::DESIGN_WIDTH;
    settings.height = Scenes::KitStage::DESIGN_HEIGHT;
    std::unique_ptr<Scenes::KitStage> stage;
    const int code = Scenes::RunProbeProgram(static_cast<int>(rest.size()), rest.data(), settings,
                                             [&](Engine::Application& app)
                                             {
                                                 stage = std::make_unique<Scenes::KitStage>(app, options);
                                                 Scenes::ShowKitPage(*stage, page);
                                             });
    // The stage outlives the window only to let go of the systems it registered.
    stage.reset();
    return code;
}
