#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Platform/Preferences/IPreferences.h"
#include "Play/PlayClient.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr const char* SETTINGS = "SettingScreen";
constexpr const char* OPTIONS = "SettingScreenOptions";

/// Opens the settings from the village, as the village's settings button does.
bool OpenSettings(PlayClient& client)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen(std::string(SETTINGS));
    return client.RunUntilScreen(SETTINGS);
}

float SliderValue(PlayClient& client, std::string_view path)
{
    Engine::SceneObject* slider = client.Find(path);
    const auto* widget = slider != nullptr ? slider->GetComponent<Engine::UISlider>() : nullptr;
    return widget != nullptr ? widget->Value() : -1.0F;
}

std::string LabelText(PlayClient& client, std::string_view path)
{
    Engine::SceneObject* object = client.Find(path);
    const auto* label = object != nullptr ? object->GetComponent<Engine::UILabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

TEST(AccountPlayTest, TheVolumeAndTheLanguageChosenInTheOptionsSurviveARestart)
{
    Testing::TempFolder data;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        ASSERT_TRUE(OpenSettings(client));
        ASSERT_TRUE(client.Tap("SettingScreen/Page/Options"));
        ASSERT_TRUE(client.RunUntilScreen(OPTIONS));
        EXPECT_FLOAT_EQ(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 1.0F);
        for (int press = 0; press < 3; ++press)
        {
            ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Music/Down"));
        }
        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Sound/Down"));
        EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 4.0F / 7.0F, 1e-5F);

        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Language"));
        EXPECT_EQ(LabelText(client, "SettingScreenOptions/Page/Language/Caption"), "Français");
        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/ApplyLanguage"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "FR");
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "FR");
    auto preferences = Core::Systems::GameSystems::Get<Platform::IPreferences>();
    EXPECT_NEAR(preferences->GetFloat("Ambient_Volume", -1.0F), 4.0F / 7.0F, 1e-5F);
    EXPECT_NEAR(preferences->GetFloat("SFX_Volume", -1.0F), 6.0F / 7.0F, 1e-5F);
    ASSERT_TRUE(OpenSettings(client));
    EXPECT_EQ(LabelText(client, "SettingScreen/Page/Options/Caption"), "Options");
    EXPECT_EQ(LabelText(client, "SettingScreen/Page/Account/Caption"), "Compte");
    ASSERT_TRUE(client.Tap("SettingScreen/Page/Options"));
    ASSERT_TRUE(client.RunUntilScreen(OPTIONS));
    EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 4.0F / 7.0F, 1e-5F);
    EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Sound/Slider"), 6.0F / 7.0F, 1e-5F);
}

} // namespace
