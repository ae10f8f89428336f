/*
 * Boots the offline client on test scenes, works their buttons with real taps and checks what each
 * probe left behind: stacked screens, lines in the crash report file, messages in the chat
 * database. The helpers read the running game's systems and the data folder directly, so most
 * checks do not depend on what is drawn. Waits are counted in frames of the fake clock. The second
 * test takes one client through its probes in turn, closing the screen and the scene it opened
 * before tapping the next control.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Platform/Chat/IChatDatabase.h"
#include "Play/PlayClient.h"
#include "Scenes/TestScenes/CloudProbes.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/QATestManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// The whole game loads behind a test scene, with its jobs on the pool.
constexpr int LOAD_FRAME_LIMIT = 200000;

// Gives no names both when nothing is stacked and when the screen manager does not exist yet. A
// wait for a certain count can therefore start from the first frame, while a wait for an empty
// stack means something only after loading. The lower screen comes first: Screen1 before Screen2.
std::vector<std::string> DefaultScreens()
{
    std::vector<std::string> names;
    std::shared_ptr<Scripts::IScreenManager> screens;
    if (!Core::Systems::GameSystems::TryGet(screens))
    {
        return names;
    }
    std::vector<Scripts::UIScreen*> stacked;
    for (const Scripts::UIScreen* screen : screens->GetLayer({})->GetScreens(stacked, nullptr))
    {
        names.push_back(screen->Object().Name());
    }
    return names;
}

// The limit counts frames, not real time: at 16 ms a frame, 200,000 frames are 3,200 seconds on
// the fake clock.
bool Loaded(PlayClient& client)
{
    return client.RunUntil([] { return Scripts::GameLoader::State() == Scripts::LoadingState::Loaded; },
                           LOAD_FRAME_LIMIT);
}

// A file that cannot be opened reads as an empty text, so a search in it finds nothing and the
// expectation fails with no exception.
std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The message numbers of the global channel, oldest first.
std::vector<std::string> GlobalMessages()
{
    std::vector<std::string> texts;
    const auto database = Core::Systems::GameSystems::Get<Platform::IChatDatabase>();
    for (const auto& [key, value] : database->ReadFirst("messages/global", -1).Get())
    {
        // An entry that is no map, or whose message is no text, still adds an empty string, so the
        // count stays true and a comparison shows where the odd entry sits.
        const auto* message = value.GetMap();
        const std::string* text = message != nullptr ? (*message)->at("message").GetText() : nullptr;
        texts.push_back(text != nullptr ? *text : std::string());
    }
    return texts;
}

} // namespace

// Each block has its own folder and client. Locals go in reverse order, so a client quits before
// its folder is removed and before the next one boots.
TEST(ServiceProbesPlayTest, TheScreenProbesStackTheirScreensOnceTheGameHasLoaded)
{
    {
        SCOPED_TRACE("the screen stack");
        Testing::TempFolder data;
        PlayClient client(data.Path(), "ScreenManagerTest");
        ASSERT_TRUE(client.RunUntilScreen("Screen2", {}, LOAD_FRAME_LIMIT)) << client.DescribeState();
        EXPECT_EQ(DefaultScreens(), (std::vector<std::string>{"Screen1", "Screen2"}));
        // A screen that is already stacked is not stacked a second time.
        ASSERT_TRUE(client.Tap("Controls/Push"));
        // No change is expected here, so there is no condition to wait for; a fixed run of frames
        // gives a second push time to show.
        client.Frames(10);
        EXPECT_EQ(DefaultScreens(), (std::vector<std::string>{"Screen1", "Screen2"}));
        ASSERT_TRUE(client.Tap("Controls/Pop"));
        ASSERT_TRUE(client.RunUntilScreen("Screen1"));
        EXPECT_EQ(DefaultScreens(), (std::vector<std::string>{"Screen1"}));
    }
    {
        SCOPED_TRACE("the codex");
        Testing::TempFolder data;
        PlayClient client(data.Path(), "CodexTest");
        ASSERT_TRUE(client.RunUntil([] { return DefaultScreens().size() == 2; }, LOAD_FRAME_LIMIT))
            << client.DescribeState();
        client.Frames(5);
        std::vector<std::string> screens = DefaultScreens();
        // Sorted because only which two screens are up matters, not which was stacked first.
        std::sort(screens.begin(), screens.end());
        EXPECT_EQ(screens, (std::vector<std::string>{"MonsterInfoScreen", "codexScreen"}));
    }
}

TEST(ServiceProbesPlayTest, TheServiceProbesReachTheCrashReportsAdvertsCloudChatAndQATests)
{
    Testing::TempFolder data;
    PlayClient client(data.Path(), "ServicesTest");
    ASSERT_TRUE(Loaded(client)) << client.DescribeState();
    client.Frames(5);

    // The QA manifest's one test, made under an object of its own once the game had loaded.
    const Engine::SceneObject* tests = client.Find(Scripts::QATestManager::TESTS_OBJECT_NAME);
    ASSERT_NE(tests, nullptr);
    // Must stop the test on failure, since the lines below take the first child.
    ASSERT_EQ(tests->ChildCount(), 1U);
    EXPECT_EQ(tests->Child(0).Name(), "LoadedGame");
    const auto* test = tests->Child(0).GetComponent<Scripts::QATest>();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->Status, Scripts::TestStatus::Unknown);

    // The loadout screen's buttons: a test failure goes to the crash reports; the video, which the stand-in never
    // has, is answered without a word.
    ASSERT_TRUE(client.Tap("Controls/Loadout"));
    ASSERT_TRUE(client.RunUntilScreen("PlayerLoadoutScreen"));
    {
        // Any error logged fails a test, so this one is announced before the tap, and the scope
        // stays open for the frames after it.
        const Testing::ExpectLog failure("Test Crashlytics Reporting");
        ASSERT_TRUE(client.Tap("PlayerLoadoutScreen/Crash"));
        client.Frames(2);
    }
    EXPECT_NE(FileText(data.Path() / "offline" / "crash_reports.jsonl").find("Test Crashlytics Reporting"),
              std::string::npos);
    ASSERT_TRUE(client.Tap("PlayerLoadoutScreen/Video"));
    // 120 frames are 1.92 seconds on the fake clock, time for an answer to arrive; an error logged
    // meanwhile would fail the test.
    client.Frames(120);
    ASSERT_TRUE(client.Tap("PlayerLoadoutScreen/Close"));
    ASSERT_TRUE(client.RunUntil([] { return DefaultScreens().empty(); }));

    // The cloud scene finds the backend; its line and its failure reach the crash reports, and it closes.
    ASSERT_TRUE(client.Tap("Controls/CloudScene"));
    // Looks the label up afresh on each call and gives an empty text until it exists, so one wait
    // covers both the scene's loading and its result.
    const auto status = [&]
    {
        const Engine::SceneObject* label = client.Find("FirebaseInit/UI Root/Page/Status");
        return label != nullptr ? label->GetComponent<Engine::UILabel>()->Text() : std::string();
    };
    ASSERT_TRUE(client.RunUntil([&] { return !status().empty(); }));
    EXPECT_EQ(status(), "Init Success");
    ASSERT_TRUE(client.Tap("FirebaseInit/UI Root/Page/Log"));
    {
        const Testing::ExpectLog failure(Scenes::FirebaseTestUtils::EXCEPTION_MESSAGE);
        ASSERT_TRUE(client.Tap("FirebaseInit/UI Root/Page/Fail"));
        client.Frames(2);
    }
    // Read again after the failure, so one text holds both the line logged before it and the
    // failure itself.
    const std::string reports = FileText(data.Path() / "offline" / "crash_reports.jsonl");
    EXPECT_NE(reports.find(Scenes::FirebaseTestUtils::EXCEPTION_MESSAGE), std::string::npos);
    EXPECT_NE(reports.find(Scenes::FirebaseTestUtils::LOG_LINE), std::string::npos);
    ASSERT_TRUE(client.Tap("FirebaseInit/UI Root/Page/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return client.App().Scenes().FindScene("FirebaseInit") == nullptr; }));

    // The chat posts a message a second, numbered from 0; the trim keeps the newest five of twelve.
    ASSERT_TRUE(client.Tap("Controls/StartChat"));
    // A second is 62.5 frames, so 70 for each message leaves slack: 840 frames are 13.44 seconds
    // for twelve messages.
    ASSERT_TRUE(client.RunUntil([] { return GlobalMessages().size() == 12; }, 12 * 70));
    EXPECT_EQ(GlobalMessages().front(), "ChatDebugUtil Message 0");
    ASSERT_TRUE(client.Tap("Controls/CleanChat"));
    client.Frames(1);
    // Twelve messages carry the numbers 0 to 11, so the newest five are 7 to 11. The trim has to
    // be checked within a second of the twelfth, before number 12 is posted.
    EXPECT_EQ(GlobalMessages(),
              (std::vector<std::string>{"ChatDebugUtil Message 7", "ChatDebugUtil Message 8", "ChatDebugUtil Message 9",
                                        "ChatDebugUtil Message 10", "ChatDebugUtil Message 11"}));
}
