/*
 * Drives the options page by passing button and slider events to the device scaler, text service,
 * preferences and audio manager. `Initialize` looks up the services and builds the language list
 * with its starting index; `OnPush` then shows that state. Choosing a language takes two steps:
 * one button only moves the index and label, the other starts a routine that switches the texts
 * and rebuilds the base screen. Volume steps go through the slider first, then to the preferences
 * and the mixer. A service that is not registered turns its part of the page into a no-op.
 */
#include "Scripts/Screens/Settings/SettingScreenOptions.h"

#include <algorithm>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"
#include "Platform/Preferences/IPreferences.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    SettingScreenOptions, "Scripts.SettingScreenOptions", UIScreen,
    QUARRIN_FIELDS(Field<&SettingScreenOptions::_languageButtonLabel>("_languageButtonLabel", 0),
                   Field<&SettingScreenOptions::_bgmSlider>("_bgmSlider", 0),
                   Field<&SettingScreenOptions::_sfxSlider>("_sfxSlider", 0)),
    QUARRIN_OPERATIONS(Operation<&SettingScreenOptions::LowGraphicsOnClick>("LowGraphicsOnClick"),
                       Operation<&SettingScreenOptions::MediumGraphicsOnClick>("MediumGraphicsOnClick"),
                       Operation<&SettingScreenOptions::HighGraphicsOnClick>("HighGraphicsOnClick"),
                       Operation<&SettingScreenOptions::LanguageOnClick>("LanguageOnClick"),
                       Operation<&SettingScreenOptions::ChangeLanguageOnClick>("ChangeLanguageOnClick"),
                       Operation<&SettingScreenOptions::IncreaseBGMVolume>("IncreaseBGMVolume"),
                       Operation<&SettingScreenOptions::DecreaseBGMVolume>("DecreaseBGMVolume"),
                       Operation<&SettingScreenOptions::BGMVolumeSliderChanged>("BGMVolumeSliderChanged"),
                       Operation<&SettingScreenOptions::IncreaseSFXVolume>("IncreaseSFXVolume"),
                       Operation<&SettingScreenOptions::DecreaseSFXVolume>("DecreaseSFXVolume"),
                       Operation<&SettingScreenOptions::SFXVolumeSliderChanged>("SFXVolumeSliderChanged")))

namespace
{
// Looked up at each use instead of being kept in a member. Null when the registry or the service
// is absent; the sliders then show full volume and a volume step is applied without being stored.
std::shared_ptr<Platform::IPreferences> Preferences()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    return systems != nullptr ? Actions::Optional<Platform::IPreferences>(*systems) : nullptr;
}

// Ignores case by lowering only `name`, so the literal must stay in lower case. The whole text has
// to match: "Unknown" does, "Unknown2" does not. The cast matters because `tolower` is undefined
// for negative `char` values, which UTF-8 bytes can be.
bool IsUnknown(const std::string& name)
{
    return std::ranges::equal(name, std::string_view("unknown"),
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
} // namespace

void SettingScreenOptions::Initialize()
{
    UIScreen::Initialize();
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        _behaviourUtil = Actions::Optional<Core::IBehaviourUtility>(*systems);
        _deviceScalerManager = Actions::Optional<EngineLib::IDeviceScalerManager>(*systems);
    }
    _supportedLanguages = Core::Data::GameText::GetSupportedLanguages();
    // Must come before the search below, since the index counts positions in the filtered list.
    // With A, Unknown, B and B in use, the index is 1, not 2.
    std::erase_if(_supportedLanguages, IsUnknown);
    // The button starts on the language in use, so its first press offers another one.
    const std::string current = Core::Data::GameText::GetCurrentLanguage();
    // The list holds language names while the current language is a symbol, so each name is
    // translated to its symbol before comparing.
    const auto inUse = std::ranges::find_if(_supportedLanguages, [&](const std::string& name)
                                            { return Core::Data::GameText::GetSymbolByLanguage(name) == current; });
    // A current language missing from the list, or an empty list, falls back to index 0; users of
    // the index check for an empty list first.
    _selectedLanguageIndex =
        inUse != _supportedLanguages.end() ? static_cast<int>(inUse - _supportedLanguages.begin()) : 0;
    const auto preferences = Preferences();
    // The sliders show the stored values without applying them again: the audio handler applied them at start.
    if (Engine::UISlider* music = _bgmSlider.Get())
    {
        // A volume that was never stored shows as 1.0, the full slider.
        music->SetValue(preferences != nullptr ? preferences->GetFloat(MUSIC_VOLUME_KEY, 1.0F) : 1.0F);
    }
    if (Engine::UISlider* effects = _sfxSlider.Get())
    {
        effects->SetValue(preferences != nullptr ? preferences->GetFloat(SFX_VOLUME_KEY, 1.0F) : 1.0F);
    }
}

void SettingScreenOptions::OnPush()
{
    UIScreen::OnPush();
    ShowQualityLevel();
    ShowSelectedLanguage();
}

void SettingScreenOptions::ShowSelectedLanguage()
{
    Engine::UILabel* label = _languageButtonLabel.Get();
    if (label == nullptr || _supportedLanguages.empty())
    {
        return;
    }
    // The language name serves as a text key, so the label shows the text found for it. The modulo
    // keeps the index inside the list.
    label->SetText(Core::Data::GameText::Get(
        _supportedLanguages[static_cast<std::size_t>(_selectedLanguageIndex) % _supportedLanguages.size()]));
}

void SettingScreenOptions::ShowQualityLevel()
{
    if (EngineLib::ModelContext* model = modelContext(); model != nullptr && _deviceScalerManager != nullptr)
    {
        model->SetValue(QUALITY_LEVEL_KEY, Core::Value(std::int32_t{_deviceScalerManager->CurrentLevel()}));
    }
}

// Applies the level at this position in the scaler's own list, then reads the level back from the
// scaler, so the page shows what it reports and not what was asked for.
void SettingScreenOptions::ApplyGraphicsLevel(int level)
{
    if (_deviceScalerManager == nullptr)
    {
        return;
    }
    const auto& levels = _deviceScalerManager->SettingLevels();
    if (levels.empty())
    {
        return;
    }
    // A device may define fewer levels than the page has buttons: with two levels, High asks for 2
    // and gets min(2, 1) = 1, the same as Medium. The empty check above keeps `size() - 1` from
    // wrapping around.
    const auto index = std::min(static_cast<std::size_t>(level), levels.size() - 1);
    _deviceScalerManager->ApplySettings(levels[index]);
    ShowQualityLevel();
}

void SettingScreenOptions::LanguageOnClick()
{
    if (_supportedLanguages.empty())
    {
        return;
    }
    // Wraps at the end: with three languages the index runs 0, 1, 2, 0.
    _selectedLanguageIndex = (_selectedLanguageIndex + 1) % static_cast<int>(_supportedLanguages.size());
    ShowSelectedLanguage();
}

void SettingScreenOptions::ChangeLanguageOnClick()
{
    if (_supportedLanguages.empty())
    {
        return;
    }
    const auto symbol = Core::Data::GameText::GetSymbolByLanguage(
        _supportedLanguages[static_cast<std::size_t>(_selectedLanguageIndex) % _supportedLanguages.size()]);
    // A name without a symbol cannot be switched to, and the language already in use would only
    // rebuild the screens for nothing.
    if (!symbol.has_value() || *symbol == Core::Data::GameText::GetCurrentLanguage())
    {
        return;
    }
    if (_behaviourUtil != nullptr)
    {
        _behaviourUtil->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(ChangeLanguageRoutine(*symbol)));
    }
    else if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        // Never this screen's own routine: the routine pops this screen.
        manager->StartRoutine(ChangeLanguageRoutine(*symbol));
    }
}

// Static and given its own copy of the symbol, so nothing in it depends on the options screen once
// that is popped.
Engine::Routine SettingScreenOptions::ChangeLanguageRoutine(std::string languageSymbol)
{
    // The texts of the new language are in place before any screen is built again from them.
    const Core::Task<> switching = Core::Data::GameText::SetLanguage(languageSymbol);
    // The lambda holds its own copy of the task and is polled until the switch has completed. The
    // layer is looked up only after this wait, as screens may change meanwhile.
    co_yield Engine::Waits::Until{[switching] { return switching.IsCompleted(); }};
    IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
    if (layer == nullptr)
    {
        co_return;
    }
    std::vector<UIScreen*> bases;
    layer->GetScreens(bases, [](const UIScreen& screen) { return screen.HasTag(BASE_TAG); });
    if (bases.empty())
    {
        co_return;
    }
    // Rebuilt from its template, so every text of the base screen and of what covered it shows the new language.
    const std::string name = bases.back()->Object().Name();
    // The name was copied out first, because the base screen may no longer exist after this pop.
    layer->PopAllScreensAbove(*bases.back(), true);
    co_yield Engine::Waits::NextFrame{};
    // Looked up again because a pointer taken before the yield may not be valid a frame later.
    if (IScreenStack* again = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME))
    {
        again->PushScreen(name);
    }
}

void SettingScreenOptions::StepVolume(Engine::Handle<Engine::UISlider>& slider, const char* key, float step)
{
    Engine::UISlider* widget = slider.Get();
    if (widget == nullptr)
    {
        return;
    }
    // Clamped to the slider's 0 to 1 range: 0.95 plus a step of about 0.143 gives 1.0. Seven steps
    // cover the whole range. The lines below read the value back from the slider, so the stored
    // and applied volumes match what it shows.
    widget->SetValue(std::clamp(widget->Value() + step, 0.0F, 1.0F));
    if (const auto preferences = Preferences())
    {
        preferences->SetFloat(key, widget->Value());
        preferences->Save();
    }
    ApplyVolume(key, widget->Value());
}

// The same key names the stored preference and the mixer setting, so changing one of the volume
// keys affects both.
void SettingScreenOptions::ApplyVolume(const char* key, float value)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    if (const auto audio = Actions::Optional<EngineLib::IAudioManager>(*systems))
    {
        audio->UpdateAudioSetting(GLOBAL_MIXER, key, value);
    }
}

} // namespace Scripts
