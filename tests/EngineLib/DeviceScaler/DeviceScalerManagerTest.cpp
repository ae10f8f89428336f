/*
 * Checks how a device row is chosen and what applying it changes, using a fake display and rows
 * built in memory. SetRows supplies the candidates, FetchDeviceStats or SystemStart comes before
 * the matching, and ApplySettings sends a row to the display and to registered listeners. The last
 * two tests also register the manager as a game system so that scene components can find it. The
 * load state and the static systems outlive a test, so those tests reset both at their end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/DeviceScaler/Components/DeviceScalerComponents.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"
#include "Support/TempFolder.h"

using namespace EngineLib;
using Core::Data::DeviceScalerDataDefinition;

namespace
{
// Stands in for the device: it returns the stats a test put in and records what the manager sets,
// so a test can read the outcome from the fields.
struct FakeDisplay : IDeviceDisplay
{
    DeviceStats stats;
    int width = 1080;
    int height = 2280;
    // Not a valid level index, so a recorded 0 can be told apart from no call at all.
    int quality = -1;
    int fps = 0;
    std::pair<int, int> resolution{0, 0};
    DeviceStats ReadDeviceStats() const override { return stats; }
    // The position in this list is the index passed to SetQualityLevel, so High is 2.
    std::vector<std::string> QualityLevelNames() const override { return {"Low", "Medium", "High"}; }
    void SetQualityLevel(int index) override { quality = index; }
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    void SetResolution(int w, int h, bool) override { resolution = {w, h}; }
    void SetTargetFrameRate(int framesPerSecond) override { fps = framesPerSecond; }
};

// The optional columns of a row as plain text, where an empty string means that Row leaves the
// column unset.
struct RowSpec
{
    std::string name;
    std::string deviceId;
    std::string platform;
    std::string lower;
    std::string higher;
    std::string height;
};

// Builds a row and returns it as a pointer to const. The object itself is not const, so tests that
// need further fields may cast the const away before they hand the row over.
DeviceRow Row(const RowSpec& spec)
{
    auto row = std::make_shared<DeviceScalerDataDefinition>();
    row->name = spec.name;
    if (!spec.deviceId.empty())
    {
        row->deviceId = spec.deviceId;
    }
    if (!spec.platform.empty())
    {
        row->platform = spec.platform;
    }
    if (!spec.lower.empty())
    {
        row->lower = spec.lower;
    }
    if (!spec.higher.empty())
    {
        row->higher = spec.higher;
    }
    // Assigned even when empty, unlike the optional columns above.
    row->screenResolutionHeight = spec.height;
    // The row's name doubles as its quality level name, so a row called Medium asks for the
    // display's level 1.
    row->qualitySettingsName = spec.name;
    row->targetFPS = 30;
    return row;
}
} // namespace

class DeviceScalerTest : public ::testing::Test
{
protected:
    DeviceScalerTest() { display->stats.deviceModel = "SM-G960F"; }

    // Shared with the manager, which is initialised from it and so has to be declared after it.
    // Tests keep using this pointer to see what the manager did.
    std::shared_ptr<FakeDisplay> display = std::make_shared<FakeDisplay>();
    DeviceScalerManager manager{display};
    Platform::MemoryPreferences preferences;
};

TEST_F(DeviceScalerTest, PrefixRowsMustAlsoMatchThePlatform)
{
    // Both ids are prefixes of SM-G960F, but only B also names the platform, so B wins.
    manager.SetRows({Row({"A", "SM-G", "", "", "", ""}), Row({"B", "SM-G96", "Android", "", "", ""})});
    manager.FetchDeviceStats();
    EXPECT_EQ(manager.GetBestMatchingSetting()->name.str(), "B");

    // The stats fetched above stay in use when the rows are replaced. A complete id match wins
    // although its platform is iOS and a later row matches by platform.
    manager.SetRows({Row({"Exact", "SM-G960F", "iOS", "", "", ""}), Row({"Late", "", "Android", "", "", ""})});
    EXPECT_EQ(manager.GetBestMatchingSetting()->name.str(), "Exact");

    // Between two rows that match by platform alone, the later one is taken.
    manager.SetRows({Row({"First", "", "Android", "", "", ""}), Row({"Second", "", "Android", "", "", ""})});
    EXPECT_EQ(manager.GetBestMatchingSetting()->name.str(), "Second");

    // Nothing matches an iOS row here, yet a row is still returned, along with a logged message.
    manager.SetRows({Row({"Only", "", "iOS", "", "", ""})});
    // The line carries the report it could not match.
    const Testing::TempFolder folder;
    Core::Debug::SetOutputTextFileLocation(folder.Path().string(), "log.txt");
    {
        Testing::ExpectLog expected("Could not find a matching device setting");
        EXPECT_EQ(manager.GetBestMatchingSetting()->name.str(), "Only");
    }
    Core::Debug::WriteLogHistoryToFile();
    // The output location belongs to the logger and not to this test, so it is cleared before the
    // test ends.
    Core::Debug::SetOutputTextFileLocation({}, {});
    std::ifstream file(folder.Path() / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"deviceModel\": \"SM-G960F\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"currentPlatform\": \"Android\""), std::string::npos) << text;
}

TEST_F(DeviceScalerTest, TheDebugSnapshotHoldsTheReportAndTheAppliedRow)
{
    manager.SetRows({Row({"Medium", "", "Android", "", "", ""})});
    // Fetching the stats applies nothing, so the snapshot has no current row until ApplySettings
    // is called.
    manager.FetchDeviceStats();
    EXPECT_TRUE(manager.ToDebugObject().at("CurrentSettings").IsNone()) << "no row applied yet";
    manager.ApplySettings(manager.GetBestMatchingSetting());
    const Core::ValueMap snapshot = manager.ToDebugObject();
    const auto* stats = snapshot.at("CurrentDeviceStats").GetMap();
    // GetMap gives null when the value is not a map, so this has to stop the test before the
    // pointer is used.
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ((*stats)->at("deviceModel"), Core::Value(std::string("SM-G960F")));
    const auto applied = snapshot.at("CurrentSettings").GetObject<Core::Data::DeviceScalerDataDefinition>();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->name.str(), "Medium");
}

TEST_F(DeviceScalerTest, LevelsRunFromLowestToHighestAndAStoredLevelIsApplied)
{
    // Both the preferences and the stored level must be in place before SystemStart, which reads
    // them.
    manager.m_preferences = &preferences;
    preferences.SetInt("GraphicsQualityKey", 2);
    // Order comes from the links and not from the list: Medium names Low below it and High above
    // it, giving Low, Medium, High. Medium is also the one row for the platform, so ending up on
    // High shows that the stored level 2 beats the match.
    manager.SetRows({Row({"Medium", "", "Android", "Low", "High", "720"}), Row({"Low", "", "", "", "", ""}),
                     Row({"High", "", "", "", "", ""})});
    std::vector<std::string> applied;
    manager.SystemStart();
    ASSERT_EQ(manager.SettingLevels().size(), 3U);
    EXPECT_EQ(manager.SettingLevels()[0]->name.str(), "Low");
    EXPECT_EQ(manager.CurrentSettings()->name.str(), "High");
    EXPECT_EQ(manager.CurrentLevel(), 2);
    EXPECT_EQ(display->quality, 2);

    // Registering calls back at once with the current row, which is why High is the first entry
    // although it was applied earlier.
    const int key =
        manager.RegisterForDeviceScalingChanges([&](const DeviceRow& row) { applied.push_back(row->name.str()); });
    manager.ApplySettings(manager.SettingLevels()[1]);
    EXPECT_EQ(applied, (std::vector<std::string>{"High", "Medium"}));
    // 1080 / 2280 x 720 = 341.05, truncated.
    EXPECT_EQ(display->resolution, std::make_pair(341, 720));
    // The key from registration ends the callbacks, so applying Low next leaves the list at two
    // entries.
    manager.UnregisterForDeviceScalingChanges(key);
    manager.ApplySettings(manager.SettingLevels()[0]);
    EXPECT_EQ(applied.size(), 2U);
}

TEST_F(DeviceScalerTest, ARingOfLevelsIsLoggedAndStaysFinite)
{
    // A and B name each other in both directions, so following the links down or up returns to a
    // row already seen. The message is expected twice.
    manager.SetRows({Row({"A", "", "Android", "B", "B", ""}), Row({"B", "", "", "A", "A", ""})});
    Testing::ExpectLog expected("form a ring", 2);
    manager.SystemStart();
    EXPECT_EQ(manager.SettingLevels().size(), 2U); // each row once: B, A
}

TEST_F(DeviceScalerTest, ScalerComponentsWaitForTheLoadThenFollowEveryAppliedRow)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    // The manager is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; a normal one would destroy it a second time.
    systems->RegisterSystem<IDeviceScalerManager>(
        std::shared_ptr<IDeviceScalerManager>(&manager, [](IDeviceScalerManager*) {}), false);
    auto small = Row({"Small", "", "Android", "", "", ""});
    std::const_pointer_cast<DeviceScalerDataDefinition>(small)->orthographicMod = 0.5F;
    std::const_pointer_cast<DeviceScalerDataDefinition>(small)->comicTemplateScaleMod = 0.8F;
    std::const_pointer_cast<DeviceScalerDataDefinition>(small)->enablePostProcess = true;
    auto plain = Row({"Plain", "", "Android", "", "", ""});
    manager.SetRows({small});
    manager.SystemStart();

    Engine::SceneManager scenes;
    Engine::SceneObject& cameraObject = scenes.ActiveScene().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // Set before the scaler is added, as this is the authored size that it remembers and scales: 6
    // x 0.5 = 3 once the small row reaches it.
    camera.orthographicSize = 6.0F;
    auto& scaler = cameraObject.AddComponent<CameraOrthographicDeviceScaler>();
    auto& postProcessing = cameraObject.AddComponent<Engine::PostProcessingLayer>();
    cameraObject.AddComponent<PostProcessingLayerDeviceScaler>();
    Engine::SceneObject& comic = scenes.ActiveScene().CreateObject("Comic");
    comic.AddComponent<ComicTemplateScaleDeviceScaler>();
    // Before the load completes nothing is applied; then the current row at once.
    EXPECT_EQ(camera.orthographicSize, 6.0F);
    PostLoad::MarkLoaded();
    EXPECT_EQ(camera.orthographicSize, 3.0F);
    EXPECT_EQ(comic.GetTransform().LocalScale(), glm::vec3(0.8F));
    EXPECT_TRUE(postProcessing.Enabled());
    EXPECT_EQ(camera.postProcessing.Get(), &postProcessing);
    // A row without factors puts back what was remembered; one that leaves post-processing out turns it off.
    manager.ApplySettings(plain);
    // Back to the authored 6, so factors are applied to the remembered size and do not build up on
    // one another.
    EXPECT_EQ(camera.orthographicSize, 6.0F);
    EXPECT_EQ(comic.GetTransform().LocalScale(), glm::vec3(1.0F));
    EXPECT_FALSE(postProcessing.Enabled());
    EXPECT_EQ(camera.postProcessing.Get(), nullptr);
    // Disabled, a scaler hears nothing; enabled again after the load, it registers at once.
    scaler.SetEnabled(false);
    manager.ApplySettings(small);
    EXPECT_EQ(camera.orthographicSize, 6.0F);
    // The row applied while the scaler was disabled is picked up now: 6 x 0.5 = 3 again, without
    // another ApplySettings.
    scaler.SetEnabled(true);
    EXPECT_EQ(camera.orthographicSize, 3.0F);

    // Left marked as loaded, the state would let scalers in a later test register before their own
    // load. The systems hold a pointer to this fixture's manager, so they are cleared while it
    // still exists.
    PostLoad::ResetLoadingState();
    Core::Systems::GameSystems::ClearStaticInstance();
}

TEST_F(DeviceScalerTest, TheUiRootTakesARowsDesignSizeAndAScreenReferenceFillsTheScreen)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    systems->RegisterSystem<IDeviceScalerManager>(
        std::shared_ptr<IDeviceScalerManager>(&manager, [](IDeviceScalerManager*) {}), false);
    auto tablet = Row({"Tablet", "", "Android", "", "", ""});
    std::const_pointer_cast<DeviceScalerDataDefinition>(tablet)->uiResolutionWidth = 768;
    std::const_pointer_cast<DeviceScalerDataDefinition>(tablet)->uiResolutionHeight = 1024;
    manager.SetRows({tablet});
    manager.SystemStart();
    // Marked before the components are added, so the UI root scaler takes the row's size as soon
    // as it is attached, with no frame in between.
    PostLoad::MarkLoaded();

    Engine::Application app(Testing::OffscreenSettings(200, 400));
    Engine::SceneObject& rootObject = app.Scenes().ActiveScene().CreateObject("UI Root");
    auto& root = rootObject.AddComponent<Engine::UIRoot>();
    rootObject.AddComponent<UIRootDeviceScaler>();
    EXPECT_EQ(root.manualWidth, 768);
    EXPECT_EQ(root.manualHeight, 1024);
    Engine::SceneObject& frame = rootObject.CreateChild("Frame");
    // The offset and the anchor below are there to be undone: the screen reference has to move the
    // frame to the origin and drop its anchors.
    frame.GetTransform().SetLocalPosition({30, 40, 0});
    auto& widget = frame.AddComponent<Engine::UIWidget>();
    widget.leftAnchor.enabled = true;
    frame.AddComponent<UIScreenSizeReference>();
    app.Frame(1.0F / 60);
    app.Frame(1.0F / 60);
    // The whole picture in design units, unanchored, on the parent's origin.
    const glm::vec2 units = root.ScreenSizeInUnits();
    EXPECT_NEAR(widget.Width(), units.x, 1.0F);
    EXPECT_NEAR(widget.Height(), units.y, 1.0F);
    EXPECT_FALSE(widget.HasAnchors());
    EXPECT_EQ(frame.GetTransform().LocalPosition(), glm::vec3(0.0F));
    // A row without a design size puts back the authored one.
    manager.ApplySettings(Row({"Phone", "", "Android", "", "", ""}));
    // The test never set 540; it is the width the root had before the scaler changed it to 768.
    EXPECT_EQ(root.manualWidth, 540);

    PostLoad::ResetLoadingState();
    Core::Systems::GameSystems::ClearStaticInstance();
}
