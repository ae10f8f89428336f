/*
 * Draws the gallery's few pictures in memory, registers the component types and instantiates the
 * gallery template in the active scene. The template library asks for art by address, and a fetch
 * function answers from the sprites and the avatar made here, so those must exist before the
 * template is instantiated. Layout and widgets come from the XML files of the content folder.
 */
#include "Scenes/Probes/WidgetGallery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Content/Asset.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/WidgetTypes.h"
#include "Scenes/Probes/GalleryRewards.h"

namespace Scenes
{

namespace
{
using namespace Engine;

/// A white shape with soft edges, drawn on the processor: rounded squares for
/// sliced frames, a disc for knobs.
std::shared_ptr<Sprite> MakeShape(Renderer& renderer, int size, float radius, float border, const char* name)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float half = static_cast<float>(size) * 0.5F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Distance outside a rounded square of the given corner radius.
            const float px = std::abs(static_cast<float>(x) + 0.5F - half) - (half - radius);
            // Measures from the pixel's centre to the inner box that remains when the radius is
            // taken off each side; a negative value lies within that box on this axis.
            const float py = std::abs(static_cast<float>(y) + 0.5F - half) - (half - radius);
            // Negative inside the shape, zero on its edge and positive beyond it. For size 48 and
            // radius 12, the corner pixel has 11.5 on both axes, so hypot gives about 16.3 and the
            // result is about 4.3, well outside.
            const float outside = std::hypot(std::max(px, 0.0F), std::max(py, 0.0F)) - radius;
            // Fades over one pixel across the edge: -0.5 gives full coverage, 0 gives half and 0.5
            // gives none.
            const float coverage = std::clamp(0.5F - outside, 0.0F, 1.0F);
            pixels[static_cast<size_t>(y * size + x)] =
                PackRgba({255, 255, 255, static_cast<uint8_t>(coverage * 255.0F + 0.5F)});
        }
    }
    auto sprite = Sprite::Whole(renderer.CreateTexture(size, size, pixels, name), 1.0F);
    // The same border on all four sides. The 48 pixel frame with a border of 16 keeps a middle of
    // 16 to stretch, and the pill with 23 keeps 2.
    sprite->border = glm::vec4(border);
    return sprite;
}

std::shared_ptr<Texture> MakeAvatar(Renderer& renderer)
{
    constexpr int SIZE = 64;
    std::vector<uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            // Whole division groups the pixels into cells of 8, and the parity of column plus row
            // alternates them like a chessboard.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            // Over 64 pixels red runs from 80 to 206 and blue from 230 down to 104, so both fit a
            // byte; a larger SIZE would need other factors.
            const auto r = static_cast<uint8_t>(80 + x * 2);
            const auto g = static_cast<uint8_t>(light ? 200 : 120);
            const auto b = static_cast<uint8_t>(230 - y * 2);
            pixels[static_cast<size_t>(y * SIZE + x)] = PackRgba({r, g, b, 255});
        }
    }
    return renderer.CreateTexture(SIZE, SIZE, pixels, "avatar");
}

/// Reads a template of the content folder.
std::string ReadContent(const std::string& folder, const std::string& address)
{
    const std::string path = folder + "/" + address + ".xml";
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

void BuildWidgetGallery(Application& app, const std::string& contentFolder)
{
    // The art is drawn here; the screen itself is the template.
    Renderer& renderer = app.GetRenderer();
    // The transparent comparator std::less<> lets the fetch below look up a string_view without
    // making a string.
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites{
        {"skin/frame", MakeShape(renderer, 48, 12.0F, 16.0F, "frame")},
        {"skin/pill", MakeShape(renderer, 48, 23.5F, 23.0F, "pill")},
        {"skin/disc", MakeShape(renderer, 128, 63.5F, 0.0F, "disc")},
    };
    // A separate Sprite object, so the new scale does not reach the disc that the knobs use.
    sprites["skin/walker"] = std::make_shared<Sprite>(*sprites["skin/disc"]);
    sprites["skin/walker"]->pixelsPerUnit = 213.0F;
    const std::shared_ptr<Texture> avatar = MakeAvatar(renderer);

    // The registry lasts for the whole run and is filled on the first call only, so building the
    // gallery again does not add the same types twice.
    static ComponentRegistry registry;
    static bool registered = false;
    if (!registered)
    {
        registry.Add(RenderComponentTypes());
        registry.Add(WidgetTypes());
        registry.Add(ProbeComponentTypes());
        registered = true;
    }
    TemplateLibrary library(registry);
    // Captures the local sprites and avatar by reference. The library is local too and declared
    // after them, so it is destroyed before they are.
    library.SetFetch(
        [&](std::string_view address) -> std::shared_ptr<Asset>
        {
            if (address == "skin/avatar")
            {
                auto asset = std::make_shared<TextureAsset>();
                asset->texture = avatar;
                return asset;
            }
            if (auto found = sprites.find(address); found != sprites.end())
            {
                auto asset = std::make_shared<SpriteAsset>();
                asset->sprite = found->second;
                return asset;
            }
            return nullptr;
        });
    // All three sources are added before the gallery is fetched from the library. Each address
    // also names its file: "templates/gallery_tile" is read from "templates/gallery_tile.xml" in
    // the content folder.
    for (const char* address : {"templates/gallery_tile", "templates/gallery_toggle", "templates/widget_gallery"})
    {
        library.AddSource(address, ReadContent(contentFolder, address));
    }
    library.Get("templates/widget_gallery")->Instantiate(app.Scenes().ActiveScene());
}

} // namespace Scenes
