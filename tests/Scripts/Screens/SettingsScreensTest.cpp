#include <gtest/gtest.h>

#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"
#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/PackTextSource.h"
#include "Scripts/Screens/Account/ServerSelectionModalScreen.h"
#include "Scripts/Screens/Settings/SettingScreenOptions.h"
#include "Scripts/Screens/Settings/SettingScreens.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Support/TestPaths.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"

namespace
{

/// Hears what the options page asks of the mixers.
struct Mixers final : EngineLib::IAudioManager, Core::Object
{
    struct Setting
    {
        std::string mixer;
        std::string key;
        float value;
    };

    void Play(std::string_view, Clip) override {}
    void Play(std::string_view, std::string_view) override {}
    void PlaySFX(std::string_view) override {}
    void PlaySFX(Clip) override {}
    Core::Task<> PlayAudioItem(std::string) override { return Core::Tasks::Completed(); }
    void PlayRandomPitch(std::string_view, float) override {}
    void PlayRandomPitch(Clip, float) override {}
    void PlayMusic(std::string_view) override {}
    void PlayMusic(Clip) override {}
    void TransitionBGM(Clip, float) override {}
    void Stop() override {}
    void StopMusic() override {}
    void HandleDungeonLoaded(std::shared_ptr<EngineLib::AestheticData>) override {}
    void HandleDungeonExited() override {}
    void HandleCombatStarted() override {}
    void HandleCombatEnded() override {}
    void UpdateAudioSetting(std::string_view mixer, std::string_view setting, float value) override
    {
        // The arguments are views that need not outlive the call, so the record keeps its own
        // strings.
        settings.push_back({std::string(mixer), std::string(setting), value});
    }
    Clip GetRandomClip(std::string_view) override { return nullptr; }

    // Settings in the order they were applied; tests read the last entry, which is valid only once
    // something has been recorded.
    std::vector<Setting> settings;
};

/// A device with as many setting levels as a test gives it.
struct Scaler final : EngineLib::IDeviceScalerManager, Core::Object
{
    EngineLib::DeviceRow CurrentSettings() const override { return current; }
    const EngineLib::DeviceStats& CurrentDeviceStats() const override { return stats; }
    const std::vector<EngineLib::DeviceRow>& SettingLevels() const override { return levels; }
    // The level is the position of the current row, found by comparing pointers and not contents.
    // With levels {low, high} and `high` applied it is 1; before anything is applied it is -1.
    int CurrentLevel() const override
    {
        const auto found = std::find(levels.begin(), levels.end(), current);
        return found == levels.end() ? -1 : static_cast<int>(found - levels.begin());
    }
    // Only remembers the row, which is enough for `CurrentLevel` to follow it.
    void ApplySettings(const EngineLib::DeviceRow& row) override { current = row; }
    // The handler is dropped, so a screen gets no change notice from this scaler and has to update
    // itself after applying a level.
    int RegisterForDeviceScalingChanges(Handler) override { return 0; }
    void UnregisterForDeviceScalingChanges(int) override {}

    EngineLib::DeviceStats stats;
    std::vector<EngineLib::DeviceRow> levels;
    EngineLib::DeviceRow current;
};

class SettingsScreensTest : public ::testing::Test
{
protected:
    SettingsScreensTest()
    {
        // The text source is set and initialised before the language is chosen, and each `Get`
        // waits for its step, so texts are ready when a screen is first pushed.
        Core::Data::GameText::SetSource(std::make_shared<Scripts::PackTextSource>(Testing::PackDir(), preferences));
        Core::Data::GameText::Init().Get();
        Core::Data::GameText::SetLanguage("EN").Get();
        world.systems->RegisterSystem<Platform::IPreferences>(preferences, false);
        world.systems->RegisterSystem<EngineLib::IAudioManager>(mixers, false);
        world.systems->RegisterSystem<EngineLib::IDeviceScalerManager>(scaler, false);
    }
    // The text source is static and would outlive the fixture, so it is cleared to keep one test's
    // preferences from reaching the next.
    ~SettingsScreensTest() override { Core::Data::GameText::SetSource(nullptr); }

    // Pushes a screen by its type and runs five frames for the push to finish. A fatal assertion
    // cannot be used in a function that returns a value, so callers check the pointer themselves.
    template <typename T>
    T* Push(std::function<void(T&)> setup = {})
    {
        auto token = world.Layer().PushScreen<T>(std::move(setup));
        world.Frames(5);
        EXPECT_TRUE(token.IsComplete());
        return token.Result().Get();
    }

    // Gives null both when the layer's top screen is of another type and when there is none.
    Scripts::AlertScreen* TopAlert(std::string_view layer = {})
    {
        return dynamic_cast<Scripts::AlertScreen*>(world.Layer(layer).GetTop());
    }

    // A minimal extra screen tagged "base", which gives the language test something to find again
    // once the screens are rebuilt.
    Testing::ScreenWorld world{{{"screens/testhome", R"(<Object name="testhome"><UIPanel/><ModelContext/>
        <UIScreen><m_tags><item>base</item></m_tags></UIScreen></Object>)"}}};
    std::shared_ptr<Platform::MemoryPreferences> preferences = std::make_shared<Platform::MemoryPreferences>();
    std::shared_ptr<Mixers> mixers = std::make_shared<Mixers>();
    std::shared_ptr<Scaler> scaler = std::make_shared<Scaler>();
};

} // namespace

// One press moves the volume by 1/7. From 0 the first press gives about 0.143, the seventh gives
// 1, and the eighth must stay at 1, which is what the `std::min` in the loop expects.
TEST_F(SettingsScreensTest, TheVolumeButtonsStepBySeventhsStoreEachPressAndStopAtTheEnds)
{
    // Stored before the push because the page takes its starting slider values from the
    // preferences. The sound volume is left unset to show its default of 1.
    preferences->SetFloat("Ambient_Volume", 0.0F);
    auto* options = Push<Scripts::SettingScreenOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->_bgmSlider->Value(), 0.0F);
    EXPECT_FLOAT_EQ(options->_sfxSlider->Value(), 1.0F) << "nothing stored is full volume";

    for (int press = 1; press <= 8; ++press)
    {
        world.Tap(*options, "Page/Music/Up");
        const float expected = std::min(1.0F, static_cast<float>(press) / 7.0F);
        // The fallback of -1 lies outside the volume range, so a press that stored nothing cannot
        // pass as a stored 0 or 1.
        EXPECT_NEAR(preferences->GetFloat("Ambient_Volume", -1.0F), expected, 1e-5F) << press;
    }
    EXPECT_FLOAT_EQ(options->_bgmSlider->Value(), 1.0F);
    ASSERT_FALSE(mixers->settings.empty());
    EXPECT_EQ(mixers->settings.back().mixer, "GlobalMixer");
    EXPECT_EQ(mixers->settings.back().key, "Ambient_Volume");
    EXPECT_FLOAT_EQ(mixers->settings.back().value, 1.0F);

    world.Tap(*options, "Page/Sound/Down");
    // One step down from the default of 1 gives 6/7, about 0.857.
    EXPECT_NEAR(preferences->GetFloat("SFX_Volume", -1.0F), 6.0F / 7.0F, 1e-5F);
    EXPECT_EQ(mixers->settings.back().key, "SFX_Volume");

    // Dragging applies the value without storing it.
    options->_sfxSlider->SetValue(0.25F);
    // The mixer hears 0.25 at once while the stored value remains 6/7 from the button press, so
    // the two differ until something stores the new value.
    EXPECT_FLOAT_EQ(mixers->settings.back().value, 0.25F);
    EXPECT_NEAR(preferences->GetFloat("SFX_Volume", -1.0F), 6.0F / 7.0F, 1e-5F);
}

// A button asks for a fixed level, and the page lowers it to the last one available. With two
// levels, "High" ends at index 1, so the mark under "Medium" is the one that lights up.
TEST_F(SettingsScreensTest, AGraphicsButtonAppliesItsLevelOrTheHighestThereIs)
{
    auto low = std::make_shared<Core::Data::DeviceScalerDataDefinition>();
    auto high = std::make_shared<Core::Data::DeviceScalerDataDefinition>();
    auto* options = Push<Scripts::SettingScreenOptions>();
    ASSERT_NE(options, nullptr);
    world.Tap(*options, "Page/High");
    EXPECT_EQ(scaler->current, nullptr) << "no levels, nothing applied";

    // The levels are filled in while the page is already open, so the page has to read them at the
    // press and not only when it is shown.
    scaler->levels = {low, high};
    world.Tap(*options, "Page/High");
    world.Frames(2);
    EXPECT_EQ(scaler->current, high);
    EXPECT_EQ(Testing::Text((*options->modelContext())["QualityLevel"]), "1");
    EXPECT_TRUE(Testing::FindPath(options->Object(), "Page/Chosen/Medium")->ActiveSelf())
        << "the mark sits under the level applied";
    world.Tap(*options, "Page/Low");
    EXPECT_EQ(scaler->current, low);
    EXPECT_EQ(Testing::Text((*options->modelContext())["QualityLevel"]), "0");
}

// The base screen is pushed first so that it lies beneath the options page. Applying a different
// language has to clear both and push the base screen again, since texts already on screen were
// made in the old language.
TEST_F(SettingsScreensTest, TheLanguageButtonShowsTheNextLanguageAndApplyingItRebuildsTheBaseScreen)
{
    world.Layer().PushScreen("testhome");
    world.Frames(5);
    Scripts::UIScreen* home = world.Layer().GetTop();
    ASSERT_NE(home, nullptr);
    auto* options = Push<Scripts::SettingScreenOptions>();
    ASSERT_NE(options, nullptr);
    // The list holds English names, while the button further down shows a language by its own
    // name, as "Français" does for French.
    EXPECT_EQ(options->SupportedLanguages(), (std::vector<std::string>{"English", "French"}));

    world.Tap(*options, "Page/ApplyLanguage");
    world.Frames(5);
    EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "EN") << "the current language changes nothing";
    EXPECT_EQ(world.Layer().GetTop(), options);

    EXPECT_EQ(options->_languageButtonLabel->Text(), "English") << "the language in use";
    world.Tap(*options, "Page/Language");
    EXPECT_EQ(options->_languageButtonLabel->Text(), "Français");
    world.Tap(*options, "Page/ApplyLanguage");
    // Loading the language and replacing the screens take several frames, so the checks must not
    // follow the tap directly.
    world.Frames(8);
    EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "FR");
    EXPECT_EQ(Core::Data::GameText::Get("SettingsTitle"), "Réglages");
    ASSERT_EQ(world.Layer().GetStackCount(), 1);
    // Compared by name because the rebuild pushes the screen anew, so the earlier pointer no
    // longer identifies it.
    EXPECT_EQ(world.Layer().GetTop()->Object().Name(), "testhome") << "the base screen alone, pushed again";
    EXPECT_EQ(preferences->GetString("Language"), "FR");
}

// The boot loader's developer choice offers every server environment, one without an address playing offline;
// starting one hands its setting over and takes the chooser away.
TEST_F(SettingsScreensTest, TheBootLoadersServerChoiceHandsOverTheStartedServerAndCloses)
{
    Platform::Settings settings;
    // Only "dev" gets an address. "prod" has none and must still be offered, with `debugOffline`
    // set and an empty address handed over.
    settings.serverAddresses["dev"] = "https://dev.quarrin.test";
    const struct
    {
        const char* server;
        bool offline;
        const char* address;
    } CHOICES[] = {{"dev", false, "https://dev.quarrin.test"}, {"prod", true, ""}};
    for (const auto& [server, offline, address] : CHOICES)
    {
        SCOPED_TRACE(server);
        std::vector<Core::ConnectionSetting> handed;
        // The selection is a routine that advances with the frames, and its callback writes into
        // `handed`, so the vector has to live until the routine has ended.
        world.manager->StartRoutine(Scripts::BootLoader::ServerSelection(
            settings, [&](const Core::ConnectionSetting& setting) { handed.push_back(setting); }));
        world.Frames(5);
        auto* chooser = dynamic_cast<Scripts::ServerSelectionModalScreen*>(world.Layer("overlay").GetTop());
        ASSERT_NE(chooser, nullptr);
        EXPECT_FALSE(chooser->transitioner().isTransitioning()) << "shown without its push transition";
        // The list is set by server id, the same id that comes back as `serverID`.
        chooser->serverSelectionList->SetValue(server);
        world.Tap(*chooser, "Window/Start");
        world.Frames(3);
        // One press hands over exactly one setting. The size is asserted because the checks below
        // index into the vector.
        ASSERT_EQ(handed.size(), 1U);
        EXPECT_EQ(handed[0].serverID, server);
        EXPECT_EQ(handed[0].debugOffline, offline);
        EXPECT_EQ(handed[0].serverAddress, address);
        // The chooser must be gone here, also because the next round expects its own chooser on
        // top of this layer.
        EXPECT_EQ(world.Layer("overlay").GetStackCount(), 0);
    }
}

// The chooser is shown three times over the same preferences: on a first run, after a choice, and
// after a confirmed wipe. What it shows the second and third time can only come from what was
// stored or erased.
TEST_F(SettingsScreensTest, TheServerChooserRemembersTheChoiceAndTheTypedPlayerId)
{
    std::vector<std::string> started;
    Scripts::ServerSelectionModalScreen::SetupParameters setup;
    setup.headerLocId = "ServerSelectionTitle";
    setup.contentLocId = "ServerSelectionContent";
    // The order matters: "offline" is added first and is therefore the choice when nothing is
    // stored.
    for (const char* name : {"offline", "dev"})
    {
        setup.AddOption(name, {name, "", name}, [&](const Scripts::ServerSelectionModalScreen::ServerOptions& chosen)
                        { started.push_back(chosen.serverID); });
    }
    // The lambda copies `setup` here, so every later chooser offers the same options, and one
    // added to `setup` after this point would not appear.
    const auto show = [&]
    {
        return Push<Scripts::ServerSelectionModalScreen>([setup](Scripts::ServerSelectionModalScreen& screen)
                                                         { screen.Setup(setup); });
    };
    auto* chooser = show();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->serverSelectionList->Value(), "offline");
    EXPECT_EQ(preferences->GetString("DEBUG_CHOSEN_SERVER"), "offline") << "a first run stores the first option";

    chooser->serverSelectionList->SetValue("dev");
    world.Tap(*chooser, "Window/Start");
    EXPECT_EQ(started, std::vector<std::string>{"dev"});
    EXPECT_EQ(preferences->GetString("DEBUG_CHOSEN_SERVER"), "dev");

    // "12x" is not a whole number, so it is ignored and the 1234 typed before it stays stored.
    chooser->OnPlayerIDChanged("1234");
    chooser->OnPlayerIDChanged("12x");
    EXPECT_EQ(preferences->GetInt("playerId"), 1234);

    world.Layer().PopScreen();
    world.Frames(3);
    // The pointer is taken anew, as the popped screen must not be used any more.
    chooser = show();
    EXPECT_EQ(chooser->serverSelectionList->Value(), "dev");
    EXPECT_EQ(chooser->playerIdInput->Value(), "1234");

    // Cancelling the wipe keeps everything; confirming it forgets the choice and the player id, and closes the
    // question once the wipe is done.
    for (const bool confirmed : {false, true})
    {
        // Cancelling has to run first: it checks that "dev" and 1234 are still there, and the
        // confirmed round erases them.
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        chooser->DeletePlayerData();
        world.Frames(5);
        Scripts::AlertScreen* question = TopAlert("overlay");
        ASSERT_NE(question, nullptr);
        ASSERT_EQ(question->m_collection->Length(), 2);
        // The question has two buttons, with cancel at index 0 and confirm at index 1.
        world.stage.Tap(*(*question->m_collection)[confirmed ? 1 : 0]);
        world.Frames(5);
        // Either answer closes the question, which leaves the overlay empty for the next round.
        EXPECT_EQ(world.Layer("overlay").GetStackCount(), 0);
        EXPECT_EQ(preferences->GetString("DEBUG_CHOSEN_SERVER"), confirmed ? "" : "dev");
        EXPECT_EQ(preferences->GetInt("playerId"), confirmed ? 0 : 1234);
    }
    world.Layer().PopScreen();
    world.Frames(3);
    // The wipe is judged on a newly pushed chooser, because the list is filled from the
    // preferences when the screen is set up.
    chooser = show();
    EXPECT_EQ(chooser->serverSelectionList->Value(), "offline") << "the first option again after the wipe";
}
