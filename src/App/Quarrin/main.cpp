// The game client.
//   quarrin [--settings FILE] [--data-dir DIR] [--scene NAME] [--test-lab-scenario N --test-lab-results FILE]
//           [--quit-when-ready]
// Plays offline, against a game server of its own, unless the settings name a server address.

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/Boot/ClientProgram.h"

namespace
{

// A raw string, so the layout is printed exactly as it stands here. Only --help prints it, to
// standard output; a wrong command line gets one line on standard error that points to --help.
constexpr const char* USAGE = R"(Usage: quarrin [OPTION]...
Starts the game in a window.

  --settings FILE  read the settings (server addresses, status file, service keys) from FILE
                   instead of the settings file of the config folder
  --data-dir DIR   keep the player's data (preferences, local stores, log) in DIR
  --scene NAME     open the developers' test scene NAME instead of the game
  --test-lab-scenario N
                   run the automated scenario N (1 boot time, 2 loading time,
                   3 frames after one second of play), then exit
  --test-lab-results FILE
                   append the scenario's figures to FILE
  --quit-when-ready
                   quit at the first frame that takes input, once "ready in STAGE" is
                   written to standard output (for timing the start)
  --help           show this help and exit
  --version        show the version and exit

Without a server address in the settings the game is played offline, against a server
inside the client, with its data kept apart from an online player's.
)";

} // namespace

// Options are taken from left to right. --help and --version end the program as soon as they are
// reached, so a mistake after them goes unreported, while one before them exits with 2. An option
// given twice keeps its last value.
int main(int argc, char** argv)
{
    Scripts::ClientOptions options;
    options.componentTypes = Scenes::TestSceneComponentTypes();
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--help")
        {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (option == "--version")
        {
            std::printf("quarrin %s (build %d)\n", Scripts::BuildVersion::Text(), Scripts::BuildVersion::Number());
            return 0;
        }
        if (option == "--quit-when-ready")
        {
            options.quitWhenReady = true;
            continue;
        }
        // An option with a value matches only if another argument follows. As the last word it
        // falls through every test to the error at the end of the loop. The value is taken as it
        // is, even if it begins with "--".
        if (option == "--scene" && i + 1 < argc)
        {
            options.scene = argv[++i];
            continue;
        }
        if (option == "--test-lab-scenario" && i + 1 < argc)
        {
            const std::string number = argv[++i];
            // from_chars stops at the first character that is not a digit, so "3x" parses as 3 and
            // only the comparison of the end pointer rejects it. "-1" parses completely and is
            // caught by the test for a negative number.
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), options.testLabScenario);
            if (error != std::errc() || end != number.data() + number.size() || options.testLabScenario < 0)
            {
                std::fprintf(stderr, "quarrin: the scenario is not a number: %s\n", number.c_str());
                return 2;
            }
            continue;
        }
        if ((option == "--settings" || option == "--data-dir") && i + 1 < argc)
        {
            (option == "--settings" ? options.settingsFile : options.dataFolder) = argv[++i];
            continue;
        }
        if (option == "--test-lab-results" && i + 1 < argc)
        {
            options.testLabResults = argv[++i];
            continue;
        }
        // A lone "--scene" is reported as an unknown option or missing value, and "foo" as an
        // unexpected argument.
        std::fprintf(
            stderr, "quarrin: %s %s (see --help)\n",
            option.starts_with("--") ? "unknown option or missing value:" : "unexpected argument:", option.c_str());
        return 2;
    }
    // Checked after the loop, so the two options may come in either order.
    if (options.testLabScenario >= 0 && options.testLabResults.empty())
    {
        std::fputs("quarrin: --test-lab-scenario needs --test-lab-results FILE\n", stderr);
        return 2;
    }
    // The packs are built beside the program's folder.
    std::error_code error;
    // The link names the running binary even if it was found through PATH, when argv[0] may be a
    // bare name. argv[0] is used only if the link cannot be read.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The first parent_path drops the program's name and the second its folder:
    // /x/build/bin/quarrin gives /x/build.
    const std::filesystem::path build =
        (error ? std::filesystem::absolute(argv[0]) : program).parent_path().parent_path();
    options.pack = build / "pack";
    options.uiPack = build / "uipack";
    return Scripts::RunClient(options);
}
