#pragma once
/// The text tables of the running client: the language list and each
/// language's texts are files of the content pack, and the player's choice of
/// language is a stored preference. The device's language is the platform's.

#include <filesystem>
#include <memory>

#include "Engine/Scene/Component.h"
#include "Platform/Preferences/IPreferences.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

/// The one-frame wait of the client's text loads: the load goes on in the next frame once this one has been
/// drawn. The end of the frame comes from the scheduler, or before it exists from `host`'s own routines; at
/// once off the main thread or with neither, where there are no frames to wait for.
Core::Task<> AfterOneFrameOnTheScheduler(Engine::Component* host = nullptr);

class PackTextSource final : public Core::Data::IGameTextSource
{
public:
    /// `framed`: each load waits a frame on the scheduler, as the running client's loads do.
    PackTextSource(std::filesystem::path pack, std::shared_ptr<Platform::IPreferences> preferences,
                   bool framed = false);

    std::optional<std::vector<std::uint8_t>> LanguageTable() override;
    std::optional<std::vector<std::uint8_t>> TextTable(std::string_view symbol) override;
    std::optional<std::string> StoredLanguage() override;
    void StoreLanguage(std::string_view symbol) override;
    int DeviceLanguage() override;
    Core::Task<> AfterOneFrame() override;

private:
    std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file) const;

    std::filesystem::path m_pack;
    std::shared_ptr<Platform::IPreferences> m_preferences;
    bool m_framed = false;
};

} // namespace Scripts
