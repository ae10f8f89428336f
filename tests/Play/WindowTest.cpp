#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Engine/Frame/Application.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"

namespace
{

/// The client in a window of the video driver the tests run on, over one data folder.
std::unique_ptr<Scripts::Client> WindowedClient(const std::filesystem::path& folder)
{
    Scripts::ClientOptions options;
    options.pack = Testing::PackDir();
    options.uiPack = Testing::UiPackDir();
    options.dataFolder = folder;
    options.settingsFile = folder / "settings.json";
    std::ofstream(options.settingsFile) << "{}";
    options.window = true;
    return std::make_unique<Scripts::Client>(options);
}

void PressF11(Engine::Application& app)
{
    app.GetInput().InjectKey(Engine::Key::F11, true);
    app.Frame(1.0F / 60.0F);
    app.GetInput().InjectKey(Engine::Key::F11, false);
}

TEST(WindowTest, F11FillsTheScreenAndGivesTheSizeBackAndTheSizeChosenIsKeptForTheNextStart)
{
    Testing::TempFolder folder;
    {
        auto client = WindowedClient(folder.Path());
        Engine::Application& app = client->App();
        EXPECT_EQ(app.WindowedSize(), glm::ivec2(540, 960)) << "a first start opens at the design size";
        app.SetWindowSize(720, 900);
        PressF11(app);
        EXPECT_TRUE(app.FullScreen());
        EXPECT_EQ(app.WindowedSize(), glm::ivec2(720, 900)) << "full screen is not a size to keep";
        PressF11(app);
        EXPECT_FALSE(app.FullScreen());
        EXPECT_EQ(app.WindowedSize(), glm::ivec2(720, 900));
        // Quitting from full screen keeps the size the window had before it.
        PressF11(app);
        client->KeepWindowSize();
    }
    {
        auto client = WindowedClient(folder.Path());
        EXPECT_EQ(client->App().WindowedSize(), glm::ivec2(720, 900));
        EXPECT_FALSE(client->App().FullScreen());
    }

    // A kept size no screen could show opens the design size.
    std::ofstream(folder / "window.json")
        << R"({"WindowWidth": {"kind": "int", "value": 90000}, "WindowHeight": {"kind": "int", "value": 900}})";
    auto client = WindowedClient(folder.Path());
    EXPECT_EQ(client->App().WindowedSize(), glm::ivec2(540, 960));
}

} // namespace
