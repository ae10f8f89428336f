/*
 * Reads the language table and the per-language text tables as raw bytes from files in one folder,
 * both through Read.
 */
#include "EngineLib/Assets/PackTextSource.h"

#include <fstream>
#include <iterator>

#include "CoreLib/Text/Format.h"

namespace EngineLib
{

PackTextSource::PackTextSource(std::filesystem::path folder, std::string language)
    : m_folder(std::move(folder)), m_language(std::move(language))
{
}

std::optional<std::vector<std::uint8_t>> PackTextSource::LanguageTable()
{
    return Read(std::string(Core::Data::GameText::GAMETEXT_LANGUAGE_OUTPUT));
}

std::optional<std::vector<std::uint8_t>> PackTextSource::TextTable(std::string_view symbol)
{
    return Read(Core::Format(Core::Data::GameText::GAMETEXT_TEXT_OUTPUT_BASE, std::string(symbol)));
}

std::optional<std::vector<std::uint8_t>> PackTextSource::Read(const std::string& file) const
{
    // Binary mode keeps the bytes as stored; text mode may translate line endings on some
    // platforms.
    std::ifstream in(m_folder / file, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    // An empty file gives an empty vector, which callers can tell from the nullopt of a file that
    // did not open.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace EngineLib
