/*
 * Writes a PNG, has PixelFile store its decoded pixels beside it, then disturbs one of the two
 * files before loading. PixelFile::Read must give a result only while the decoded file still fits
 * the picture, whereas Renderer::LoadTexture must return the right pixels in every case, taking
 * them from the PNG when the decoded file cannot be used.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/PixelFile.h"
#include "Engine/Render/Renderer.h"
#include "Support/OffscreenSettings.h"
#include "Support/TempFolder.h"

using namespace Engine;

namespace
{

/// A 3 by 2 picture with a different colour and alpha in every pixel.
std::vector<uint32_t> Picture(uint8_t shade)
{
    std::vector<uint32_t> pixels;
    // The shade fills the green channel of every pixel, so pictures of different shades differ
    // everywhere. Alpha runs from 100 to 225, so no pixel is opaque or fully clear; the last one,
    // for shade 7, is (200, 7, 105, 225).
    for (uint8_t i = 0; i < 6; ++i)
    {
        pixels.push_back(PackRgba({static_cast<uint8_t>(40 * i), shade, static_cast<uint8_t>(255 - 30 * i),
                                   static_cast<uint8_t>(100 + 25 * i)}));
    }
    return pixels;
}

// Drops just the last byte, the smallest cut a reader has to notice.
void Truncate(const std::filesystem::path& file)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
}

} // namespace

TEST(PixelFileTest, APictureLoadsTheSameFromItsDecodedFileAndFromItselfWhenThatNoLongerFits)
{
    Application app(Testing::OffscreenSettings());
    Renderer& renderer = app.GetRenderer();
    const std::vector<uint32_t> first = Picture(7);
    const std::vector<uint32_t> second = Picture(9);
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> afterWrite;
        const std::vector<uint32_t>* expected;
        bool fromDecodedFile;
    };
    // The redrawn picture is 2 by 3 where the first was 3 by 2. Both have six pixels, so a pixel
    // count alone could not tell them apart.
    const Case cases[] = {
        {"as written", [](const std::filesystem::path&) {}, &first, true},
        {"the picture redrawn since, with other pixels and another size", [&](const std::filesystem::path& png)
         { Renderer::WritePng(png.string(), {2, 3}, std::vector<uint32_t>(second.begin(), second.end())); }, &second,
         false},
        {"the decoded file cut short", [](const std::filesystem::path& png) { Truncate(PixelFile::Beside(png)); },
         &first, false},
        {"no decoded file", [](const std::filesystem::path& png) { std::filesystem::remove(PixelFile::Beside(png)); },
         &first, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case gets a folder of its own, so a file cut short or removed in one does not reach
        // the next.
        Testing::TempFolder folder;
        std::filesystem::create_directories(folder.Path() / "art");
        const std::filesystem::path png = folder.Path() / "art" / "picture.png";
        Renderer::WritePng(png.string(), {3, 2}, first);
        // The picture is in a subfolder, so a count of 1 also shows that folders below the given
        // one are searched. This has to come before afterWrite, which cuts or removes the file
        // written here.
        ASSERT_EQ(PixelFile::WriteForFolder(folder.Path()), 1);
        test.afterWrite(png);

        EXPECT_EQ(PixelFile::Read(png).has_value(), test.fromDecodedFile);
        const std::shared_ptr<Texture> texture = renderer.LoadTexture(png.string());
        EXPECT_EQ(texture->Pixels(), *test.expected);
        EXPECT_EQ(texture->Width() * texture->Height(), 6);
    }
}
