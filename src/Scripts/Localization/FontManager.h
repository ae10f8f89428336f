#pragma once
/// The fonts to draw each language with: one default face for the engine's
/// own text and a toolkit face per language id. Authored data; the kit's
/// single face covers every language the game ships today.

#include <map>
#include <optional>
#include <string>

namespace Scripts
{

class FontManager
{
public:
    /// Font files, as the toolkit's labels name them.
    std::string m_defaultEngineFont;
    std::map<std::string, std::string> m_fontByLanguageID;

    const std::string& defaultFont() const { return m_defaultEngineFont; }
    std::optional<std::string> TryGetFont(const std::string& languageID) const
    {
        const auto found = m_fontByLanguageID.find(languageID);
        return found != m_fontByLanguageID.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }
};

} // namespace Scripts
