#pragma once
/// The options page: graphics quality, the language, and the music and
/// sound-effect volumes.
///
/// The volume buttons move their slider by a seventh and store the value, so
/// it survives a restart; dragging a slider only applies the value. A new
/// language is stored by the text service and then the base screen of the
/// default layer, with everything over it, is built again in that language.
/// The graphics level is not stored: the next start picks it again.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Frame/Routine.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Core
{
class IBehaviourUtility;
}

namespace EngineLib
{
class IDeviceScalerManager;
}

namespace Scripts
{

class SettingScreenOptions final : public UIScreen
{
    QUARRIN_COMPONENT(SettingScreenOptions)

public:
    struct SetupParameters : IScreenSetupParameters
    {
    };

    static constexpr int LOW_GRAPHICS_INDEX = 0;
    static constexpr int MEDIUM_GRAPHICS_INDEX = 1;
    static constexpr int HIGH_GRAPHICS_INDEX = 2;
    /// One press of a volume button.
    static constexpr float SLIDER_STEP_VALUE = 0.14285715F;
    static inline const char* const QUALITY_LEVEL_KEY = "QualityLevel";
    static inline const char* const MUSIC_VOLUME_KEY = "Ambient_Volume";
    static inline const char* const SFX_VOLUME_KEY = "SFX_Volume";
    static inline const char* const GLOBAL_MIXER = "GlobalMixer";
    static inline const char* const BASE_TAG = "base";

    // Set on the template.
    Engine::Handle<Engine::UILabel> _languageButtonLabel;
    Engine::Handle<Engine::UISlider> _bgmSlider;
    Engine::Handle<Engine::UISlider> _sfxSlider;

    void Setup(const SetupParameters&) {}

    void Initialize() override;
    void OnPush() override;

    void LowGraphicsOnClick() { ApplyGraphicsLevel(LOW_GRAPHICS_INDEX); }
    void MediumGraphicsOnClick() { ApplyGraphicsLevel(MEDIUM_GRAPHICS_INDEX); }
    void HighGraphicsOnClick() { ApplyGraphicsLevel(HIGH_GRAPHICS_INDEX); }
    /// Shows the next supported language on the language button, counting from the one shown.
    void LanguageOnClick();
    /// Switches to the language shown, when it is not the current one.
    void ChangeLanguageOnClick();
    /// Runs on the scheduler, since it pops this screen.
    static Engine::Routine ChangeLanguageRoutine(std::string languageSymbol);

    void IncreaseBGMVolume() { StepVolume(_bgmSlider, MUSIC_VOLUME_KEY, SLIDER_STEP_VALUE); }
    void DecreaseBGMVolume() { StepVolume(_bgmSlider, MUSIC_VOLUME_KEY, -SLIDER_STEP_VALUE); }
    void BGMVolumeSliderChanged(float value) { ApplyVolume(MUSIC_VOLUME_KEY, value); }
    void IncreaseSFXVolume() { StepVolume(_sfxSlider, SFX_VOLUME_KEY, SLIDER_STEP_VALUE); }
    void DecreaseSFXVolume() { StepVolume(_sfxSlider, SFX_VOLUME_KEY, -SLIDER_STEP_VALUE); }
    void SFXVolumeSliderChanged(float value) { ApplyVolume(SFX_VOLUME_KEY, value); }

    const std::vector<std::string>& SupportedLanguages() const { return _supportedLanguages; }
    int SelectedLanguageIndex() const { return _selectedLanguageIndex; }

private:
    void ApplyGraphicsLevel(int level);
    void ShowQualityLevel();
    /// The language button names the language chosen so far: the one in use until it is pressed.
    void ShowSelectedLanguage();
    void StepVolume(Engine::Handle<Engine::UISlider>& slider, const char* key, float step);
    static void ApplyVolume(const char* key, float value);

    std::shared_ptr<Core::IBehaviourUtility> _behaviourUtil;
    std::shared_ptr<EngineLib::IDeviceScalerManager> _deviceScalerManager;
    std::vector<std::string> _supportedLanguages;
    int _selectedLanguageIndex = 0;
};

} // namespace Scripts
