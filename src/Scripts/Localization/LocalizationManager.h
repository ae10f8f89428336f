#pragma once
/// The scene's keeper of the localisation files: the language table and one
/// text file per language, handed to the game's text service, whose loading it
/// starts when it is created.
///
/// The text service reads through a source; the manager installs one that
/// reads its own files and keeps the player's choice in the stored preferences
/// when the registry has them (in memory otherwise).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "Engine/Content/Asset.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "SharedLib/Text/GameText.h"

namespace Core
{
template <typename T>
class DataRef;
}

namespace Scripts
{

/// What the registry knows the manager by.
class ILocalizationManager
{
    QUARRIN_SYSTEM_NAME(ILocalizationManager, "Scripts.ILocalizationManager")

public:
    virtual ~ILocalizationManager() = default;
};

class LocalizationManager final : public EngineLib::BehaviourSingleton<LocalizationManager>,
                                  public ILocalizationManager,
                                  public Core::Systems::GameSystem
{
    QUARRIN_COMPONENT(LocalizationManager)

public:
    QUARRIN_SYSTEM(LocalizationManager, "Scripts.LocalizationManager")
    using Engine::Component::Object;

    static inline const char* const DEFAULT_LANGUAGE = "EN";
    static inline const char* const DEBUG_LOG_FILTER = "Localization";

    /// "Text_" and the language's symbol, one per language.
    std::vector<std::shared_ptr<Engine::TextAsset>> LocalizationFiles;
    std::shared_ptr<Engine::TextAsset> LanguageData;
    std::string CurrentLanguage = DEFAULT_LANGUAGE;

    /// Kept for listeners that subscribe to it; the text service's own event announces switches.
    static Core::ActionSet<const std::string&>& CurrentLanguageChanged();

    /// The file whose name's part after "_" is the symbol, ignoring case; the first file when none is.
    std::shared_ptr<Engine::TextAsset> GetGameTextDataAsset(std::string_view languageSymbol) const;
    std::shared_ptr<Engine::TextAsset> GetGameLanguageDataAsset() const { return LanguageData; }

    void Initialize(const std::function<void()>& callback);
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);

    void BehaviourConstructor() override;
    /// For the registry, which does not own the component.
    std::shared_ptr<LocalizationManager> AsShared()
    {
        return {this, [](LocalizationManager*) {}};
    }

private:
    Core::DataRef<Core::Data::IGameData>* m_gameData = nullptr;
};

} // namespace Scripts
