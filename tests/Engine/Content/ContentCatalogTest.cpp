/*
 * Builds small content packs on disk and loads them through a catalog, from plain text up to
 * sprites and materials named inside templates. A load gives back an operation that is still
 * pending, and in the first two tests Step completes it, so results are read only after that call.
 * The third test leaves the loading to the template library and never steps the catalog itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialAssets.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Tiles/TileMap.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
// The address rule given to each catalog here: catalog files spell paths with capitals, and
// lookups use lower case.
std::string LowerRule(std::string_view id)
{
    std::string address(id);
    for (char& c : address)
    {
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which a plain char may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return address;
}

// A content folder that lives as long as the object. The process id in its name keeps test runs at
// the same time apart.
struct Pack
{
    std::filesystem::path folder;
    explicit Pack(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("quarrin-pack-" + name + "-" + std::to_string(::getpid())))
    {
        // Removes leftovers of an earlier run with the same process id, which may have ended
        // before its destructor ran.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Pack() { std::filesystem::remove_all(folder); }
    void Write(const std::string& file, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns. An existing file is replaced, and binary mode keeps line ends as written.
        std::ofstream(folder / file, std::ios::binary) << text;
    }
};
} // namespace

TEST(ContentCatalogTest, LoadsFinishInTheNextStepAndLaterPacksOverride)
{
    Pack bundled("bundled");
    // Columns are split by tabs: path, kind, labels, file and, where needed, options. The line
    // starting with # is not an entry.
    bundled.Write("catalog.tsv", "# path\tkind\tlabels\tfile\n"
                                 "Data/Rooms\tTextAsset\tDefault,Data\trooms.txt\n"
                                 "Data/Items\tTextAsset\tData\titems.txt\n");
    bundled.Write("rooms.txt", "old rooms");
    bundled.Write("items.txt", "items");
    Pack downloaded("downloaded");
    downloaded.Write("catalog.tsv", "Data/Rooms\tTextAsset\tDefault\trooms.txt\n");
    downloaded.Write("rooms.txt", "new rooms");

    ContentCatalog catalog(LowerRule);
    catalog.AddPack(bundled.folder);
    // Both entries carry the label "Data", so one name can stand for several assets.
    EXPECT_EQ(catalog.Locate("Data").size(), 2U);
    catalog.AddPack(downloaded.folder);
    // The later pack has the same path, so its entry replaces the earlier one and the count stays
    // at 1.
    EXPECT_EQ(catalog.Locate("data/rooms").size(), 1U);

    auto rooms = catalog.Load("data/rooms");
    // An unknown address still gives an operation; the failure shows in its status after the step.
    auto missing = catalog.Load("data/none");
    EXPECT_FALSE(rooms->IsDone());
    bool called = false;
    rooms->OnCompleted([&](LoadOperation& op) { called = op.Status() == LoadStatus::Succeeded; });
    catalog.Step();
    ASSERT_TRUE(called);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(rooms->Result())->Text(), "new rooms");
    EXPECT_EQ(missing->Status(), LoadStatus::Failed);
}

TEST(ContentCatalogTest, SheetsGiveTheirSpritesAndBadCatalogsAreRefused)
{
    // Sprites need textures and those need a renderer, which this small offscreen application
    // provides.
    Application app(Testing::OffscreenSettings(16, 16));
    Pack pack("sheet");
    // Writing a picture goes through the renderer's own PNG writer via an offscreen copy.
    auto writer = Renderer::CreateOffscreen(8, 4);
    writer->Clear({0.0F, 0.0F, 1.0F, 1.0F});
    writer->SavePng((pack.folder / "icons.png").string());
    // The labels column is empty here, but its tab has to stay or the file name would move into
    // the wrong column.
    pack.Write("catalog.tsv", "Sprites/Icons\tSprite\t\ticons.png\tgrid=2x1,ppu=4,sharp\n"
                              "Tiles/Walls\tTile\t\ticons.png\tgrid=2x1,ppu=4,collider=grid\n"
                              "Sprites/Frame\tSprite\t\ticons.png\tborder=1:0:2:1.5\n"
                              "Sprites/Even\tSprite\t\ticons.png\tborder=2\n"
                              "Sprites/Odd\tSprite\t\ticons.png\tborder=1:2\n");

    ContentCatalog catalog(LowerRule);
    catalog.SetRenderer(&app.GetRenderer());
    catalog.AddPack(pack.folder);
    auto sheet = catalog.Load("sprites/icons");
    catalog.Step();
    ASSERT_EQ(sheet->Status(), LoadStatus::Succeeded) << sheet->Error();
    // The picture is 8 by 4 pixels, so grid=2x1 gives two cells of 4 by 4. The second is named
    // icons_1 and starts at x 4.
    ASSERT_EQ(sheet->Results().size(), 2U);
    EXPECT_EQ(sheet->Results()[1]->name, "icons_1");
    auto sprite = std::dynamic_pointer_cast<SpriteAsset>(sheet->Results()[1])->sprite;
    EXPECT_EQ(sprite->rect, glm::vec4(4, 0, 4, 4));
    // "sharp" in the options turns smoothing off for the texture.
    EXPECT_FALSE(sprite->texture->IsSmooth());
    // A tile sheet gives one blocking tile per cell, each with its sprite.
    auto walls = catalog.Load("tiles/walls");
    catalog.Step();
    ASSERT_EQ(walls->Results().size(), 2U);
    auto wall = std::dynamic_pointer_cast<TileAsset>(walls->Results()[1]);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->tile->collider, Tile::Collider::Grid);
    EXPECT_EQ(wall->tile->sprite->rect, glm::vec4(4, 0, 4, 4));

    // Sliced sprites take their fixed edges from the catalog; a malformed border fails only its own load.
    auto frame = catalog.Load("sprites/frame");
    // A border has either four numbers, as in 1:0:2:1.5, or a single one used for all edges, so 2
    // becomes (2, 2, 2, 2). The two numbers of "odd" fit neither form.
    auto even = catalog.Load("sprites/even");
    auto odd = catalog.Load("sprites/odd");
    catalog.Step();
    ASSERT_EQ(frame->Status(), LoadStatus::Succeeded) << frame->Error();
    EXPECT_EQ(std::dynamic_pointer_cast<SpriteAsset>(frame->Results()[0])->sprite->border,
              glm::vec4(1.0F, 0.0F, 2.0F, 1.5F));
    EXPECT_EQ(std::dynamic_pointer_cast<SpriteAsset>(even->Results()[0])->sprite->border, glm::vec4(2.0F));
    EXPECT_EQ(odd->Status(), LoadStatus::Failed);
    EXPECT_NE(odd->Error().find("border option"), std::string::npos) << odd->Error();

    Pack bad("bad");
    // The file column is missing, and the pack is refused when it is added, not at the first load.
    bad.Write("catalog.tsv", "A\tTextAsset\n");
    EXPECT_THROW(catalog.AddPack(bad.folder), std::runtime_error);
    // A file path that leads out of the pack's folder is refused in the same way.
    bad.Write("catalog.tsv", "A\tTextAsset\t\t../outside.txt\n");
    EXPECT_THROW(catalog.AddPack(bad.folder), std::runtime_error);
}

// Follows addresses through several layers: a template names a sprite and a material, and the
// material names a texture.
TEST(ContentCatalogTest, TemplatesNameOneSpriteOfASheetAndAMaterialOfThePack)
{
    Application app(Testing::OffscreenSettings(16, 16));
    Pack pack("materials");
    auto writer = Renderer::CreateOffscreen(8, 4);
    writer->Clear({0.0F, 1.0F, 0.0F, 1.0F});
    writer->SavePng((pack.folder / "icons.png").string());
    writer->SavePng((pack.folder / "palette.png").string());
    // The material refers to its palette by address and not by file name, so the texture needs its
    // own catalog entry.
    pack.Write("hero.xml", R"(<Material shader="Custom/Sprite 3D" tint="#FF8000">
  <texture input="_PaletteMap" address="textures/palette"/>
  <int input="_Dimension" value="8"/>
</Material>)");
    pack.Write("broken.xml", R"(<Material><texture input="_PaletteMap" address="textures/none"/></Material>)");
    pack.Write("catalog.tsv", "Sprites/Icons\tSprite\t\ticons.png\tgrid=2x1,ppu=4\n"
                              "Textures/Palette\tTexture2D\t\tpalette.png\n"
                              "Materials/Hero\tMaterial\t\thero.xml\n"
                              "Materials/Broken\tMaterial\t\tbroken.xml\n");
    ContentCatalog catalog(LowerRule);
    catalog.SetRenderer(&app.GetRenderer());
    catalog.AddPack(pack.folder);
    ServeMaterialAssets(catalog);
    ComponentRegistry registry;
    registry.Add(RenderComponentTypes());
    TemplateLibrary library(registry);
    library.ServeCatalog(catalog);

    // Square brackets after an address pick one asset of a sheet by name. Read must have sprite
    // and material ready on return, as nothing here calls Step.
    const auto definition = library.Read(
        R"(<Object name="Hero"><SpriteRenderer sprite="sprites/icons[icons_1]" material="materials/hero"/></Object>)",
        "stages/hero.xml");
    SceneObject& hero = definition->Instantiate(app.Scenes().ActiveScene());
    const auto& renderer = *hero.GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer.sprite, nullptr);
    EXPECT_EQ(renderer.sprite->name, "icons_1");
    EXPECT_EQ(renderer.sprite->rect, glm::vec4(4, 0, 4, 4));
    ASSERT_NE(renderer.material, nullptr);
    EXPECT_EQ(renderer.material->Shader(), "Custom/Sprite 3D");
    // FF8000 gives 255, 128, 0; with no alpha digits the colour is opaque.
    EXPECT_EQ(renderer.material->tint.ToColor32(), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(renderer.material->GetInt("_Dimension"), 8);
    const auto palette = renderer.material->GetTexture("_PaletteMap");
    ASSERT_NE(palette, nullptr);
    // 8 is the width of the picture saved as palette.png, so the texture really came through the
    // address.
    EXPECT_EQ(palette->Width(), 8);

    struct Case
    {
        const char* field;
        const char* fragment;
    };
    // The four ways to fail: a cell the sheet does not have, an existing asset of the wrong kind
    // for each of the two fields, and a material that cannot be built because its texture is
    // missing.
    const Case cases[] = {
        {R"(sprite="sprites/icons[icons_9]")", "no asset at 'sprites/icons[icons_9]'"},
        {R"(sprite="materials/hero")", "is not a sprite"},
        {R"(material="sprites/icons[icons_0]")", "is not a material"},
        {R"(material="materials/broken")", "no asset at 'materials/broken'"},
    };
    for (const Case& c : cases)
    {
        const std::string text = std::string("<Object>\n<SpriteRenderer ") + c.field + "/>\n</Object>";
        // Only the broken material also writes to the log. The optional lets that one case set up
        // an expectation that lasts through the read, while the other cases expect none.
        std::optional<Testing::ExpectLog> unreadable;
        if (std::string_view(c.field).find("broken") != std::string_view::npos)
        {
            unreadable.emplace("names no picture at 'textures/none'");
        }
        try
        {
            library.Read(text, "stages/wrong.xml");
            ADD_FAILURE() << "read without error: " << c.field;
        }
        catch (const Core::Fields::XmlReadError& error)
        {
            EXPECT_EQ(error.Line(), 2);
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}
