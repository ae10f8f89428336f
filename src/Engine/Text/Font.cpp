#include "Engine/Text/Font.h"

#include <filesystem>
#include <stdexcept>

#include <SDL_ttf.h>

namespace Engine
{

Font::Font(TTF_Font* font, std::string path, int pointSize)
    : m_font(font), m_path(std::move(path)), m_pointSize(pointSize)
{
}

Font::~Font()
{
    if (TTF_WasInit() != 0)
    {
        TTF_CloseFont(m_font);
    }
}

int Font::LineHeight() const
{
    return TTF_FontLineSkip(m_font);
}

glm::ivec2 Font::Measure(const std::string& utf8) const
{
    int width = 0;
    int height = 0;
    if (utf8.empty())
    {
        return {0, TTF_FontHeight(m_font)};
    }
    TTF_SizeUTF8(m_font, utf8.c_str(), &width, &height);
    return {width, height};
}

std::string FontLibrary::DefaultFace(bool bold)
{
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const std::filesystem::path& folder :
         {std::filesystem::path("content/fonts"), std::filesystem::path("/usr/share/fonts/truetype/dejavu")})
    {
        std::error_code error;
        if (std::filesystem::exists(folder / file, error))
        {
            return (folder / file).string();
        }
    }
    return file;
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& path, int pointSize)
{
    auto key = std::make_pair(path, pointSize);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
    {
        return found->second;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
    {
        throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (font == nullptr)
    {
        throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    }
    auto shared = std::make_shared<Font>(font, path, pointSize);
    m_fonts.emplace(std::move(key), shared);
    return shared;
}

} // namespace Engine
