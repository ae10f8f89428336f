#pragma once
/// The game's texts as the content compiler writes them into a pack folder:
/// the language table and one text table per language. The player's choice of
/// language is kept in memory only, for programs and checks that pick it
/// themselves.

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Locale/DeviceLanguage.h"
#include "SharedLib/Text/GameText.h"

namespace EngineLib
{

class PackTextSource final : public Core::Data::IGameTextSource
{
public:
    explicit PackTextSource(std::filesystem::path folder, std::string language = "EN");

    std::optional<std::vector<std::uint8_t>> LanguageTable() override;
    std::optional<std::vector<std::uint8_t>> TextTable(std::string_view symbol) override;
    std::optional<std::string> StoredLanguage() override { return m_language; }
    void StoreLanguage(std::string_view symbol) override { m_language = std::string(symbol); }
    int DeviceLanguage() override { return Platform::CurrentDeviceLanguage(); }

private:
    std::optional<std::vector<std::uint8_t>> Read(const std::string& file) const;

    std::filesystem::path m_folder;
    std::string m_language;
};

} // namespace EngineLib
