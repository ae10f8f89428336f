/*
 * Finds a default face on disk and opens fonts through SDL_ttf, sharing one `Font` per path and
 * point size. A request for the default font goes through `DefaultFace` to pick a path and then
 * `Get`, which starts SDL_ttf when needed, opens the file and keeps the result. The library holds
 * a share of each font, so a font closes only after the library and its other holders let go.
 */
#include "Engine/Text/Font.h"

#include <filesystem>
#include <stdexcept>

#include <SDL_ttf.h>

namespace Engine
{

namespace
{
/// The first face of the list whose file exists, else the last file's bare name.
template <typename FaceList>
std::string FindFace(const FaceList& faces, bool bold)
{
    for (const auto& face : faces)
    {
        const std::filesystem::path path = std::filesystem::path(face.folder) / (bold ? face.bold : face.regular);
        std::error_code error;
        if (std::filesystem::exists(path, error))
        {
            return path.string();
        }
    }
    // A bare name has no folder, so if opening it fails, the error from `Get` still names a file.
    return bold ? std::end(faces)[-1].bold : std::end(faces)[-1].regular;
}
} // namespace

Font::Font(TTF_Font* font, std::string path, int pointSize)
    : m_font(font), m_path(std::move(path)), m_pointSize(pointSize)
{
}

Font::~Font()
{
    // After `TTF_Quit` the handle must not be passed to SDL_ttf any more, so a font that outlives
    // the library skips the close.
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
    // The game's face is a rounded sans-serif, friendly at small sizes and with
    // the accents of both languages; a plain face stands in where it is not installed.
    struct Face
    {
        const char* folder;
        const char* regular;
        const char* bold;
    };
    static constexpr Face FACES[] = {
        {"content/fonts", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"},
        {"/usr/share/fonts/truetype/quicksand", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"},
        {"content/fonts", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/dejavu", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    };
    // Searched once, on the first call; regular and bold are looked up separately and may come
    // from different folders.
    static const std::string found[2] = {FindFace(FACES, false), FindFace(FACES, true)};
    return found[bold ? 1 : 0];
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
    // Stored only after a successful open, so a failed path is tried again on the next call.
    m_fonts.emplace(std::move(key), shared);
    return shared;
}

} // namespace Engine
