/*
 * Reads options in name and value pairs, builds the scene through the caller's function, then
 * either hands over to the application's own loop or runs a set number of frames. The exit code is
 * 2 for a bad option, 1 for an exception and 0 after a counted run; otherwise it is what Run
 * returns.
 */
#include "Scenes/Probes/ProbeProgram.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace Scenes
{

int RunProbeProgram(int argc, char** argv, Engine::ApplicationSettings settings,
                    const std::function<void(Engine::Application&)>& build)
{
    int frames = 0;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--size")
        {
            // Both numbers must be read: "800x600" gives 2, while "800" gives 1 and is refused.
            if (std::sscanf(value.c_str(), "%dx%d", &settings.width, &settings.height) != 2)
            {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
                return 2;
            }
        }
        else if (option == "--frames")
        {
            frames = std::atoi(value.c_str());
        }
        else if (option == "--screenshot")
        {
            screenshot = value;
        }
        else
        {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    try
    {
        Engine::Application app(settings);
        build(app);
        if (frames <= 0)
        {
            // This path returns before the picture is written, so a screenshot needs a frame count
            // above zero.
            return app.Run();
        }
        for (int i = 0; i < frames && !app.QuitRequested(); ++i)
        {
            app.Frame(1.0F / 60.0F);
        }
        if (!screenshot.empty())
        {
            app.GetRenderer().SavePng(screenshot);
        }
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace Scenes
