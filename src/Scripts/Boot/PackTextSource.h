#pragma once
/// The text tables of the running client: the language list and each
/// language's texts are files of the content pack, and the player's choice of
/// language is a stored preference.

#include <filesystem>
#include <memory>

#include "Platform/Preferences/IPreferences.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

class PackTextSource final : public Core::Data::IGameTextSource
{
public:
    PackTextSource(std::filesystem::path pack, std::shared_ptr<Platform::IPreferences> preferences);

    std::optional<std::vector<std::uint8_t>> LanguageTable() override;
    std::optional<std::vector<std::uint8_t>> TextTable(std::string_view symbol) override;
    std::optional<std::string> StoredLanguage() override;
    void StoreLanguage(std::string_view symbol) override;
    /// No engine language: the desktop's language is not mapped, so the default language is used.
    int DeviceLanguage() override { return -1; }

private:
    std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file) const;

    std::filesystem::path m_pack;
    std::shared_ptr<Platform::IPreferences> m_preferences;
};

} // namespace Scripts
