#pragma once
/// Fonts by file and point size, opened once and shared.
///
/// Without a named file the bundled sans-serif face is used, from the
/// system's DejaVu fonts.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

typedef struct _TTF_Font TTF_Font;

namespace Engine
{

class Font
{
public:
    Font(TTF_Font* font, std::string path, int pointSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* Native() const { return m_font; }
    int PointSize() const { return m_pointSize; }
    int LineHeight() const;
    /// Size of one line of UTF-8 text in pixels.
    glm::ivec2 Measure(const std::string& utf8) const;

private:
    TTF_Font* m_font;
    std::string m_path;
    int m_pointSize;
};

class FontLibrary
{
public:
    static std::string DefaultFace(bool bold = false);
    /// Opens (or reuses) a font; throws with the path when it cannot be read.
    std::shared_ptr<Font> Get(const std::string& path, int pointSize);
    std::shared_ptr<Font> Default(int pointSize, bool bold = false) { return Get(DefaultFace(bold), pointSize); }

private:
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> m_fonts;
};

} // namespace Engine
