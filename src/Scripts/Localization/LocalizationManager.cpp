/*
 * Feeds the text service from the files the scene's manager holds and starts its first load.
 * Creating the manager installs a source and starts a routine that loads the texts one frame later
 * and then announces them to the labels. From there on the service calls the source, which finds
 * the living manager for its tables and the registry's preferences for the language choice. The
 * registry's start job takes no part in the loading, so a finished start job does not mean that
 * the texts are there.
 */
#include "Scripts/Localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Platform/Locale/DeviceLanguage.h"
#include "Platform/Preferences/IPreferences.h"
#include "Scripts/Boot/PackTextSource.h"
#include "SharedLib/Data/IGameData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LocalizationManager, "Scripts.LocalizationManager", Engine::Component,
                         QUARRIN_FIELDS(Field<&LocalizationManager::LocalizationFiles>("LocalizationFiles", 0),
                                        Field<&LocalizationManager::LanguageData>("LanguageData", 0)),
                         QUARRIN_OPERATIONS())

void LocalizationManager::Describe(Core::Systems::SystemDescription& description)
{
    description.InjectOptional(&LocalizationManager::m_gameData);
    description.Start("StartSystem", &LocalizationManager::StartSystem);
    description.Stop("StopSystem", &LocalizationManager::StopSystem);
}

namespace
{

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // Sequences of different length are unequal, so "EN" does not match "ENG". The casts are
    // needed because toupper is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    return std::ranges::equal(
        a, b, [](char x, char y)
        { return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y)); });
}

std::optional<std::vector<std::uint8_t>> BytesOf(const std::shared_ptr<Engine::TextAsset>& asset)
{
    if (asset == nullptr)
    {
        // A missing file is reported as no table, which the caller can tell from a file that is
        // present but empty.
        return std::nullopt;
    }
    return asset->bytes;
}

/// The text service's view of the living manager's files. The choice of language goes to the stored
/// preferences when the registry has them, so that it outlives the run.
class ManagerTextSource final : public Core::Data::IGameTextSource
{
public:
    std::optional<std::vector<std::uint8_t>> LanguageTable() override
    {
        // The manager is asked for on each call and not kept, because the text service shares
        // ownership of this source and may hold it longer than the component lives.
        const auto manager = LocalizationManager::Instance();
        return manager ? BytesOf(manager->GetGameLanguageDataAsset()) : std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> TextTable(std::string_view symbol) override
    {
        const auto manager = LocalizationManager::Instance();
        return manager ? BytesOf(manager->GetGameTextDataAsset(symbol)) : std::nullopt;
    }
    std::optional<std::string> StoredLanguage() override
    {
        if (const auto preferences = Preferences())
        {
            // Without the key the answer is no choice at all, not an empty symbol. The copy in
            // memory is not consulted here: once preferences exist, they alone decide.
            if (preferences->HasKey(Core::Data::GameText::GAMETEXT_PREF_KEY))
            {
                return preferences->GetString(Core::Data::GameText::GAMETEXT_PREF_KEY);
            }
            return std::nullopt;
        }
        return m_stored;
    }
    void StoreLanguage(std::string_view symbol) override
    {
        if (const auto preferences = Preferences())
        {
            preferences->SetString(Core::Data::GameText::GAMETEXT_PREF_KEY, symbol);
            // Saved at once, so that the choice does not depend on a later save elsewhere.
            preferences->Save();
            return;
        }
        m_stored = std::string(symbol);
    }
    int DeviceLanguage() override { return Platform::CurrentDeviceLanguage(); }
    Core::Task<> AfterOneFrame() override
    {
        const auto manager = LocalizationManager::Instance();
        return AfterOneFrameOnTheScheduler(manager ? manager.Get() : nullptr);
    }

private:
    static std::shared_ptr<Platform::IPreferences> Preferences()
    {
        std::shared_ptr<Platform::IPreferences> preferences;
        Core::Systems::GameSystems::TryGet(preferences);
        return preferences;
    }

    // Used only while the registry has no preferences; it lasts as long as this source.
    std::optional<std::string> m_stored;
};

} // namespace

Core::ActionSet<const std::string&>& LocalizationManager::CurrentLanguageChanged()
{
    // Created on first use and shared by the whole process, so subscriptions do not end with a
    // manager.
    static Core::ActionSet<const std::string&> event;
    return event;
}

std::shared_ptr<Engine::TextAsset> LocalizationManager::GetGameTextDataAsset(std::string_view languageSymbol) const
{
    for (const auto& file : LocalizationFiles)
    {
        if (file == nullptr)
        {
            continue;
        }
        const std::string_view name = file->name;
        const auto first = name.find('_');
        if (first == std::string_view::npos)
        {
            continue;
        }
        // The second part of the name split at "_": "Text_EN" gives "EN".
        const auto rest = name.substr(first + 1);
        // Only the part between the first and second "_" counts: "Text_EN_Extra" gives "EN_Extra"
        // after the first cut and "EN" after the second, which also matches the symbol "en". With
        // two files for one symbol, the earlier in the list wins.
        if (SameIgnoringCase(rest.substr(0, rest.find('_')), languageSymbol))
        {
            return file;
        }
    }
    // The order of the list matters: its first entry is the fallback for an unknown symbol, even
    // if its name has no "_". That entry may itself be null, so callers have to allow for null
    // with a filled list too.
    return LocalizationFiles.empty() ? nullptr : LocalizationFiles.front();
}

void LocalizationManager::Initialize(const std::function<void()>& callback)
{
    if (callback)
    {
        callback();
    }
}

std::shared_ptr<Core::Dependency::JobExecutionState> LocalizationManager::StartSystem()
{
    auto state = std::make_shared<Core::Dependency::JobExecutionState>();
    // Adding one task and removing it again brings the count back to zero, so nothing is left
    // pending when the state is handed out.
    state->AddPendingTask();
    state->RemovePendingTask();
    return state;
}

void LocalizationManager::StopSystem(Core::ResetSettings /*reset*/) {}

void LocalizationManager::BehaviourConstructor()
{
    // The source has to be in place before the routine below calls Init, which reads through it.
    Core::Data::GameText::SetSource(std::make_shared<ManagerTextSource>());
    // The lambda must stay without captures: the closure is a temporary that is gone after this
    // statement, while the coroutine made from it runs on over later frames and would read
    // captures from a dead object.
    StartRoutine(
        []() -> Engine::Routine
        {
            // One frame on, so that a manager made by code has its files by then. A failed load is logged when
            // its task goes and is tried again by the next caller of Init.
            co_yield Engine::Waits::NextFrame{};
            // Another caller may have loaded the texts during the frame just waited; then there is
            // nothing to load or announce here.
            if (Core::Data::GameText::IsInitialized())
            {
                co_return;
            }
            const Core::Task<> loading = Core::Data::GameText::Init();
            co_yield Engine::Waits::Until{[loading] { return loading.IsCompleted(); }};
            if (loading.IsCompletedSuccessfully() && Core::Data::GameText::IsInitialized())
            {
                // Labels enabled before the first texts arrived showed nothing; the first load is their switch.
                Core::Data::GameText::OnLanguageChanged().Invoke();
            }
            co_return;
        }());
}

} // namespace Scripts
