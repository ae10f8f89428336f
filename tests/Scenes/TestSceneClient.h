#pragma once
/// The client as `quarrin --scene NAME` makes it, without a window: the built packs, a data folder and empty
/// settings of its own, and the test scenes' components.

#include <fstream>
#include <memory>
#include <string>

#include "CoreLib/Tasks/ResumeContext.h"
#include "Engine/Frame/Application.h"
#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"

namespace Testing
{

class TestSceneClient
{
public:
    explicit TestSceneClient(const std::string& scene)
    {
        Scripts::ClientOptions options;
        options.pack = Testing::PackDir();
        options.uiPack = Testing::UiPackDir();
        options.dataFolder = m_folder.Path();
        options.settingsFile = m_folder.Path() / "settings.json";
        std::ofstream(options.settingsFile) << "{}";
        options.window = false;
        options.width = 270;
        options.height = 480;
        options.scene = scene;
        options.componentTypes = Scenes::TestSceneComponentTypes();
        m_client = std::make_unique<Scripts::Client>(options);
    }

    ~TestSceneClient()
    {
        // A scene that loaded the game leaves waits behind; the next client of the test starts without them.
        Core::PendingWait::CancelAll();
        Frames(1);
    }

    Engine::Application& App() { return m_client->App(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            App().Frame(1.0F / 60.0F);
        }
    }

private:
    Testing::TempFolder m_folder{"quarrin-test-scene"};
    std::unique_ptr<Scripts::Client> m_client;
};

} // namespace Testing
