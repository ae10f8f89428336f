#include "Scripts/Boot/PackTextSource.h"

#include <fstream>
#include <iterator>

#include "CoreLib/Text/Format.h"

namespace Scripts
{

PackTextSource::PackTextSource(std::filesystem::path pack, std::shared_ptr<Platform::IPreferences> preferences)
    : m_pack(std::move(pack)), m_preferences(std::move(preferences))
{
}

std::optional<std::vector<std::uint8_t>> PackTextSource::Read(const std::filesystem::path& file) const
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        return std::nullopt;
    }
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
    if (m_preferences == nullptr || !m_preferences->HasKey(key))
    {
        return std::nullopt;
    }
    return m_preferences->GetString(key);
}

void PackTextSource::StoreLanguage(std::string_view symbol)
{
    if (m_preferences != nullptr)
    {
        m_preferences->SetString(Core::Data::GameText::GAMETEXT_PREF_KEY, symbol);
        m_preferences->Save();
    }
}

} // namespace Scripts
