#include "Scripts/Boot/ClientProgram.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Settings/Settings.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Boot/InputReadiness.h"
#include "Scripts/UI/UITypes.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Dungeons/Dungeon.h"

namespace Scripts
{
namespace
{
constexpr std::string_view WINDOW_FILE = "window.json";
constexpr std::string_view WINDOW_WIDTH = "WindowWidth";
constexpr std::string_view WINDOW_HEIGHT = "WindowHeight";
// A kept size outside these bounds (a file edited by hand, a screen since gone) opens the design size.
constexpr int SMALLEST_WINDOW = 160;
constexpr int LARGEST_WINDOW = 16384;

bool PlausibleWindow(int width, int height)
{
    return width >= SMALLEST_WINDOW && height >= SMALLEST_WINDOW && width <= LARGEST_WINDOW && height <= LARGEST_WINDOW;
}

/// The portrait size the screens are laid out for.
constexpr int DESIGN_WIDTH = 540;
constexpr int DESIGN_HEIGHT = 960;
constexpr const char* FIRST_SCENE_TEMPLATE = "scenes/gameloader";

Platform::Settings ReadSettings(const std::filesystem::path& chosen)
{
    const std::filesystem::path file = chosen.empty() ? Platform::SettingsFile() : chosen;
    std::error_code error;
    if (!std::filesystem::exists(file, error))
    {
        if (!chosen.empty())
        {
            throw ClientStartError("the settings file does not exist: " + file.string());
        }
        return {};
    }
    try
    {
        return Platform::Settings::Load(file);
    }
    catch (const std::exception& failure)
    {
        throw ClientStartError("the settings cannot be read: " + std::string(failure.what()));
    }
}

/// The whole of a pack's file; none when it does not open.
std::optional<std::vector<std::uint8_t>> ReadPackFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
    {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        return std::nullopt;
    }
    return bytes;
}

/// Reads the dungeon manifest and every pre-made map it lists, as the dungeons' start does. A map that does not
/// read, or that no walk could use, would otherwise only be logged, and its dungeon would have no map.
template <typename Damaged>
void CheckMapsReadable(const std::filesystem::path& pack, const Damaged& damaged)
{
    const std::filesystem::path manifestFile = pack / Core::DungeonData::MANIFEST_FILE;
    const std::optional<std::vector<std::uint8_t>> manifestBytes = ReadPackFile(manifestFile);
    if (!manifestBytes.has_value())
    {
        throw damaged(manifestFile, "it does not open");
    }
    std::vector<std::string> manifest;
    try
    {
        manifest = Core::Fields::Wire::DecodeStrings(*manifestBytes);
    }
    catch (const std::exception& failure)
    {
        throw damaged(manifestFile, failure.what());
    }
    const std::filesystem::path levels = pack / Core::DungeonData::LEVELS_FOLDER;
    for (const std::string& entry : manifest)
    {
        const std::filesystem::path relative(entry);
        const bool inside =
            !entry.empty() && relative.is_relative() &&
            std::ranges::none_of(relative, [](const std::filesystem::path& part) { return part == ".."; });
        if (!inside)
        {
            throw damaged(manifestFile, "the entry [" + entry + "] names no file of the levels folder");
        }
        const std::filesystem::path file = levels / relative;
        const std::optional<std::vector<std::uint8_t>> bytes = ReadPackFile(file);
        if (!bytes.has_value())
        {
            throw damaged(file, "it does not open");
        }
        std::optional<std::string> fault;
        try
        {
            const std::shared_ptr<Core::Record> map =
                Core::Fields::Wire::Decode(Core::Data::Dungeon::StaticType(), *bytes);
            const auto* dungeon = dynamic_cast<const Core::Data::Dungeon*>(map.get());
            fault = dungeon == nullptr ? std::optional<std::string>("it holds no map")
                                       : Core::DungeonMap::CheckStoredMap(*dungeon);
        }
        catch (const std::exception& failure)
        {
            fault = failure.what();
        }
        if (fault.has_value())
        {
            throw damaged(file, *fault);
        }
    }
}

/// Reads every game-data file, text file, job file and pre-made map of the pack once, so that a damaged one stops
/// the start here, naming the file, before anything is written to the player's stores. Played on, a damaged file
/// left walks without monsters or a dungeon without its map, or started jobs in no order and wrote a stray row into
/// the player's store.
void CheckPackReadable(const std::filesystem::path& pack)
{
    const auto damaged = [](const std::filesystem::path& file, const std::string& why)
    { return ClientStartError("the content pack is damaged: " + file.string() + " cannot be read (" + why + ")"); };
    // The texts are definitions too: a damaged language file would show every text as missing.
    std::vector<std::filesystem::path> files;
    for (const std::string& address : GameLoader::GameDataFiles(pack))
    {
        files.push_back(pack / std::filesystem::path(address).filename());
    }
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(pack, listing))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".bytes" && (name.starts_with("Text_") || name == "LanguageData.bytes"))
        {
            files.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& file : files)
    {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadPackFile(file);
        if (!bytes.has_value())
        {
            throw damaged(file, "it does not open");
        }
        try
        {
            for (const std::shared_ptr<Core::Record>& definition :
                 Core::Fields::Wire::DecodeList(Core::Data::NamedResource::StaticType(), *bytes))
            {
                const auto* named = dynamic_cast<const Core::Data::NamedResource*>(definition.get());
                if (named == nullptr || named->name.IsAbsent())
                {
                    throw std::runtime_error("a definition without a name");
                }
            }
        }
        catch (const std::exception& failure)
        {
            throw damaged(file, failure.what());
        }
    }
    CheckMapsReadable(pack, damaged);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pack / "Config", error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("SystemConfig") || entry.path().extension() != ".xml")
        {
            continue;
        }
        try
        {
            Core::Dependency::SystemConfigData::LoadFile(entry.path());
        }
        catch (const std::exception& failure)
        {
            throw damaged(entry.path(), failure.what());
        }
    }
}

/// Makes the folder and writes into it once, so that a folder the player cannot write stops the start here
/// rather than as a failed save in the middle of a game. The probe is closed before it is judged: on a full
/// disk the few bytes written stay in the stream's buffer, and only the close finds no room for them.
void CheckWritable(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path probe = folder / ".write-check";
    bool written = false;
    {
        std::ofstream stream(probe, std::ios::trunc);
        stream << "ok";
        stream.close();
        written = !error && !stream.fail();
    }
    std::error_code removed;
    std::filesystem::remove(probe, removed);
    if (!written)
    {
        throw ClientStartError("the data folder cannot be written: " + folder.string());
    }
}
} // namespace

Client::Client(const ClientOptions& options)
{
    for (const std::filesystem::path& pack : {options.pack, options.uiPack})
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(pack / "catalog.tsv", error))
        {
            throw ClientStartError("the content pack is missing: " + pack.string() +
                                   " (build the game with ./dev play)");
        }
    }
    CheckPackReadable(options.pack);
    ClientEnvironment& environment = GameLoader::Environment();
    environment.pack = options.pack;
    environment.settings = ReadSettings(options.settingsFile);
    m_offline = BootLoader::SERVERS(environment.settings).empty();
    const std::filesystem::path root = options.dataFolder.empty() ? Platform::DataFolder() : options.dataFolder;
    // Offline play keeps its own data, so that it never touches an online player's.
    m_dataFolder = m_offline ? root / "offline" : root;
    CheckWritable(m_dataFolder);
    environment.dataFolder = m_dataFolder;
    environment.testLabScenario = options.testLabScenario;
    environment.testLabResults = options.testLabResults;

    Engine::ApplicationSettings settings;
    settings.title = "Quarrin";
    settings.width = options.width;
    settings.height = options.height;
    if (options.window)
    {
        m_windowFile = root / WINDOW_FILE;
        const Platform::FilePreferences kept(m_windowFile);
        const int width = kept.GetInt(WINDOW_WIDTH);
        const int height = kept.GetInt(WINDOW_HEIGHT);
        if (PlausibleWindow(width, height))
        {
            settings.width = width;
            settings.height = height;
        }
    }
    settings.designWidth = DESIGN_WIDTH;
    settings.designHeight = DESIGN_HEIGHT;
    settings.window = options.window;
    try
    {
        m_app = std::make_unique<Engine::Application>(settings);
        environment.application = m_app.get();
        environment.quitApplication = [app = m_app.get()] { app->RequestQuit(); };
    }
    catch (const std::exception& failure)
    {
        throw ClientStartError("no display to open the game's window on (" + std::string(failure.what()) + ")");
    }

    // The content catalog comes first: the first scene is a template of the pack.
    Engine::SceneManager& scenes = m_app->Scenes();
    EngineLib::AssetCatalogManager& catalog = EngineLib::AssetCatalogManager::CreateInstance(scenes);
    scenes.KeepAcrossScenes(catalog.Engine::Component::Object());
    catalog.bundledPack = options.uiPack;
    catalog.furtherBundledPacks = {options.pack};
    m_registry = GameComponentRegistry();
    m_registry.Add(options.componentTypes);
    m_templates = std::make_unique<Engine::TemplateLibrary>(m_registry);
    m_templates->ServeCatalog(catalog.Content());
    GameLoader::InstallScriptableVariables(options.pack);
    BuildVersion::Publish();
    m_templates->SetSharedVariables(EngineLib::ScriptableVariableDatabase::SharedLookup());
    try
    {
        catalog.Content().SetRenderer(&m_app->GetRenderer());
        catalog.Content().AddPack(options.uiPack);
        catalog.Content().AddPack(options.pack);
        const std::string testScene =
            EngineLib::AssetAddress::GetValidatedAddress(GameLoader::TEST_SCENE_FOLDER + options.scene);
        if (options.scene.empty())
        {
            m_templates->Get(FIRST_SCENE_TEMPLATE)->Instantiate(scenes.CreateScene(GameLoader::FIRST_SCENE));
        }
        else if (options.scene.find('/') != std::string::npos || catalog.Content().Find(testScene) == nullptr)
        {
            throw ClientStartError("there is no test scene named " + options.scene);
        }
        else
        {
            m_templates->Get(testScene)->Instantiate(scenes.CreateScene(options.scene));
        }
    }
    catch (const ClientStartError&)
    {
        throw;
    }
    catch (const std::exception& failure)
    {
        throw ClientStartError("the content pack is damaged: " + std::string(failure.what()));
    }
}

Client::~Client()
{
    ClientEnvironment& environment = GameLoader::Environment();
    environment.quitApplication = nullptr;
    environment.application = nullptr;
    // The next client of the process (a test's) starts from a table of its own.
    EngineLib::ScriptableVariableDatabase::SetResourceLoader(nullptr);
    EngineLib::ScriptableVariableDatabase::LoadInstance(nullptr);
}

void Client::KeepWindowSize()
{
    const glm::ivec2 size = m_app->WindowedSize();
    if (m_windowFile.empty() || !PlausibleWindow(size.x, size.y))
    {
        return;
    }
    Platform::FilePreferences kept(m_windowFile);
    kept.SetInt(WINDOW_WIDTH, size.x);
    kept.SetInt(WINDOW_HEIGHT, size.y);
    kept.Save();
}

int RunClient(const ClientOptions& options)
{
    try
    {
        Client client(options);
        Engine::Application& app = client.App();
        app.SetWaitingTest([] { return InputReadiness::PlayerWaits(); });
        if (options.quitWhenReady)
        {
            app.SetAfterFrame(
                [&app]
                {
                    if (!app.QuitRequested() && !app.PictureHeld() && InputReadiness::TakesInput())
                    {
                        std::printf("ready in %s\n", InputReadiness::CurrentStageName().c_str());
                        std::fflush(stdout);
                        app.RequestQuit();
                    }
                });
        }
        const int code = app.Run();
        client.KeepWindowSize();
        return code;
    }
    catch (const ClientStartError& failure)
    {
        std::fprintf(stderr, "quarrin: %s\n", failure.what());
        return 1;
    }
}

} // namespace Scripts
