/*
 * Runs a whole game client inside a test, one frame at a time on a clock that moves only when the
 * test says so, and plays it through injected pointer and key input. Nearly all waiting goes
 * through RunUntil, which repeats a condition and a frame; some conditions also act, closing
 * popups or answering questions, and so run frames of their own. Objects are found by the end of
 * their scene path, turned into a screen point by the camera that draws them, and pressed there.
 * On top of this stand whole journeys: booting, walking a dungeon, buying and using scrolls,
 * restarting. The game's systems are looked up anew for each question, as they may not exist yet
 * while the client boots.
 */
#include "Play/PlayClient.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/ResumeContext.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Text/StringId.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Flows/DungeonFlows.h"
#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TestPaths.h"

namespace Testing
{

namespace
{

using Core::Systems::GameSystems;

/// Calls `visit` on every object of every loaded scene, parents before children, in scene order.
template <typename Visit>
void ForEachObject(Engine::SceneManager& scenes, Visit&& visit)
{
    // A stack replaces recursion. Scenes, roots and children are pushed last to first, so they
    // come off first to last: roots A and B, with A1 below A, are visited as A, A1, B. Children
    // are read after the visit to their parent. The order matters to callers that take the first
    // or the last match.
    std::vector<Engine::SceneObject*> open;
    for (std::size_t s = scenes.SceneCount(); s-- > 0;)
    {
        const Engine::Scene& scene = scenes.SceneAt(s);
        for (std::size_t r = scene.RootCount(); r-- > 0;)
        {
            open.push_back(&scene.Root(r));
        }
    }
    while (!open.empty())
    {
        Engine::SceneObject* object = open.back();
        open.pop_back();
        visit(*object);
        for (std::size_t c = object->ChildCount(); c-- > 0;)
        {
            open.push_back(&object->Child(c));
        }
    }
}

/// Whether the object's own name and its parents' end with the parts of `path`.
bool EndsWithPath(const Engine::SceneObject& object, std::string_view path)
{
    // The path is compared from its last part upwards. For "Window/Slot" the object must be named
    // Slot and its parent Window; what stands above is not looked at. An empty path fits any
    // object, and a path longer than the chain of parents fits none.
    const Engine::SceneObject* current = &object;
    while (!path.empty())
    {
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (current == nullptr || current->Name() != last)
        {
            return false;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        current = current->Parent();
    }
    return true;
}

/// The internet sockets (TCP and UDP, either family) this process holds; the media library's device monitor and
/// other local sockets are not counted.
int CountSockets()
{
    // The kernel's tables list the sockets of the whole network namespace, so they only tell which
    // inodes are internet sockets; the process's own descriptors then tell which of those it
    // holds.
    std::set<std::string> networkInodes;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6", "/proc/self/net/udp", "/proc/self/net/udp6"})
    {
        std::ifstream in(table);
        std::string line;
        // The first line of each table holds the column titles and is dropped.
        std::getline(in, line);
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string field;
            // The loop leaves the tenth column in the field, which is the socket's inode.
            for (int column = 0; column < 10 && fields >> field; ++column)
            {
            }
            networkInodes.insert(field);
        }
    }
    int sockets = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        // A link that cannot be read, such as a descriptor closed meanwhile, sets the error and is
        // passed over. For "socket:[12345]" the prefix takes 8 characters and the closing bracket
        // one, so 14 - 9 leaves the five digits.
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // "socket:[inode]"
        if (!error && target.starts_with("socket:[") && networkInodes.contains(target.substr(8, target.size() - 9)))
        {
            ++sockets;
        }
    }
    return sockets;
}

/// The tiles from `from` to `to` along the map's links (breadth first), `from` left out; empty when there is no way.
std::vector<std::int32_t> Route(const Core::IDungeon& map, std::int32_t from, std::int32_t to)
{
    // Tiles are numbered row by row, so a step sideways changes the index by 1 and a step up or
    // down by the map's width.
    const std::int32_t width = map.width();
    // In the parent list -2 marks a tile not reached yet and -1 the start, so it serves both as
    // the visited marks and as the trail back.
    std::vector<std::int32_t> parent(map.map().size(), -2);
    if (from < 0 || static_cast<size_t>(from) >= parent.size())
    {
        return {};
    }
    std::deque<std::int32_t> open{from};
    parent[static_cast<size_t>(from)] = -1;
    while (!open.empty())
    {
        const std::int32_t at = open.front();
        open.pop_front();
        for (const std::int32_t next : {at + 1, at - 1, at + width, at - width})
        {
            // A neighbour counts only when the tile being left has a link in its direction. This
            // also rules out index neighbours that lie on different rows, as far as the map gives
            // them no direction.
            const Core::Data::DungeonPath way = map.GetPathDirection(at, next);
            if (next < 0 || next >= static_cast<std::int32_t>(parent.size()) || parent[next] != -2 ||
                way == Core::Data::DungeonPath::None || (map.pathMap()[at] & way) != way)
            {
                continue;
            }
            parent[static_cast<size_t>(next)] = at;
            open.push_back(next);
        }
    }
    std::vector<std::int32_t> route;
    // The trail is followed back from the goal, each tile put in front. Going from 7 to 9 through
    // 8 adds 9, then 8, and stops at 7, giving {8, 9}. An unreached goal, a negative one or the
    // start itself gives an empty route.
    for (std::int32_t at = to; at >= 0 && at != from && parent[static_cast<size_t>(at)] != -2; at = parent[at])
    {
        route.insert(route.begin(), at);
    }
    return route;
}

// An empty name stands for the default layer, which lets callers write Layer({}). The result is
// null while there is no screen manager.
Scripts::IScreenStack* Layer(std::string_view name)
{
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    return screens != nullptr ? screens->GetLayer(name.empty() ? Scripts::ScreenManager::DEFAULT_LAYER_NAME : name)
                              : nullptr;
}

/// No screen moves, and none has just been closed by a tap: the screens ignore taps for a moment after one.
bool ScreensTakeTaps(Scripts::IScreenManager* screens)
{
    // Either object may be missing early in the boot; a missing one holds nothing back.
    const Scripts::ScreenManager* manager = Scripts::ScreenManager::Instance().Get();
    return (screens == nullptr || !screens->AnyScreenTransitioning()) &&
           (manager == nullptr || !manager->HoldsTapThroughGuard());
}

} // namespace

PlayClient::PlayClient(const std::filesystem::path& dataFolder, Tutorials tutorials)
{
    // Settings that name no server: the client plays offline, whatever the machine's own settings say.
    Start(dataFolder, tutorials == Tutorials::On ? R"({"tutorials": true})" : R"({"tutorials": false})");
}

// Starts the client in the named scene, with tutorials off and no server in its settings.
PlayClient::PlayClient(const std::filesystem::path& dataFolder, std::string_view testScene)
{
    Start(dataFolder, R"({"tutorials": false})", std::string(testScene));
}

PlayClient::PlayClient(const std::filesystem::path& dataFolder, const std::string& serverAddress,
                       const std::string& statusFileAddress)
{
    // With a game server the platform offers no purchasing, and the store logs so at every start.
    m_storeUnavailable.emplace("EngineIAP Failed to initialize: PurchasingUnavailable", 0);
    // The addresses are put into the JSON as they are, so they must not contain quotes or
    // backslashes.
    Start(dataFolder, R"({"tutorials": false, "serverAddresses": {"prod": ")" + serverAddress +
                          R"("}, "statusFileAddress": ")" + statusFileAddress + R"("})");
}

// The steps build on each other: sockets are counted before the client can open any, the settings
// file is written before the client is made, and the test's clock is in place before the client
// first asks for the time.
void PlayClient::Start(const std::filesystem::path& dataFolder, const std::string& settingsJson,
                       const std::string& testScene)
{
    m_baselineSockets = CountSockets();
    Scripts::ClientOptions options;
    options.pack = Testing::PackDir();
    options.uiPack = Testing::UiPackDir();
    options.dataFolder = dataFolder;
    options.settingsFile = dataFolder / "settings.json";
    std::filesystem::create_directories(dataFolder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the client can read it.
    std::ofstream(options.settingsFile) << settingsJson;
    options.window = false;
    // The test scenes' own component types are handed over with the options, so that a scene named
    // by a test can use them.
    options.componentTypes = Scenes::TestSceneComponentTypes();
    options.width = 270;
    options.height = 480;
    options.scene = testScene;
    // The environment keeps a pointer to this object's clock, which is why the destructor has to
    // put the system clock back.
    Scripts::GameLoader::Environment().clock = &m_clock;
    m_client = std::make_unique<Scripts::Client>(options);
}

PlayClient::~PlayClient()
{
    // The process would end here; in a test the next client follows, so every wait of this one ends first, and
    // the workers' jobs and what they hand to the main thread end while this client's systems are still there.
    // Left over, they ran in the next client's first frames, against systems not yet made or objects gone.
    Core::PendingWait::CancelAll();
    // One frame lets the cancelled waits run to their end before the drain begins to count what is
    // left.
    Frames(1);
    // A job may hand work to the main thread, and that work may start another job, so both must be
    // empty at the same moment. The number of rounds is limited so that a job that does not end
    // cannot hang the test run.
    for (int i = 0;
         i < DRAIN_FRAME_LIMIT && !(Core::ThreadPool::Shared().Idle() && Core::MainThreadContext::PendingCount() == 0);
         ++i)
    {
        // With nothing pending for the main thread only the workers are busy, so a short real wait
        // is made instead of spinning through frames.
        if (Core::MainThreadContext::PendingCount() == 0)
        {
            Core::MainThreadContext::WaitForWork(std::chrono::milliseconds(DRAIN_WAIT_MILLISECONDS));
        }
        Frames(1);
    }
    // The client goes before the clock is replaced, so its shutdown still runs on the test's time.
    m_client.reset();
    Scripts::GameLoader::Environment().clock = &Core::SystemClock::Instance();
}

std::shared_ptr<Core::Systems::GameSystems> PlayClient::Systems() const
{
    return GameSystems::StaticInstance();
}

void PlayClient::Frames(int count)
{
    // The clock moves first, so code in the frame that reads the time sees the same step that the
    // frame is given. The step is converted from milliseconds to seconds: 20 would be passed as
    // 0.02.
    for (int i = 0; i < count; ++i)
    {
        m_clock.Advance(FRAME_MILLISECONDS);
        App().Frame(static_cast<float>(FRAME_MILLISECONDS) / 1000.0F);
    }
}

bool PlayClient::RunUntil(const std::function<bool()>& done, int limit)
{
    // The condition is checked before each frame and once more after the last, so a condition
    // already true costs no frame and a limit of 0 still checks once. It may have side effects,
    // and a condition that taps runs more frames than the limit counts.
    for (int i = 0; i < limit; ++i)
    {
        if (done())
        {
            return true;
        }
        Frames(1);
    }
    return done();
}

void PlayClient::Wait(std::int64_t seconds)
{
    // The time passes in one jump, not frame by frame, so whatever fell due meanwhile is seen
    // together in the single frame that follows. That frame adds its own step to the time.
    m_clock.Advance(seconds * 1000);
    Frames(1);
}

bool PlayClient::InVillage() const
{
    auto stages = GameSystems::Get<Scripts::IStageManager>();
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    // The systems are missing early in the boot, and during a restart they may still be there
    // while the loader is at work, so the loading state is asked as well.
    if (stages == nullptr || screens == nullptr || Scripts::GameLoader::State() != Scripts::LoadingState::Loaded)
    {
        return false;
    }
    Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    // Being the current stage is not enough: an open overlay or a moving screen would catch the
    // next tap. Screens on the default layer do not count against the village here.
    return dynamic_cast<Scripts::VillageStage*>(stages->GetCurrentStage()) != nullptr && overlay != nullptr &&
           overlay->GetStackCount() == 0 && !screens->AnyScreenTransitioning();
}

bool PlayClient::InWalk() const
{
    auto stages = GameSystems::Get<Scripts::IStageManager>();
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    if (stages == nullptr || screens == nullptr || Scripts::GameLoader::State() != Scripts::LoadingState::Loaded)
    {
        return false;
    }
    Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    const auto* stage = dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage());
    // The dungeon has to be loaded and the party to stand on a tile before the walk can take
    // input; ScreenOnTop adds that the expedition screen has finished its own transition.
    return stage != nullptr && stage->DungeonLoaded() && stage->currentTile() >= 0 && overlay != nullptr &&
           overlay->GetStackCount() == 0 && ScreenOnTop(Scripts::Dungeons::IExpeditionScreen::SCREEN_NAME);
}

bool PlayClient::BootToVillage(int limit)
{
    // The counter tells whether the boot led through a walk. Unchanged, the client came straight
    // to the village or got nowhere, and InVillage decides; raised with a failure, the walk was
    // begun but not finished, and the result is false.
    const int walks = m_bootWalks;
    if (!WalkFirstWalk(limit) || m_bootWalks == walks)
    {
        return m_bootWalks == walks && InVillage();
    }
    // What the first walk and the first grants completed is celebrated as the village comes back.
    m_bootCelebrations += CloseCelebrations();
    // The village is waited for again, as closing the last celebration is itself a transition.
    if (!RunUntil([this] { return InVillage(); }))
    {
        return false;
    }
    UseShotsLanguage();
    return true;
}

void PlayClient::UseShotsLanguage()
{
    // Pictures of the screens in another language (QUARRIN_PLAY_SHOTS_LANGUAGE, a symbol such as "FR") are taken
    // from a village or a walk that has switched to it, as the options do.
    if (const char* language = std::getenv("QUARRIN_PLAY_SHOTS_LANGUAGE"); language != nullptr)
    {
        const Core::Task<> switching = Core::Data::GameText::SetLanguage(language);
        // The task is held by the caller's frame while the frames run, because the condition only
        // refers to it.
        RunUntil([&switching] { return switching.IsCompleted(); });
        Frames(10);
    }
}

bool PlayClient::WalkFirstWalk(int limit)
{
    // The condition does the work of a player who wants to go on: it closes a celebration over the
    // walk and chooses to continue a stored one. Both leave the final answer to the last line,
    // which is checked in the same round.
    const bool started = RunUntil(
        [&]
        {
            // A celebration may come up over the walk; the village's own are left to the test.
            if (Walk() != nullptr)
            {
                CloseCelebrationOnTop();
            }
            if (StoredWalkQuestionOnTop())
            {
                AnswerStoredWalk(StoredWalkAnswer::Continue);
            }
            return InWalk() || InVillage();
        },
        limit);
    EXPECT_TRUE(started) << "neither a walk nor the village took input: " << DescribeState();
    if (started && InWalk())
    {
        ++m_bootWalks;
        // WalkToExit counts taps and gives -1 on failure, so 0 is a success: the party already
        // stood on the exit.
        return WalkToExit() >= 0 && LeaveThroughExit();
    }
    // Reaching the village without a walk is a success too; BootToVillage tells the two apart by
    // the counter.
    return started;
}

// Like WalkFirstWalk, but only a walk that takes input will do. UseScroll ends with it as well, to
// wait until the dungeon it started is ready.
bool PlayClient::BootToWalk()
{
    const bool started = RunUntil(
        [this]
        {
            if (StoredWalkQuestionOnTop())
            {
                AnswerStoredWalk(StoredWalkAnswer::Continue);
            }
            return InWalk();
        });
    EXPECT_TRUE(started) << "no walk took input: " << DescribeState();
    if (started)
    {
        UseShotsLanguage();
    }
    return started;
}

Scripts::DungeonStage* PlayClient::Walk() const
{
    auto stages = GameSystems::Get<Scripts::IStageManager>();
    return stages != nullptr ? dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage()) : nullptr;
}

bool PlayClient::WalkSettled() const
{
    const Scripts::DungeonStage* stage = Walk();
    // Each part can be busy while the others rest: the party moving, steps still waiting, a room
    // being carried out, or a recorded event being played. ExpeditionScreen on top rules out a
    // question or a popup over the walk.
    return stage != nullptr && !stage->isMoving() && stage->pendingSteps().empty() && !stage->executingRoom() &&
           !const_cast<Scripts::DungeonStage*>(stage)->Playback().IsBusy() && ScreenOnTop("ExpeditionScreen");
}

std::int32_t PlayClient::ExitTile() const
{
    auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto walk = data != nullptr ? data->currentDungeonSession.Value() : nullptr;
    if (walk == nullptr)
    {
        return -1;
    }
    const Core::IDungeon& map = walk->dungeonInstance();
    std::vector<std::int32_t> exits;
    map.GetTiles(map.exitTileMask(), exits);
    // A map with several exits gives the first one it lists; -1 means no walk or no exit.
    return exits.empty() ? -1 : exits.front();
}

bool PlayClient::TapTowards(std::int32_t tile)
{
    Scripts::DungeonStage* stage = Walk();
    auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto walk = data != nullptr ? data->currentDungeonSession.Value() : nullptr;
    if (stage == nullptr || walk == nullptr)
    {
        ADD_FAILURE() << "no walk to step in: " << DescribeState();
        return false;
    }
    // The route is worked out over the whole map, seen or not, so it gives the direction even when
    // the goal is still out of sight.
    const std::vector<std::int32_t> route = Route(walk->dungeonInstance(), stage->currentTile(), tile);
    if (route.empty())
    {
        ADD_FAILURE() << "no way from " << stage->currentTile() << " to " << tile;
        return false;
    }
    // The farthest tile in sight that the walk's own path search reaches from here: being greedy, it can miss a
    // tile that the way above reaches (the party left standing off the way by other taps), and then the tap
    // moves nothing. The next tile of the way is always reached.
    std::int32_t target = route.front();
    std::vector<std::int32_t> path;
    // The route is tried from its far end. With the party on 7 and the route {8, 9, 14}, where 14
    // is not visible yet and 9 is and can be reached, the tap goes to 9. If none passes, the next
    // tile, 8, is kept.
    for (auto step = route.rbegin(); step != route.rend(); ++step)
    {
        std::int32_t end = *step;
        if (stage->IsTileState(end, Scripts::Bits(Scripts::TileState::Visible)) &&
            Scripts::DungeonPathSearch(walk->dungeonInstance(), stage->tileStates())
                .FindPath(stage->currentTile(), end, path))
        {
            target = *step;
            break;
        }
    }
    if (!stage->MoveTo(target))
    {
        ADD_FAILURE() << "the walk refused a step to " << target;
        return false;
    }
    return true;
}

bool PlayClient::StepTowards(std::int32_t tile, const std::function<void(Scripts::UIScreen&)>& onFightRewards)
{
    // One tap rarely covers the whole way, so callers repeat this until they arrive. A refused tap
    // returns at once, without waiting for the walk to settle.
    return TapTowards(tile) && SettleWalk(onFightRewards, tile);
}

bool PlayClient::SettleWalk(const std::function<void(Scripts::UIScreen&)>& onFightRewards, std::int32_t target)
{
    // The walk ends on the exit's popup or results, or after a lost fight on its fail screen.
    // A fight's picture is taken once, as its end banner has grown whole.
    bool fightShot = false;
    // The condition also plays: it leaves the fight's rewards and closes celebrations, since the
    // walk would otherwise stand still beneath them. It ends on a settled walk and on any screen
    // that needs a decision from the caller.
    const bool settled = RunUntil(
        [&]
        {
            // The banner grows into view, so its vertical scale reaching 1 marks it as fully
            // shown. The flag keeps later rounds from taking the picture again.
            if (const Engine::SceneObject* end = Find("CombatHUDScreen/Banners/End");
                !fightShot && end != nullptr && end->ActiveInHierarchy() && end->GetTransform().LocalScale().y >= 1.0F)
            {
                Shot("fight");
                fightShot = true;
            }
            if (ScreenOnTop("CombatRewardsScreen"))
            {
                // The callback gets the screen while it is still open; the tap that follows closes
                // it, so the callback must not keep the reference.
                if (Scripts::UIScreen* rewards = Layer({})->GetTop(); rewards != nullptr && onFightRewards)
                {
                    onFightRewards(*rewards);
                }
                Tap("CombatRewardsScreen/Window/Continue");
            }
            CloseCelebrationOnTop();
            return WalkSettled() || ChoiceOnTop() || ScreenOnTop("DungeonExitPopup") ||
                   ScreenOnTop("DungeonRewardScreen") || ScreenOnTop("DungeonFailScreen");
        },
        FIGHT_FRAME_LIMIT);
    EXPECT_TRUE(settled) << "the walk never settled on the way to " << target << ": " << DescribeState();
    return settled;
}

bool PlayClient::ChoiceOnTop() const
{
    // Three different screens can put a question to the player; AnswerChoice relies on them having
    // the same layout below their names.
    return ScreenOnTop("ChoiceScreen") || ScreenOnTop(Scripts::ChoiceScreen::STATUS_SCREEN_NAME) ||
           ScreenOnTop("AbilityChoiceScreen");
}

bool PlayClient::AnswerChoice(std::size_t option)
{
    Scripts::UIScreen* question = ChoiceOnTop() ? Layer({})->GetTop() : nullptr;
    if (question == nullptr)
    {
        ADD_FAILURE() << "no question to answer: " << DescribeState();
        return false;
    }
    // The screen's own name starts the paths below, so one piece of code serves each kind of
    // question.
    const std::string name = question->Object().Name();
    const std::vector<Engine::SceneObject*> options = FindAll(name + "/Window/Choices/Choice");
    // Options count from 0, while the message counts from 1: asking for option 2 of two is refused
    // as "not 3".
    if (options.size() <= option)
    {
        ADD_FAILURE() << name << " offers " << options.size() << " options, not " << option + 1;
        return false;
    }
    // Pressing an option only selects it, and Accept confirms. The -1 passed on is used only in
    // the message, as an answer has no tile it walks to.
    return Press(*options[option]) && Tap(name + "/Window/Accept") && SettleWalk({}, -1);
}

// Returns the number of taps it took, with 0 when the party already stands on the exit and -1 when
// it could not get there.
int PlayClient::WalkToExit()
{
    const std::int32_t exit = ExitTile();
    if (exit < 0)
    {
        ADD_FAILURE() << "the walk has no exit: " << DescribeState();
        return -1;
    }
    int taps = 0;
    for (; Walk() != nullptr && Walk()->currentTile() != exit; ++taps)
    {
        // Questions met on the way are answered with their first option. The limit of 200 taps
        // ends a walk that moves but gets no nearer.
        if (taps == 200 || !StepTowards(exit) || (ChoiceOnTop() && !AnswerChoice(0)))
        {
            ADD_FAILURE() << "the exit " << exit << " was not reached after " << taps << " taps: " << DescribeState();
            return -1;
        }
    }
    return taps;
}

std::int32_t PlayClient::RoomTile(std::string_view roomName) const
{
    auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto walk = data != nullptr ? data->currentDungeonSession.Value() : nullptr;
    if (walk == nullptr)
    {
        return -1;
    }
    const Core::IDungeon& map = walk->dungeonInstance();
    // Tiles are searched in index order, so of several rooms with this definition the one with the
    // lowest index is returned. Tiles without a room give null and are passed over.
    for (std::int32_t tile = 0; tile < static_cast<std::int32_t>(map.map().size()); ++tile)
    {
        const Core::Data::SavedRoomInstance* room = map.TryGetDungeonRoom(tile);
        if (room != nullptr && room->definitionName == roomName)
        {
            return tile;
        }
    }
    return -1;
}

bool PlayClient::LeaveThroughExit()
{
    // A dungeon that may be left early asks first; one that may not goes straight to its results.
    bool left = RunUntil([this] { return ScreenOnTop("DungeonExitPopup") || ScreenOnTop("DungeonRewardScreen"); });
    if (left && ScreenOnTop("DungeonExitPopup"))
    {
        // Leaving from the popup leads to the same results screen that other dungeons show at
        // once, so both ways join below.
        left = Tap("DungeonExitPopup/Window/Leave");
    }
    left = left && RunUntilScreen("DungeonRewardScreen") && Tap("DungeonRewardScreen/Window/Home") &&
           RunUntil([this] { return InVillage(); });
    EXPECT_TRUE(left) << "the walk was not left for the village: " << DescribeState();
    return left;
}

bool PlayClient::Withdraw(Withdrawal how)
{
    constexpr const char* SCREEN = "ExpeditionWithdrawScreen";
    // The back key is pressed only on a settled walk, so that it opens the withdrawal screen and
    // is not swallowed by a moving party or an open popup.
    if (!RunUntil([this] { return InWalk() && WalkSettled(); }))
    {
        ADD_FAILURE() << "no settled walk to withdraw from: " << DescribeState();
        return false;
    }
    PressBack();
    const bool left = RunUntilScreen(SCREEN) &&
                      Tap(how == Withdrawal::PayToll ? "ExpeditionWithdrawScreen/Window/Paid"
                                                     : "ExpeditionWithdrawScreen/Window/Free") &&
                      RunUntil([this] { return InVillage(); });
    EXPECT_TRUE(left) << "the withdrawal did not bring the player home: " << DescribeState();
    return left;
}

namespace
{
/// The caption's text id of an alert's button, or empty.
std::string AlertButtonText(const Engine::SceneObject& button)
{
    // The caption is held by a model context on the button or above it. Any missing link, or a
    // value that is no text, gives an empty string, which matches no button id.
    const auto* context = button.GetComponentInParent<EngineLib::ModelContext>();
    const std::optional<Core::Value> text =
        context != nullptr ? (*context)[Scripts::AlertScreen::BUTTON_TEXT_KEY] : std::nullopt;
    const std::string* shown = text.has_value() ? text->GetText() : nullptr;
    return shown != nullptr ? *shown : std::string();
}
} // namespace

bool PlayClient::StoredWalkQuestionOnTop() const
{
    // This also makes sure that the overlay layer has a screen on top, so GetTop below can be used
    // without a check.
    if (!ScreenOnTop("AlertScreen", Scripts::ScreenManager::OVERLAY_LAYER_NAME))
    {
        return false;
    }
    const Scripts::UIScreen* alert = Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME)->GetTop();
    const EngineLib::ModelContext* model = alert->modelContext();
    const std::optional<Core::Value> title =
        model != nullptr ? (*model)[Scripts::AlertScreen::TITLE_KEY] : std::nullopt;
    const std::string* shown = title.has_value() ? title->GetText() : nullptr;
    // The title in the model is already the shown text, so it is compared with the looked-up text,
    // unlike the buttons, which are compared by id.
    return shown != nullptr && *shown == Core::Data::GameText::Get("DungeonInProgressTitle");
}

bool PlayClient::AnswerStoredWalk(StoredWalkAnswer answer)
{
    // Called from a boot's condition the question is already there, so this wait passes without
    // running a frame.
    if (!RunUntil([this] { return StoredWalkQuestionOnTop(); }))
    {
        ADD_FAILURE() << "no question about the stored walk: " << DescribeState();
        return false;
    }
    return TapAlertButton(answer == StoredWalkAnswer::Continue ? "CONTINUE" : "CANCEL");
}

bool PlayClient::TapAlertButton(std::string_view textId)
{
    // The buttons are compared by their text ids, so the same call works in any language. Alerts
    // on any layer are searched, as the path names no layer.
    for (Engine::SceneObject* button : FindAll("AlertScreen/Window/Buttons/Button"))
    {
        if (AlertButtonText(*button) == textId)
        {
            return Press(*button);
        }
    }
    ADD_FAILURE() << "no alert has a button " << textId << ": " << DescribeState();
    return false;
}

bool PlayClient::BuyScroll(std::size_t good)
{
    constexpr const char* MARKET = "VillageStoresScreen";
    if (!Tap("VillageScreen/Bar/Stores") || !RunUntilScreen(MARKET))
    {
        return false;
    }
    // The market fills its list anew each time it opens, and lays the goods out at the end of that frame: until
    // then every good stands in one place. They take a tap once laid out and the market stands still.
    std::vector<Engine::SceneObject*> goods;
    RunUntil(
        [&]
        {
            goods = FindAll("VillageStoresScreen/Page/Store/Static/Good");
            std::set<std::pair<float, float>> places;
            for (const Engine::SceneObject* entry : goods)
            {
                // Positions are gathered in a set, so goods lying on one spot count once: four
                // goods not yet laid out give one place, not four. Goods that no camera shows
                // share the place (-1, -1).
                const std::optional<glm::vec2> place = ScreenPointOf(*entry);
                places.emplace(place.has_value() ? place->x : -1.0F, place.has_value() ? place->y : -1.0F);
            }
            return goods.size() > good && places.size() == goods.size() &&
                   ScreensTakeTaps(GameSystems::Get<Scripts::IScreenManager>().get());
        });
    EXPECT_GT(goods.size(), good) << "the market lists the portal keeper's scrolls";
    // No frame runs between the last check and the press, so the pointer gathered there still
    // stands. The purchase then has to lead back to the market and, once that is closed, to the
    // village.
    return goods.size() > good && Press(*goods[good]) && RunUntilScreen("PurchaseConfirmationPopUp") &&
           Tap("PurchaseConfirmationPopUp/Window/Confirm") && RunUntilScreen(MARKET) &&
           Tap("VillageStoresScreen/Close") && RunUntil([this] { return InVillage(); });
}

bool PlayClient::UseScroll(std::string_view shownName)
{
    if (!Tap("VillageScreen/Bar/Portal") || !RunUntilScreen("PortalScreen"))
    {
        return false;
    }
    // The list is filled once the screen's scrolls have been read, and laid out at the end of that frame: until
    // then a new entry stands where the first one does.
    const auto laidOut = [this]
    {
        // The same test as in the market, made on the entries' local positions: the list is ready
        // once it has entries and no two share a place.
        std::set<std::pair<float, float>> places;
        const std::vector<Engine::SceneObject*> entries = FindAll("PortalScreen/Window/Scrolls/List/Scroll");
        for (const Engine::SceneObject* entry : entries)
        {
            const glm::vec3 place = entry->GetTransform().LocalPosition();
            places.emplace(place.x, place.y);
        }
        return !entries.empty() && places.size() == entries.size();
    };
    RunUntil(laidOut);
    Engine::SceneObject* chosen = nullptr;
    for (Engine::SceneObject* scroll : FindAll("PortalScreen/Window/Scrolls/List/Scroll"))
    {
        const Engine::SceneObject* caption = scroll->FindChild("Name");
        const auto* label = caption != nullptr ? caption->GetComponent<Engine::UILabel>() : nullptr;
        // The label is compared as shown, so the caller passes the name in the current language.
        // If several scrolls share it, the last one is taken.
        if (label != nullptr && label->Text() == shownName)
        {
            chosen = scroll;
        }
    }
    Engine::SceneObject* slot = Find("PortalScreen/Window/Slot");
    EXPECT_NE(chosen, nullptr) << "the portal lists " << shownName;
    if (chosen == nullptr || slot == nullptr || !DragObject(*chosen, *slot) || !Tap("PortalScreen/Window/Use"))
    {
        return false;
    }
    // A party with room for more monsters is asked to confirm first.
    constexpr const char* CONFIRMATION = "ExpeditionConfirmationPopup";
    // Either the walk begins at once or the question comes up. If neither happens in time, control
    // still reaches BootToWalk, which waits again and reports the failure.
    if (RunUntil([this] { return InWalk() || ScreenOnTop(CONFIRMATION); }) && ScreenOnTop(CONFIRMATION) &&
        !Tap("ExpeditionConfirmationPopup/Window/Launch"))
    {
        return false;
    }
    return BootToWalk();
}

Engine::SceneObject* PlayClient::Find(std::string_view path) const
{
    // Later matches replace earlier ones, so the last active match in scene order is returned:
    // with several objects on one path, such as a row of tabs, that is the last of them. Null
    // means that none is active.
    Engine::SceneObject* found = nullptr;
    ForEachObject(m_client->App().Scenes(),
                  [&](Engine::SceneObject& object)
                  {
                      if (object.ActiveInHierarchy() && EndsWithPath(object, path))
                      {
                          found = &object;
                      }
                  });
    return found;
}

std::vector<Engine::SceneObject*> PlayClient::FindAll(std::string_view path) const
{
    // The matches come in scene order, so siblings keep their order and an index picks the same
    // entry that a player would count to.
    std::vector<Engine::SceneObject*> found;
    ForEachObject(m_client->App().Scenes(),
                  [&](Engine::SceneObject& object)
                  {
                      if (object.ActiveInHierarchy() && EndsWithPath(object, path))
                      {
                          found.push_back(&object);
                      }
                  });
    return found;
}

std::vector<Engine::SceneObject*> PlayClient::TappableButtons() const
{
    std::vector<Engine::SceneObject*> buttons;
    ForEachObject(m_client->App().Scenes(),
                  [&](Engine::SceneObject& object)
                  {
                      const auto* button = object.GetComponent<Engine::UIButton>();
                      // A button counts when it is enabled, active and drawn by some camera.
                      // Whether another object covers it is not asked.
                      if (button != nullptr && button->IsEnabled() && object.ActiveInHierarchy() &&
                          ScreenPointOf(object).has_value())
                      {
                          buttons.push_back(&object);
                      }
                  });
    return buttons;
}

void PlayClient::PressBack()
{
    // The key is held for one frame so that the frame sees it go down. The release is only queued
    // here and takes effect in the next frame the caller runs.
    App().GetInput().InjectKey(Engine::Key::Escape, true);
    Frames(1);
    App().GetInput().InjectKey(Engine::Key::Escape, false);
}

std::optional<glm::vec2> PlayClient::ScreenPointOf(const Engine::SceneObject& target) const
{
    // A widget is tapped in its middle through the user interface camera that draws its layer; anything else (a
    // building of a stage) at its origin through the world camera that draws it.
    const auto* widget = target.GetComponent<Engine::UIWidget>();
    // Stays empty when no camera draws the target's layer; if several do, the last one in scene
    // order decides.
    std::optional<glm::vec2> point;
    ForEachObject(m_client->App().Scenes(),
                  [&](Engine::SceneObject& object)
                  {
                      if (!object.ActiveInHierarchy())
                      {
                          return;
                      }
                      // A user interface camera serves widgets only. For any other target it falls
                      // through, and the test below for a missing UICamera shuts it out there as
                      // well.
                      if (auto* ui = object.GetComponent<Engine::UICamera>(); ui != nullptr && widget != nullptr)
                      {
                          if (ui->GetCamera().SeesLayer(target.Layer()))
                          {
                              glm::vec3 corners[4];
                              widget->WorldCorners(corners);
                              // Corners 0 and 2 lie opposite each other, so half their sum is the
                              // middle: (0, 0) and (10, 4) give (5, 2). This holds wherever the
                              // widget's pivot is.
                              point = ui->WorldToScreen((corners[0] + corners[2]) * 0.5F);
                          }
                          return;
                      }
                      auto* camera = object.GetComponent<Engine::Camera>();
                      if (camera != nullptr && widget == nullptr &&
                          object.GetComponent<Engine::UICamera>() == nullptr && camera->SeesLayer(target.Layer()))
                      {
                          const glm::ivec2 screen = m_client->App().GetRenderer().Size();
                          point = glm::vec2(camera->WorldToScreen(target.GetTransform().WorldPosition(), screen));
                      }
                  });
    return point;
}

std::optional<glm::vec4> PlayClient::ScreenRectOf(const Engine::SceneObject& target) const
{
    const auto* widget = target.GetComponent<Engine::UIWidget>();
    if (widget == nullptr)
    {
        return std::nullopt;
    }
    // The first camera that sees the layer decides, and the others are skipped once there is a
    // value.
    std::optional<glm::vec4> rect;
    ForEachObject(m_client->App().Scenes(),
                  [&](Engine::SceneObject& object)
                  {
                      const auto* ui = object.GetComponent<Engine::UICamera>();
                      if (rect.has_value() || !object.ActiveInHierarchy() || ui == nullptr ||
                          !ui->GetCamera().SeesLayer(target.Layer()))
                      {
                          return;
                      }
                      glm::vec3 corners[4];
                      widget->WorldCorners(corners);
                      const glm::vec2 a = ui->WorldToScreen(corners[0]);
                      const glm::vec2 b = ui->WorldToScreen(corners[2]);
                      // The result holds the smallest x and y and then the largest, not a width
                      // and height. Sorting makes it independent of which way the screen's axes
                      // run: (30, 80) and (10, 20) give (10, 20, 30, 80).
                      rect = glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
                  });
    return rect;
}

bool PlayClient::Tap(std::string_view path, int limit)
{
    return Hold(path, 1, limit);
}

bool PlayClient::Hold(std::string_view path, int frames, int limit)
{
    // The target is looked up anew in each round, because a list that is rebuilt replaces its
    // objects.
    Engine::SceneObject* target = nullptr;
    const bool ready = RunUntil(
        [&]
        {
            auto screens = GameSystems::Get<Scripts::IScreenManager>();
            target = Find(path);
            const Engine::UIButton* button = target != nullptr ? target->GetComponent<Engine::UIButton>() : nullptr;
            // An object without a button is accepted as it is; one with a button has to be enabled
            // first.
            return target != nullptr && (button == nullptr || button->IsEnabled()) && ScreensTakeTaps(screens.get());
        },
        limit);
    if (!ready)
    {
        ADD_FAILURE() << "no tappable object " << path << ": " << DescribeState();
        return false;
    }
    return Press(*target, frames);
}

bool PlayClient::Press(const Engine::SceneObject& target, int frames)
{
    // A player's next tap comes a moment after the one that closed a screen, once the screens take taps again.
    // The frames of that wait may take the target away (a list rebuilt), so it is held by its handle.
    const Engine::Handle<Engine::SceneObject> held = const_cast<Engine::SceneObject&>(target).GetHandle();
    // Only the guard is waited for here, not the screens' transitions. Callers that hold a path go
    // through Hold, which waits for both.
    RunUntil(
        []
        {
            const Scripts::ScreenManager* manager = Scripts::ScreenManager::Instance().Get();
            return manager == nullptr || !manager->HoldsTapThroughGuard();
        });
    const Engine::SceneObject* alive = held.Get();
    // A target lost during the wait gives false without recording a failure, so the caller's
    // assertion has to report it.
    if (alive == nullptr || alive->IsDestroying())
    {
        return false;
    }
    // The point is taken after the wait, as the target may have moved meanwhile.
    const std::optional<glm::vec2> at = ScreenPointOf(*alive);
    if (!at.has_value())
    {
        ADD_FAILURE() << "no camera shows " << alive->Name();
        return false;
    }
    // Press and release go to the same point, with at least one frame between them when frames is
    // 1 or more, so that the input is seen as going down and then up.
    App().GetInput().InjectPointerDown(*at);
    Frames(frames);
    App().GetInput().InjectPointerUp(*at);
    Frames(1);
    return true;
}

bool PlayClient::DoubleTap(const Engine::SceneObject& target)
{
    // The point is measured once for both taps. Each tap is two frames down and three up, so the
    // second press follows five frames after the first. Unlike Press, this does not wait for the
    // screens to take taps.
    const std::optional<glm::vec2> at = ScreenPointOf(target);
    if (!at.has_value())
    {
        ADD_FAILURE() << "no camera shows " << target.Name();
        return false;
    }
    for (int tap = 0; tap < 2; ++tap)
    {
        App().GetInput().InjectPointerDown(*at);
        Frames(2);
        App().GetInput().InjectPointerUp(*at);
        Frames(3);
    }
    return true;
}

bool PlayClient::Drag(std::string_view from, std::string_view to, int limit)
{
    Engine::SceneObject* source = nullptr;
    Engine::SceneObject* target = nullptr;
    // Both ends must be present in the same round, since the pointers are used straight
    // afterwards.
    const bool ready = RunUntil(
        [&]
        {
            auto screens = GameSystems::Get<Scripts::IScreenManager>();
            source = Find(from);
            target = Find(to);
            return source != nullptr && target != nullptr && ScreensTakeTaps(screens.get());
        },
        limit);
    if (!ready)
    {
        ADD_FAILURE() << "no objects to drag from " << from << " to " << to << ": " << DescribeState();
        return false;
    }
    return DragObject(*source, *target);
}

bool PlayClient::DragObject(const Engine::SceneObject& source, const Engine::SceneObject& target,
                            const std::function<void()>& overTarget)
{
    // Both points are fixed before the drag starts, so a target that moves while the source is
    // being dragged is not followed.
    const std::optional<glm::vec2> start = ScreenPointOf(source);
    const std::optional<glm::vec2> end = ScreenPointOf(target);
    if (!start.has_value() || !end.has_value())
    {
        ADD_FAILURE() << "no camera shows " << source.Name() << " or " << target.Name();
        return false;
    }
    constexpr int STEPS = 6;
    App().GetInput().InjectPointerDown(*start);
    Frames(1);
    for (int step = 1; step <= STEPS; ++step)
    {
        // The pointer travels in equal parts instead of jumping, so the source sees real movement:
        // from x 30 to x 150 it passes 50, 70, 90, 110 and 130. The last step lands exactly on the
        // target.
        App().GetInput().InjectPointerMove(glm::mix(*start, *end, static_cast<float>(step) / STEPS));
        Frames(1);
    }
    // The callback runs with the pointer still down over the target, so a test can look at the
    // screen before the drop.
    if (overTarget)
    {
        overTarget();
    }
    App().GetInput().InjectPointerUp(*end);
    Frames(1);
    return true;
}

void PlayClient::Shot(std::string_view name) const
{
    // Without this environment variable no pictures are taken, so tests can call Shot freely at no
    // cost.
    const char* folder = std::getenv("QUARRIN_PLAY_SHOTS");
    if (folder == nullptr)
    {
        return;
    }
    // A client without a renderer among its services takes no picture, and the test goes on.
    if (const auto* renderer = m_client->App().Scenes().Services().Find<Engine::Renderer>())
    {
        renderer->SavePng((std::filesystem::path(folder) / (std::string(name) + ".png")).string());
    }
}

std::string PlayClient::LabelText(std::string_view path) const
{
    Engine::SceneObject* object = Find(path);
    const auto* label = object != nullptr ? object->GetComponent<Engine::UILabel>() : nullptr;
    // A missing object and an object without a label both read as empty, so this cannot be used to
    // tell them from a label that is blank.
    return label != nullptr ? label->Text() : std::string();
}

void PlayClient::ExpectFullSizeInEachLanguage(std::string_view path, std::string_view textId, const std::string& shot)
{
    // English comes last, so the client is left in it for the rest of the test.
    for (const char* language : {"FR", "EN"})
    {
        SCOPED_TRACE(language);
        const Core::Task<> switching = Core::Data::GameText::SetLanguage(language);
        // The finished switch does not mean that the label has been redrawn, so its text is waited
        // for separately.
        if (!RunUntil([&] { return switching.IsCompleted(); }) ||
            !RunUntil([&] { return LabelText(path) == Core::Data::GameText::Get(textId); }))
        {
            ADD_FAILURE() << path << " never showed " << textId << ": " << LabelText(path);
            continue;
        }
        Frames(3);
        auto* label = Find(path)->GetComponent<Engine::UILabel>();
        // A label that had to shrink its text to fit prints it smaller than its set font size, so
        // equal sizes show that the translation fits.
        EXPECT_FLOAT_EQ(label->PrintedFontSize(), static_cast<float>(label->FontSize())) << label->Text();
        Shot(shot + "-" + language);
    }
}

bool PlayClient::ScreenOnTop(std::string_view screenName, std::string_view layer) const
{
    Scripts::IScreenStack* stack = Layer(layer);
    Scripts::UIScreen* top = stack != nullptr ? stack->GetTop() : nullptr;
    // The name alone is not enough: a screen that is still sliding in, or already on its way out,
    // would not take input as a settled one does.
    return top != nullptr && top->Object().Name() == screenName && top->isPushed() &&
           !top->transitioner().isTransitioning();
}

bool PlayClient::RunUntilScreen(std::string_view screenName, std::string_view layer, int limit)
{
    // Records a failure as well as returning false, so a caller that ignores the result still
    // fails its test, with the client's state in the message.
    const bool shown = RunUntil([&] { return ScreenOnTop(screenName, layer); }, limit);
    EXPECT_TRUE(shown) << screenName << " never came on top: " << DescribeState();
    return shown;
}

std::optional<std::vector<std::string>> PlayClient::CloseRewardScreen()
{
    const auto named = [&]
    {
        const std::vector<Engine::SceneObject*> names = FindAll("RewardScreen/Window/Rewards/Reward/Name");
        // all_of holds for an empty list, so the list is first required to have entries; otherwise
        // the screen would count as named before its rewards appear.
        return !names.empty() && std::all_of(names.begin(), names.end(),
                                             [&](const Engine::SceneObject* name)
                                             {
                                                 const auto* label = name->GetComponent<Engine::UILabel>();
                                                 return label != nullptr && !label->Text().empty();
                                             });
    };
    if (!RunUntil([&] { return ScreenOnTop("RewardScreen") && named(); }))
    {
        ADD_FAILURE() << "no reward screen named what came: " << DescribeState();
        return std::nullopt;
    }
    // The goods pop up one after another; the picture is taken once they stand.
    Frames(40);
    Shot("reward-screen");
    std::vector<std::string> shown;
    // The names are read before the screen is closed, as its objects are no longer there to be
    // found afterwards.
    for (const Engine::SceneObject* name : FindAll("RewardScreen/Window/Rewards/Reward/Name"))
    {
        shown.push_back(name->GetComponent<Engine::UILabel>()->Text());
    }
    // Waiting until no active RewardScreen is left also covers the time in which it moves out.
    if (!Tap("RewardScreen/Window/Okay") || !RunUntil([&] { return Find("RewardScreen") == nullptr; }))
    {
        ADD_FAILURE() << "the reward screen did not close: " << DescribeState();
        return std::nullopt;
    }
    return shown;
}

bool PlayClient::CloseCelebrationOnTop()
{
    // Looks at the present moment only and does not wait for a popup, which lets the waiting
    // conditions call it in each round.
    if (ScreenOnTop("AchievementCompletePopup"))
    {
        return Tap("AchievementCompletePopup/Window/Close");
    }
    if (ScreenOnTop("ObjectiveCompletePopup"))
    {
        return Tap("ObjectiveCompletePopup/Window/Close");
    }
    return false;
}

int PlayClient::CloseCelebrations()
{
    int closed = 0;
    // Both kinds of popup can follow one another in any order, so the loop waits for either and
    // asks again which one came.
    const auto celebrating = [&]
    { return ScreenOnTop("AchievementCompletePopup") || ScreenOnTop("ObjectiveCompletePopup"); };
    // A celebration waits for its display conversions on the pool, which a busy machine may take many frames over.
    while (RunUntil(celebrating, 600))
    {
        // The loop ends when 600 frames pass without a popup, so each call that closes everything
        // runs at least those frames. Two popups are closed in two rounds; the third wait runs out
        // and 2 is returned.
        const bool achievement = ScreenOnTop("AchievementCompletePopup");
        if (!Tap(achievement ? "AchievementCompletePopup/Window/Close" : "ObjectiveCompletePopup/Window/Close"))
        {
            break;
        }
        ++closed;
    }
    return closed;
}

std::int64_t PlayClient::Amount(std::string_view type, std::string_view subType) const
{
    auto inventory = GameSystems::Get<Core::IInventoryManager>();
    // Type and subtype are given by name and turned into ids here. Without an inventory the amount
    // is 0, the same as holding none.
    return inventory != nullptr ? inventory->GetCurrent(Core::GetID(type), Core::GetID(subType)).amount : 0;
}

std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> PlayClient::Holdings() const
{
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    if (auto inventory = GameSystems::Get<Core::IInventoryManager>())
    {
        for (const Core::Data::Obtainable& held : inventory->GetAllObtainables())
        {
            // A look-up may leave an empty count behind; nothing is held there.
            if (held.amount != 0)
            {
                holdings.emplace_back(held.type, held.subType, held.amount);
            }
        }
    }
    // Sorted by type, subtype and amount, two lists taken at different times can be compared
    // directly.
    std::sort(holdings.begin(), holdings.end());
    return holdings;
}

std::vector<std::pair<std::string, std::string>> PlayClient::CurrencyChips() const
{
    std::vector<std::pair<std::string, std::string>> chips;
    Scripts::UICommonHUD* bar = Scripts::UICommonHUD::Instance().Get();
    Engine::SceneObject* currencies = bar != nullptr ? bar->Object().FindChild("Currencies") : nullptr;
    // A missing bar or row ends the loop before its first round, and the result is an empty list.
    for (std::size_t i = 0; currencies != nullptr && i < currencies->ChildCount(); ++i)
    {
        Engine::SceneObject& chip = currencies->Child(i);
        auto* context = chip.GetComponent<EngineLib::ModelContext>();
        Engine::SceneObject* amount = chip.FindChild("Amount");
        auto* label = amount != nullptr ? amount->GetComponent<Engine::UILabel>() : nullptr;
        // The collection keeps clones for later, hidden, and its template stays hidden too; over a full screen the
        // whole row is hidden.
        if (!chip.ActiveInHierarchy() || context == nullptr || label == nullptr)
        {
            continue;
        }
        const std::optional<Core::Value> name = (*context)["DataName"];
        const std::string* text = name.has_value() ? name->GetText() : nullptr;
        // A chip whose model has no name is still listed, with an empty name, so the number of
        // chips matches what the player sees.
        chips.emplace_back(text != nullptr ? *text : std::string(), label->Text());
    }
    return chips;
}

bool PlayClient::SoftRestart()
{
    auto connection = GameSystems::Get<Core::IConnectionManager>();
    if (connection == nullptr)
    {
        ADD_FAILURE() << "no connection to ask for a restart";
        return false;
    }
    // The count is read before the restart is asked for. The check after the call expects exactly
    // one more, with no frame run in between, so the restart has to be counted within the call.
    const int restarts = Scripts::BootLoader::restartCount();
    connection->ResetGame(Core::ResetSettings::WipeClientData | Core::ResetSettings::KeepPlayerID);
    EXPECT_EQ(Scripts::BootLoader::restartCount(), restarts + 1);
    // The restart first covers the village, so wait for the loader to go through its reload.
    const bool reloading = RunUntil([] { return Scripts::GameLoader::State() != Scripts::LoadingState::Loaded; });
    // Only after the loader has left its loaded state does reaching the village mean the new one;
    // the old village would satisfy BootToVillage at once.
    return reloading && BootToVillage();
}

int PlayClient::SocketsOpened() const
{
    // Only the change since just before this client started is given, so internet sockets that the
    // test process held already are not counted.
    return CountSockets() - m_baselineSockets;
}

std::string PlayClient::DescribeState() const
{
    std::string state;
    if (auto screens = GameSystems::Get<Scripts::IScreenManager>())
    {
        for (Scripts::IScreenStack* layer : screens->GetLayers())
        {
            std::vector<Scripts::UIScreen*> stacked;
            layer->GetScreens(stacked, nullptr);
            // Each layer is written as its name and its screens in brackets, and an empty layer as
            // the name alone, so a failure message shows what stood where.
            state += "[" + std::string(layer->layerName()) + ":";
            for (Scripts::UIScreen* screen : stacked)
            {
                state += " " + screen->Object().Name();
            }
            state += "] ";
        }
    }
    if (auto stages = GameSystems::Get<Scripts::IStageManager>(); stages != nullptr && stages->GetCurrentStage())
    {
        state += "stage " + stages->GetCurrentStage()->debugSceneName() + ", ";
    }
    state += "loading state " + std::to_string(static_cast<int>(Scripts::GameLoader::State()));
    Scripts::GameLoader* loader = Scripts::GameLoader::Instance();
    // The loader and its job list may both be missing. When present, the finished and total counts
    // are followed by the names of the unfinished jobs: 5 of 7 done reads "jobs 5/7" and then two
    // names, which tells where a boot is stuck.
    if (const auto* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr)
    {
        state += ", jobs " + std::to_string(jobs->JobsFinishedCount()) + "/" + std::to_string(jobs->JobCount());
        for (const auto& job : jobs->GetJobData())
        {
            if (!jobs->IsJobFinished(job->Name()))
            {
                state += " " + job->Name();
            }
        }
    }
    return state;
}

} // namespace Testing
