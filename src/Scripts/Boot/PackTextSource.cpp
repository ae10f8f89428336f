/*
 * Reads text tables whole from the pack folder and keeps the chosen language in the preferences,
 * answering nullopt where a file or stored key is missing. Loads can be spread over frames through
 * AfterOneFrame, which waits only when the source was built as framed.
 */
#include "Scripts/Boot/PackTextSource.h"

#include <fstream>
#include <iterator>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "Platform/Locale/DeviceLanguage.h"

namespace Scripts
{

Core::Task<> AfterOneFrameOnTheScheduler(Engine::Component* host)
{
    std::shared_ptr<Core::IBehaviourUtility> scheduler;
    Core::Systems::GameSystems::TryGet(scheduler);
    // Without this early return, a caller with neither scheduler nor host would await a task that
    // nothing completes.
    if (!Core::MainThreadContext::IsMainThread() || (scheduler == nullptr && host == nullptr))
    {
        return Core::Tasks::Completed();
    }
    // Ended after this frame is drawn; the load that awaits it goes on in the next frame's update.
    Core::TaskSource<> frame;
    // The callback holds its own copy of the source, because it runs after this function has
    // returned and its local is gone.
    auto drawn = [frame]() mutable { frame.TrySetResult(); };
    // A given host is used even when the scheduler was found; the scheduler serves only calls
    // without one.
    if (host != nullptr)
    {
        EngineLib::BehaviourExtensions::RunOnEndOfFrameEx(*host, std::move(drawn));
    }
    else
    {
        scheduler->RunOnEndOfFrame(std::move(drawn));
    }
    return frame.GetTask();
}

PackTextSource::PackTextSource(std::filesystem::path pack, std::shared_ptr<Platform::IPreferences> preferences,
                               bool framed)
    : m_pack(std::move(pack)), m_preferences(std::move(preferences)), m_framed(framed)
{
}

int PackTextSource::DeviceLanguage()
{
    return Platform::CurrentDeviceLanguage();
}

Core::Task<> PackTextSource::AfterOneFrame()
{
    return m_framed ? AfterOneFrameOnTheScheduler() : Core::Tasks::Completed();
}

std::optional<std::vector<std::uint8_t>> PackTextSource::Read(const std::filesystem::path& file) const
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        return std::nullopt;
    }
    // The stream buffer iterators take every byte, whitespace included. An empty file therefore
    // gives an empty vector, distinct from the nullopt of one that cannot be opened.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::uint8_t>> PackTextSource::LanguageTable()
{
    return Read(m_pack / std::string(Core::Data::GameText::GAMETEXT_LANGUAGE_OUTPUT));
}

std::optional<std::vector<std::uint8_t>> PackTextSource::TextTable(std::string_view symbol)
{
    return Read(m_pack / Core::Format(Core::Data::GameText::GAMETEXT_TEXT_OUTPUT_BASE, std::string(symbol)));
}

std::optional<std::string> PackTextSource::StoredLanguage()
{
    const std::string key(Core::Data::GameText::GAMETEXT_PREF_KEY);
    // The key is tested first so that a language never stored is told apart from a stored empty
    // string.
    if (m_preferences == nullptr || !m_preferences->HasKey(key))
    {
        return std::nullopt;
    }
    return m_preferences->GetString(key);
}

void PackTextSource::StoreLanguage(std::string_view symbol)
{
    // Without preferences the choice is dropped silently, and StoredLanguage goes on answering
    // nullopt.
    if (m_preferences != nullptr)
    {
        m_preferences->SetString(Core::Data::GameText::GAMETEXT_PREF_KEY, symbol);
        m_preferences->Save();
    }
}

} // namespace Scripts
