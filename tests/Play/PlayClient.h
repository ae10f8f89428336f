#pragma once
/// The real client, booted from the built pack into a data folder of the
/// test's, drawn in memory and driven a frame at a time on a fake clock.
///
/// Steps read as a player's: tap a widget by its name, run until something
/// shows, read what the inventory holds. A tap goes through the same input as
/// a mouse: a press and a release over the middle of the widget, so whatever
/// covers it takes the tap instead. Every error logged fails the test (the
/// test support's log watch), and the client opens no socket while offline.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Scripts/Boot/ClientProgram.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"

namespace Engine
{
class SceneObject;
}

namespace Core::Systems
{
class GameSystems;
}

namespace Scripts
{
class DungeonStage;
class UIScreen;
} // namespace Scripts

namespace Testing
{

class PlayClient
{
public:
    /// The length of one frame; the fake clock moves by as much with every frame.
    static constexpr int FRAME_MILLISECONDS = 16;
    static constexpr int DEFAULT_FRAME_LIMIT = 2000;
    /// How long a step may take to settle: a fight on the way between evenly matched sides may play for most of a
    /// minute before one side falls.
    static constexpr int FIGHT_FRAME_LIMIT = 6000;
    /// How many frames a closing client gives the workers' jobs and the main thread's queue to end, and how long
    /// it waits in each for a worker to hand something over.
    static constexpr int DRAIN_FRAME_LIMIT = 200;
    static constexpr int DRAIN_WAIT_MILLISECONDS = 10;

    /// Whether the client guides a new player through the tutorials. Off by default: the other tests drive the
    /// game themselves, and a tutorial would hold their taps back.
    enum class Tutorials : std::uint8_t
    {
        Off,
        On,
    };

    /// An offline client: its settings name no server.
    explicit PlayClient(const std::filesystem::path& dataFolder, Tutorials tutorials = Tutorials::Off);
    /// An offline client opened on the test scene of that name, in place of the first scene.
    PlayClient(const std::filesystem::path& dataFolder, std::string_view testScene);
    /// A client of the server at `serverAddress` (the production entry of its settings) and its status file.
    PlayClient(const std::filesystem::path& dataFolder, const std::string& serverAddress,
               const std::string& statusFileAddress);
    /// Quits as the window's close does: the systems stop, and no wait of this client outlives it.
    ~PlayClient();
    PlayClient(const PlayClient&) = delete;
    PlayClient& operator=(const PlayClient&) = delete;

    Engine::Application& App() { return m_client->App(); }
    Scripts::Client& Client() { return *m_client; }
    FakeClock& Clock() { return m_clock; }
    /// The running client's systems; null before the loader made them.
    std::shared_ptr<Core::Systems::GameSystems> Systems() const;

    void Frames(int count);
    /// Runs frames until `done` holds, at most `limit`; whether it held.
    bool RunUntil(const std::function<bool()>& done, int limit = DEFAULT_FRAME_LIMIT);
    /// Moves the wall clock on (a player away for a while), then runs one frame.
    void Wait(std::int64_t seconds);

    /// The village is on screen and takes input: its stage is current and nothing covers it or moves.
    bool InVillage() const;
    /// A walk is on screen and takes input: the dungeon stage is current with its map set up, the expedition
    /// screen is on top and still, and the start's loading screens have gone.
    bool InWalk() const;
    /// Boots until the village takes input; false when it did not within the frame limit. A new player starts
    /// in the first-session walk, which cannot be left early: it is walked to its exit first, as a new player
    /// does, and the celebrations that follow it are closed. So is a stored walk, once its question is answered
    /// with "CONTINUE".
    bool BootToVillage(int limit = DEFAULT_FRAME_LIMIT);
    /// Boots until the first-session walk takes input, walks it to its exit and leaves it for the village, leaving
    /// what comes up there (celebrations, a tutorial) to the test; a player who has no first walk only boots
    /// into the village. False when the walk or the village never took input.
    bool WalkFirstWalk(int limit = DEFAULT_FRAME_LIMIT);
    /// Boots until a walk takes input: the first-session walk of a new player, or a walk being restored (a walk
    /// of a dungeon that may be left early is asked about first, and continued).
    bool BootToWalk();
    /// The dungeon stage while it is the current stage; null otherwise.
    Scripts::DungeonStage* Walk() const;
    /// The walk is idle on the expedition screen: no step, no room, nothing covering it.
    bool WalkSettled() const;
    /// The walk's exit tile; -1 when no walk is shown.
    std::int32_t ExitTile() const;
    /// One tap on the way to `tile`: the farthest tile of the way that the player can see (a room on the way
    /// stops the walk there). False, with the reason added to the test's failures, when the tile cannot be reached
    /// or the walk refused the tap.
    bool TapTowards(std::int32_t tile);
    /// The same tap, then frames until the walk is idle again, asks a question (a choice screen on top) or ends
    /// (the exit's popup or results, the fail screen), closing each fight's rewards. False, with the reason added
    /// to the test's failures, when the tile cannot be reached or the walk never settles. `onFightRewards` sees
    /// each fight's rewards screen first.
    bool StepTowards(std::int32_t tile, const std::function<void(Scripts::UIScreen&)>& onFightRewards = {});
    /// A room's question is on top: a status, a choice box's content or an ability to leave out.
    bool ChoiceOnTop() const;
    /// Picks the option at `option` of the question on top and accepts it, then runs until the walk settles as
    /// `StepTowards` does.
    bool AnswerChoice(std::size_t option);
    /// Taps on the way to the exit until the walk stands on it, answering each question with its first option;
    /// how many taps it took, or -1 on a failure.
    int WalkToExit();
    /// The first tile of the walk whose room is of that name (the dungeon's room list); -1 when there is none.
    std::int32_t RoomTile(std::string_view roomName) const;
    /// From the exit: the exit popup's leave button when it asks, the results' home button, until the village
    /// takes input.
    bool LeaveThroughExit();

    /// The two ways to leave a walk early from its withdrawal screen.
    enum class Withdrawal : std::uint8_t
    {
        /// Free, and the walk counts as lost.
        RunAway,
        /// The dungeon's toll is paid and what was found is kept.
        PayToll,
    };
    /// From a settled walk: the back key opens the withdrawal screen, whose button for `how` is tapped, until the
    /// village takes input.
    bool Withdraw(Withdrawal how);

    /// Taps the button of a shown alert whose caption is the text `textId` ("NO", "CONTINUE"); false, with the
    /// reason added to the test's failures, when no alert shows one.
    bool TapAlertButton(std::string_view textId);

    /// The answers to the question a start asks about a stored walk of a dungeon that may be left early.
    enum class StoredWalkAnswer : std::uint8_t
    {
        Continue,
        Cancel,
    };
    /// That question is on top of the overlay, pushed and still.
    bool StoredWalkQuestionOnTop() const;
    /// Waits for the question and taps the button of `answer`; false, with the reason added to the test's
    /// failures, when it never came or has no such button.
    bool AnswerStoredWalk(StoredWalkAnswer answer);

    /// From the village: buys the good at `good` of the market's portal stock through its confirmation and goes
    /// back to the village.
    bool BuyScroll(std::size_t good);
    /// From the village: drags the scroll of that shown name into the portal's slot and uses it (confirming a
    /// party with room for more), until its walk takes input.
    bool UseScroll(std::string_view shownName);

    /// The active object of that name, or of that path ("Screen/Panel/Button", each part a child's name) ending
    /// below any object; the last one in scene order when several match (the screen pushed last).
    Engine::SceneObject* Find(std::string_view path) const;
    /// Waits until the named widget is there, shown and its button (if any) enabled, then presses and releases
    /// over it; false, with the reason added to the test's failures, when it never was.
    bool Tap(std::string_view path, int limit = DEFAULT_FRAME_LIMIT);
    /// The same press, held for `frames` frames before it is let go (a hold button's hold).
    bool Hold(std::string_view path, int frames, int limit = DEFAULT_FRAME_LIMIT);
    /// Presses over an object found otherwise (one of several of the same name) for `frames` frames and lets go,
    /// once the screens take taps again after a tap that closed one; false when the object has gone by then.
    bool Press(const Engine::SceneObject& target, int frames = 1);
    /// Two quick taps on the spot where the object shows, a few frames apart as a finger's double tap comes, with
    /// no wait between them; false when no camera draws the object.
    bool DoubleTap(const Engine::SceneObject& target);
    /// Where the object shows on the picture; none when no camera draws it.
    std::optional<glm::vec2> ScreenPointOf(const Engine::SceneObject& target) const;
    /// The box a widget covers on the picture (left, top, right, bottom, in pixels); none when the object has no
    /// widget or no user interface camera draws it.
    std::optional<glm::vec4> ScreenRectOf(const Engine::SceneObject& target) const;
    /// The text of the label on the object that `Find` gives for the path; empty when there is none.
    std::string LabelText(std::string_view path) const;
    /// Switches to each language, waits for the label at `path` to show the text `textId`, adds a failure when it
    /// is shrunk below its own font size, and takes its picture as `shot` followed by the language; ends in English.
    void ExpectFullSizeInEachLanguage(std::string_view path, std::string_view textId, const std::string& shot);
    /// Every active object that `Find` would consider for the path, in scene order.
    std::vector<Engine::SceneObject*> FindAll(std::string_view path) const;
    /// The buttons a player could tap now: active, enabled, and drawn by a camera.
    std::vector<Engine::SceneObject*> TappableButtons() const;
    /// Presses the back key (the platform's back button) and runs a frame.
    void PressBack();
    /// Presses the widget at `from`, moves the pointer over a few frames to the widget at `to` and lets go there,
    /// through the real input, as a finger drags.
    bool Drag(std::string_view from, std::string_view to, int limit = DEFAULT_FRAME_LIMIT);
    /// Drags from one object to another found otherwise, whatever covers them. `overTarget` runs while the
    /// finger is still down over the target, where a player sees what the drop would do.
    bool DragObject(const Engine::SceneObject& source, const Engine::SceneObject& target,
                    const std::function<void()>& overTarget = {});
    /// The top screen of the layer ("default" when empty) is the screen of that name, pushed and still.
    bool ScreenOnTop(std::string_view screenName, std::string_view layer = {}) const;
    /// Runs until `ScreenOnTop` holds.
    bool RunUntilScreen(std::string_view screenName, std::string_view layer = {}, int limit = DEFAULT_FRAME_LIMIT);

    /// Waits for the reward screen that tells what a hire or a merge brought and closes it with its button; the
    /// names it showed, in its order, or none when it never came (the reason added to the test's failures).
    std::optional<std::vector<std::string>> CloseRewardScreen();

    /// Closes every celebration popup that comes up within a few seconds; how many there were.
    int CloseCelebrations();
    /// Closes the celebration popup on top, if one is; whether one was.
    bool CloseCelebrationOnTop();
    /// How many celebrations `BootToVillage` closed after walking a new player's first walk.
    int CelebrationsClosedByBoot() const { return m_bootCelebrations; }

    /// How much of a kind and definition the player holds ("Currency", "Coins").
    std::int64_t Amount(std::string_view type, std::string_view subType) const;
    /// What the title bar's currency chips show: each chip's currency (its display package's name) with the text
    /// of its amount, in the bar's order; none while they are hidden.
    std::vector<std::pair<std::string, std::string>> CurrencyChips() const;
    /// Everything the player holds, as (kind, definition, amount) in a fixed order.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> Holdings() const;

    /// Saves the picture as `name`.png in the folder that QUARRIN_PLAY_SHOTS names; nothing without it.
    void Shot(std::string_view name) const;

    /// Asks for a soft restart as the connection's alerts do, and runs until the village takes input again.
    bool SoftRestart();
    /// Sockets this process holds beyond those it held when the client was made.
    int SocketsOpened() const;
    /// The screens of every layer and the jobs still running, for a failure's message.
    std::string DescribeState() const;

private:
    void Start(const std::filesystem::path& dataFolder, const std::string& settingsJson,
               const std::string& testScene = {});
    /// Frames until the walk is idle, asks a question or ends, closing each fight's rewards.
    bool SettleWalk(const std::function<void(Scripts::UIScreen&)>& onFightRewards, std::int32_t target);
    /// Switches to the language asked for the pictures, if any.
    void UseShotsLanguage();

    FakeClock m_clock;
    int m_bootCelebrations = 0;
    int m_bootWalks = 0;
    int m_baselineSockets = 0;
    /// Outlives the client, whose stop and quit may still log.
    std::optional<ExpectLog> m_storeUnavailable;
    std::unique_ptr<Scripts::Client> m_client;
};

} // namespace Testing
