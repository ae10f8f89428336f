/*
 * Checks the readers of the art sources and the pack built from them. The first two tests work on
 * text in memory: faulty sources must raise an error that names file and line, and a sound recipe
 * is followed from its text through samples to WAV bytes. The last writes a small source tree,
 * tries the build before and after the rasterised drawings exist, and compares the catalogue and
 * several written files with what the sources call for. Its sources and output sit in two
 * temporary folders that go away with the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Authoring/Art/ArtPack.h"

namespace
{
namespace fs = std::filesystem;
using namespace Authoring::Art;

// A temporary folder that lives as long as the object. The process id in its name keeps
// simultaneous test runs apart, and the given name keeps two folders of one test apart.
class Folder
{
public:
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / ("quarrin-art-" + name + "-" + std::to_string(::getpid())))
    {
        // A run that was killed never reached the destructor, and its process id can come round
        // again, so leftovers go first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories((path / relative).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before the build reads it.
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, so a missing output shows as a text
    // mismatch.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(path / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path path;
};

} // namespace

TEST(ArtPackTest, FaultySourcesNameTheirFileAndLine)
{
    struct Case
    {
        const char* kind;
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"map", "# a note\n..11\n.1\n", "map.idx:3: the row is 2 wide where the first is 4"},
        {"map", "..x.\n", "map.idx:1: 'x' is neither '.' nor a column"},
        {"map", "# only notes\n", "map.idx:1: an index map needs at least one row"},
        {"palette", "Moss\t#123456\t#12345\n", "palette.tsv:1: colour '#12345' is not #RRGGBB"},
        {"palette", "Moss\t#123456\nMoss\t#654321\n", "palette.tsv:2: the palette 'Moss' is named twice"},
        {"palette", "Moss\n", "palette.tsv:1: a palette is a name and at least one colour"},
        {"sound", "note 0 0.1 hum 440 440 0.5\n", "sound.sound:1: the wave 'hum' is not sine"},
        {"sound", "note 0 0.1 sine 440 440 1.5\n", "sound.sound:1: pitches are above 0 hertz and the volume"},
        {"sound", "note 4 2 sine 440 440 0.5\n", "sound.sound:1: a note starts at 0 or later"},
        {"sound", "rate 22050\nrate 44100\nnote 0 0.1 sine 1 1 1\n", "sound.sound:2: expected 'rate HZ' once"},
        {"sound", "note 0 0.1x sine 440 440 0.5\n", "sound.sound:1: the length '0.1x' is not a number"},
        {"sound", "rate 22050\n", "sound.sound:1: a sound needs at least one note"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            if (std::string(c.kind) == "map")
            {
                ReadIndexMap(c.text, "map.idx");
            }
            else if (std::string(c.kind) == "palette")
            {
                ReadPalettes(c.text, "palette.tsv");
            }
            else
            {
                ReadSound(c.text, "sound.sound");
            }
            // Reached only when the reader accepted the text; without it a fault that is no longer
            // found would pass unseen.
            ADD_FAILURE() << "read without a fault";
        }
        catch (const ArtError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(ArtPackTest, SoundsStartSoftlyNeverClipAndLastUntilTheirLastNote)
{
    // Both notes are at full volume and overlap from 0.1 to 0.25 seconds, so their sum can pass
    // full scale there. The second ends last, at 0.1 + 0.4 = 0.5 seconds, which sets the length.
    const SoundRecipe recipe = ReadSound("# two loud notes over each other\nrate 8000\n"
                                         "note 0 0.25 square 200 100 1\nnote 0.1 0.4 sine 300 600 1\n",
                                         "loud.sound");
    const std::vector<int16_t> samples = Synthesise(recipe);
    ASSERT_EQ(samples.size(), 4000U); // half a second at 8000 a second
    // The largest swing may be a negative sample, so magnitudes are compared.
    const auto peak = std::max_element(samples.begin(), samples.end(),
                                       [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    // Mixed to above full scale, the whole sound is scaled down to just below it.
    EXPECT_NEAR(std::abs(*peak), 0.95 * 32767, 2);
    // No click at either end.
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples.back()), 200);

    const std::vector<uint8_t> wav = EncodeWav(samples, recipe.sampleRate);
    // A header of 44 bytes and two bytes a sample: 44 + 4000 * 2 = 8044.
    ASSERT_EQ(wav.size(), 44U + samples.size() * 2U);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The sample rate begins at byte 24, low byte first; 8000 fits in the two bytes read here, as
    // 64 + 31 * 256.
    EXPECT_EQ(wav[24] | (wav[25] << 8), 8000);
}

TEST(ArtPackTest, ThePackListsEveryPictureSoundMaterialLookAndTemplateAndWantsEveryDrawingRasterised)
{
    Folder art("source");
    art.Write("kit/panel.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" data-border=\"2:1:2:3\"></svg>");
    art.Write("icons/coin.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"></svg>");
    art.Write("characters/blob.idx", "# a blob\n.1.\n121\n");
    art.Write("characters/palettes.tsv", "# families\nMossfolk\t#00000000\t#2F3B1F\t#6FA24B80\n");
    art.Write("colours.tsv", "Ink\t0.29\t0.18\t0.15\t1\n");
    art.Write("looks/BlobLook.look", "icon\tSprite\tart/characters/blob\t\tasset\n");
    art.Write("sounds/tap.sound", "note 0 0.05 triangle 900 520 0.7\n");
    art.Write("templates/kit/button.xml", "<Object name=\"Button\"/>");
    art.Write("templates/gallery.xml", "<Object name=\"Gallery\"/>");
    Folder output("output");

    // The build rasterises the drawings first; without them the pack is refused.
    EXPECT_THROW(BuildArtPack(art.path, art.path / "sounds", art.path / "templates", output.path), ArtError);
    output.Write("art/kit/panel.png", "png");
    output.Write("art/icons/coin.png", "png");
    BuildArtPack(art.path, art.path / "sounds", art.path / "templates", output.path);

    // The lines stand in byte order of their paths, capitals before small letters. A drawing's
    // data-border turns up in the last column, pictures made from index maps and palettes are
    // marked sharp, and the palette Mossfolk gives both a material and a map under its name in
    // small letters. The gallery template, directly in the templates folder, gets no line.
    EXPECT_EQ(
        output.Read("catalog.tsv"),
        "Assets/AssetCatalog/Aesthetic/BlobLook.asset\tAestheticData\t\tlooks/BlobLook.look\t\n"
        "Assets/AssetCatalog/ScriptableObjects/GameColorDefinition.tsv\tGameColorDefinition\t\tart/colours.tsv\t\n"
        "Assets/AssetCatalog/art/characters/blob.png\tSprite\t\tart/characters/blob.png\tsharp\n"
        "Assets/AssetCatalog/art/characters/mossfolk.mat\tMaterial\t\tart/characters/mossfolk.mat\t\n"
        "Assets/AssetCatalog/art/characters/mossfolk_map.png\tTexture2D\t\tart/characters/mossfolk_map.png\tsharp\n"
        "Assets/AssetCatalog/art/icons/coin.png\tSprite\t\tart/icons/coin.png\t\n"
        "Assets/AssetCatalog/art/kit/panel.png\tSprite\t\tart/kit/panel.png\tborder=2:1:2:3\n"
        "Assets/AssetCatalog/audio/tap.asset\tAudioItemDefinition\t\tsounds/tap.item\t\n"
        "Assets/AssetCatalog/kit/button.prefab\tGameObject\t\ttemplates/kit/button.xml\t\n"
        "Assets/AssetCatalog/sounds/tap.wav\tAudioClip\t\tsounds/tap.wav\t\n");
    EXPECT_EQ(
        output.Read("art/characters/mossfolk.mat"),
        "<Material shader=\"Sprite\">\n  <texture input=\"_PaletteMap\" address=\"art/characters/mossfolk_map\"/>\n"
        "  <int input=\"_Dimension\" value=\"3\"/>\n</Material>\n");
    EXPECT_EQ(output.Read("looks/BlobLook.look"), art.Read("looks/BlobLook.look"));
    EXPECT_EQ(output.Read("sounds/tap.item"), "<AudioItemDefinition clip=\"sounds/tap\" loop=\"false\"/>\n");

    // The index map keeps its columns exactly in the red byte; clear pixels are clear.
    const Image blob = ReadIndexMap(art.Read("characters/blob.idx"), "blob.idx");
    ASSERT_EQ(blob.width, 3);
    ASSERT_EQ(blob.height, 2);
    // Four bytes a pixel, top row first: .1. gives clear, 1, clear and 121 gives 1, 2, 1, with
    // alpha 255 wherever a column is named.
    const std::vector<uint8_t> expected{0, 0, 0, 0, 1, 0, 0, 255, 0, 0, 0, 0, 1, 0, 0, 255, 2, 0, 0, 255, 1, 0, 0, 255};
    EXPECT_EQ(blob.rgba, expected);
    const std::string png = output.Read("art/characters/blob.png");
    // A PNG file starts with a byte outside ASCII, and the three letters follow it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}
