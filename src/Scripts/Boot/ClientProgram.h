#pragma once
/// The client as a program: the checks that come before a window (the pack,
/// the settings, the data folder), the window, and the first scene.
///
/// Each failure that stops the start is one clear line for the person who
/// started the program.

#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "Engine/Frame/Application.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/TemplateLibrary.h"

namespace Scripts
{

struct ClientOptions
{
    /// The game data and the job files.
    std::filesystem::path pack;
    /// The templates, pictures and sounds.
    std::filesystem::path uiPack;
    /// Empty: the settings file of the config folder, when there is one.
    std::filesystem::path settingsFile;
    /// Empty: the data folder of this installation.
    std::filesystem::path dataFolder;
    /// Without a window the picture is drawn in memory (tests).
    bool window = true;
    int width = 540;
    int height = 960;
    /// Empty: the game. Otherwise the test scene of that name (the template "scenes/test/NAME") opens in place
    /// of the first scene.
    std::string scene;
    /// Component types beyond the game's that the scene's templates may use (the test scenes' own).
    std::span<const Engine::ComponentTypeGetter> componentTypes;
    /// The automated run's scenario (negative: none) and its results file.
    int testLabScenario = -1;
    std::filesystem::path testLabResults;
    /// Quits at the first frame that takes input, once it has written "ready in STAGE" to standard output: a
    /// start that someone times from outside the program.
    bool quitWhenReady = false;
};

/// A start that cannot go on; its message is the line shown.
class ClientStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Client
{
public:
    /// Checks the options and opens the window; a ClientStartError says what is wrong.
    explicit Client(const ClientOptions& options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Engine::Application& App() { return *m_app; }
    /// The data folder this run keeps its state in (offline play has its own).
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    bool Offline() const { return m_offline; }
    /// Keeps the window's size for the next start (its size before it was last made full screen or maximised).
    void KeepWindowSize();

private:
    std::filesystem::path m_dataFolder;
    /// Where the window's size is kept: beside the data of both online and offline play, apart from the game's
    /// own preferences, which a reset of the game wipes.
    std::filesystem::path m_windowFile;
    bool m_offline = true;
    // The game's component types and the test scenes'; the template library reads through it.
    Engine::ComponentRegistry m_registry;
    // The library serves the application's catalog, so it outlives the application.
    std::unique_ptr<Engine::TemplateLibrary> m_templates;
    std::unique_ptr<Engine::Application> m_app;
};

/// Starts the client and runs it until the window closes; the exit code.
int RunClient(const ClientOptions& options);

} // namespace Scripts
