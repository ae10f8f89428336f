#pragma once
/// The game's pictures and sounds are written as text and made at build time:
/// vector drawings are rasterised by the build, character sprites come from
/// index maps with a palette per family, and short sounds are synthesised from
/// note recipes. This writes the pictures and sounds that are not drawings and
/// the catalog of everything with the screens' templates, so that the folder is
/// the pack the user interface is read from.
///
/// Index map (".idx"): one row of characters per pixel row, top first; "."
/// is clear, "0"-"9" and "a"-"f" are palette columns 0-15. Lines starting with
/// "#" are notes.
///
/// Palettes ("palettes.tsv" beside the maps): a name, then one "#RRGGBB" or
/// "#RRGGBBAA" colour per column, tab-separated. Each palette becomes a strip
/// texture "<name>_map" and a material "<name>" that paints an index map in it.
///
/// Sound (".sound"): "rate HZ" once at most, then lines
/// "note START LENGTH WAVE FROM_HZ TO_HZ VOLUME" (seconds; waves sine, triangle,
/// square, noise); each note glides from its first pitch to its second and
/// dies away over its length, and the notes are mixed.
///
/// Look (".look"): presentation data in its own text form, copied as it is; the
/// file name is the look's name, so looks are addressed "Aesthetic/<name>".
///
/// Drawings (".svg") may carry `data-border="N"` or "LEFT:BOTTOM:RIGHT:TOP"
/// (pixels) on their root element: the edges that keep their size when sliced.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Authoring::Art
{

/// A fault in an art source, naming the file and line.
class ArtError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Four bytes a pixel, red, green, blue, alpha, rows from the top.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

std::vector<uint8_t> EncodePng(const Image& image);
/// The red byte of each pixel is its palette column; clear pixels have alpha 0.
Image ReadIndexMap(std::string_view text, const std::string& sourceName);

struct Palette
{
    std::string name;
    /// Packed 0xRRGGBBAA.
    std::vector<uint32_t> colours;
};
std::vector<Palette> ReadPalettes(std::string_view text, const std::string& sourceName);
/// One row of the palette's colours, as the palette material reads it.
Image PaletteStrip(const Palette& palette);
/// The material document that paints an index map through `stripAddress`.
std::string PaletteMaterial(const Palette& palette, const std::string& stripAddress);

struct Note
{
    double start = 0.0;
    double length = 0.0;
    enum class Wave
    {
        Sine,
        Triangle,
        Square,
        Noise,
    } wave = Wave::Sine;
    double fromHz = 440.0;
    double toHz = 440.0;
    double volume = 1.0;
};
struct SoundRecipe
{
    int sampleRate = 22050;
    std::vector<Note> notes;
};
SoundRecipe ReadSound(std::string_view text, const std::string& sourceName);
/// The mixed notes as 16-bit samples, scaled down only when they would clip.
std::vector<int16_t> Synthesise(const SoundRecipe& recipe);
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

/// The `data-border` of a drawing's root element; empty when it has none.
std::string DrawingBorder(std::string_view svg);

/// Writes the user interface's pack into `output`: the index maps, palettes and
/// sounds of `artSource` and `soundSource`, a copy of every template in the
/// folders of `templateSource` (those at its top are the widget gallery's), and `output`/catalog.tsv listing them with
/// the drawings, whose rasterised pictures the build has already put at `output`/art/<path>.png. Addresses are
/// "art/<path>", "sounds/<name>" and the template's path, without extensions; "colours.tsv" of the art source becomes
/// the game's colour table, and each sound is also the audio item "audio/<name>". Throws ArtError at the first faulty
/// source or missing picture.
void BuildArtPack(const std::filesystem::path& artSource, const std::filesystem::path& soundSource,
                  const std::filesystem::path& templateSource, const std::filesystem::path& output);

} // namespace Authoring::Art
