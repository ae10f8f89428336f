/*
 * Turns a tree of text sources into the files of a pack and a catalog that gives each listed file
 * an address, a kind and its options. BuildArtPack drives everything: it finds the sources by
 * extension, passes their text through a reader (ReadIndexMap, ReadPalettes, ReadSound), then
 * through a maker (PaletteStrip, Synthesise) where one is needed and an encoder (EncodePng,
 * EncodeWav), and writes the bytes out. Other sources are copied unchanged. Readers and encoders
 * work on memory alone, and a bad source ends the run with an ArtError, which names the source and
 * line when a reader finds the fault. The SVG drawings must already be rasterised in the output
 * folder, and the catalog is written last.
 */
#include "Authoring/Art/ArtPack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include <fmt/format.h>

namespace Authoring::Art
{

namespace
{

// ---------------------------------------------------------------------------
// Byte writing.

void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Writes the lowest `bytes` bytes of the value, lowest first, and drops the rest: 0x1234 with 2
// bytes gives 34 12. Deflate block lengths and WAV fields use this order, while PNG fields and the
// zlib checksum need PutBig32.
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The CRC-32 that PNG chunks carry, worked out a byte at a time through a table. The value is
// inverted on the way in and again on the way out, so passing an earlier result as `crc` continues
// the sum over the next piece of data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    // Built once, at the first call, and then shared by later calls.
    static const std::array<uint32_t, 256> TABLE = []
    {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
            {
                // One step for each bit of the byte: the low bit is shifted out, and if it was set
                // the reversed polynomial is mixed in.
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
    {
        crc = TABLE[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

// A chunk is the data's length, a four-letter type, the data and a checksum. The array has five
// places for the literal's closing zero, which is not written.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so `start` is taken after the
    // length has been written.
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// ---------------------------------------------------------------------------
// Text sources.

std::vector<std::string_view> Lines(std::string_view text)
{
    // The lines are views into `text`, so the caller's text must outlive them. Empty lines are
    // kept, because callers turn an index into a line number for their messages.
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The "<=" lets a text that ends in a newline yield a last empty line: "a\n" gives "a" and "".
    // Without a further newline, `end` is the text's size and `start` moves past it, which ends
    // the loop.
    while (start <= text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// With a space as separator, runs of spaces and tabs count as one gap and no empty words arise.
// With another separator each one ends a cell, so "a\t\tb" split at tabs gives "a", "" and "b".
std::vector<std::string> Words(std::string_view line, char separator = ' ')
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : line)
    {
        const bool gap = separator == ' ' ? (c == ' ' || c == '\t') : c == separator;
        if (gap)
        {
            if (!word.empty() || separator != ' ')
            {
                words.push_back(word);
            }
            word.clear();
        }
        else
        {
            word.push_back(c);
        }
    }
    // A separator at the very end leaves an empty last cell, which is kept: "a\t" gives "a" and
    // "". Palette reading relies on this to reject a stray tab instead of ignoring it.
    if (!word.empty() || (separator != ' ' && !words.empty()))
    {
        words.push_back(word);
    }
    return words;
}

// Blank lines and lines whose first visible character is '#' are skipped by the readers. ReadSound
// also depends on this: a line that passes has at least one word, so words[0] exists.
bool IsNote(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// Marked noreturn because the readers carry on after their checks as if the bad case could not
// occur. Lines count from 1.
[[noreturn]] void Fail(const std::string& sourceName, size_t line, const std::string& what)
{
    throw ArtError(fmt::format("{}:{}: {}", sourceName, line, what));
}

// Accepts the word only if all of it is a finite number. stod stops quietly at the first character
// it cannot use, so for "12hz" it reports 2 of 4 characters used, and the comparison of lengths
// rejects it. It also reads "inf" and "nan", which isfinite turns away.
double Number(const std::string& word, const std::string& sourceName, size_t line, const char* what)
{
    size_t used = 0;
    double value = 0.0;
    try
    {
        value = std::stod(word, &used);
    }
    catch (const std::exception&)
    {
        // A failed conversion is reported by the test below, along with the other bad cases. An
        // empty word would match a count of 0, so it is tested by itself.
        used = 0;
    }
    if (word.empty() || used != word.size() || !std::isfinite(value))
    {
        Fail(sourceName, line, fmt::format("{} '{}' is not a number", what, word));
    }
    return value;
}

// Returns the colour as 0xRRGGBBAA. Six digits get a full alpha: "#102030" becomes 0x102030FF,
// while "#10203080" stays 0x10203080.
uint32_t HexColour(const std::string& word, const std::string& sourceName, size_t line)
{
    // The shape is checked before stoul sees the word, since stoul would skip leading spaces, take
    // a sign and stop at a bad digit without complaint.
    const bool shaped = (word.size() == 7 || word.size() == 9) && word[0] == '#' &&
                        std::all_of(word.begin() + 1, word.end(), [](char c) { return std::isxdigit(c) != 0; });
    if (!shaped)
    {
        Fail(sourceName, line, fmt::format("colour '{}' is not #RRGGBB or #RRGGBBAA", word));
    }
    const uint32_t value = static_cast<uint32_t>(std::stoul(word.substr(1), nullptr, 16));
    return word.size() == 7 ? (value << 8) | 0xFFU : value;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as they are, so sources that are only copied reach the pack
    // byte for byte. Lines drops the carriage returns for the readers.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw ArtError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the missing folders first, so sources may be nested to any depth, and replaces a file that
// is already there.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        throw ArtError("cannot write " + path.string());
    }
}

/// The path below `root` with forward slashes and without its extension.
std::string Stem(const std::filesystem::path& file, const std::filesystem::path& root)
{
    // For root/ui/button.svg this gives "ui/button". Only the last extension goes, so "a.b.svg"
    // keeps "a.b".
    std::filesystem::path relative = std::filesystem::relative(file, root);
    relative.replace_extension();
    return relative.generic_string();
}

// Searches all folders below the root. The extension includes its dot and must match exactly, case
// included. A root that is missing or is not a folder counts as having no files.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& root, std::string_view extension)
{
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(root))
    {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file() && entry.path().extension() == extension)
        {
            files.push_back(entry.path());
        }
    }
    // The iterator's order is unspecified. Sorting makes the order of work, and so which bad
    // source is reported first, the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// ---------------------------------------------------------------------------
// Pictures.

std::vector<uint8_t> EncodePng(const Image& image)
{
    // The row copies below rely on this check: with fewer pixels than the size promises they would
    // read past the end. It also makes sure that `raw` is not empty.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4U)
    {
        throw ArtError("a picture's pixels do not match its size");
    }
    // Rows with the "none" filter, kept in stored deflate blocks: the pictures
    // are small, and the build needs no compression library for them.
    std::vector<uint8_t> raw;
    // Each row takes four bytes a pixel and one leading byte that names its filter, so a picture
    // 16 wide and 16 high needs 16 * 65 = 1040 bytes.
    const size_t stride = static_cast<size_t>(image.width) * 4U;
    raw.reserve((stride + 1) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
    {
        raw.push_back(0);
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // The zlib header: deflate with a 32 KB window. Read as one number, the two bytes must divide
    // by 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> zlib{0x78, 0x01};
    size_t at = 0;
    do
    {
        // A stored block has a 16-bit length, so 70000 bytes go out as one block of 65535 and one
        // of 4465.
        const size_t length = std::min<size_t>(raw.size() - at, 65535);
        // The lowest bit marks the last block, and the two zero bits above it mean "stored".
        // Stored blocks end on a whole byte, so each header can be written as a byte of its own.
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        PutLittle(zlib, static_cast<uint32_t>(length), 2);
        // The format repeats the length with its bits inverted, which lets a decoder notice a
        // damaged header.
        PutLittle(zlib, static_cast<uint32_t>(~length & 0xFFFFU), 2);
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    // The Adler-32 checksum that closes a zlib stream. It is taken over the unpacked rows, filter
    // bytes included, and not over the blocks.
    for (const uint8_t byte : raw)
    {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    PutBig32(zlib, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

// Reads one character per pixel. The column number goes into red unscaled, with full alpha: 'b'
// becomes (11, 0, 0, 255). A '.' becomes (0, 0, 0, 0), so alpha alone tells an empty pixel from
// column 0. Column n stands for the pixel that PaletteStrip puts at x = n.
Image ReadIndexMap(std::string_view text, const std::string& sourceName)
{
    std::vector<std::pair<size_t, std::string_view>> rows;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!IsNote(lines[i]))
        {
            // The line's place in the source is kept beside the row, since skipped notes would
            // otherwise shift the numbers in error messages.
            rows.emplace_back(i + 1, lines[i]);
        }
    }
    if (rows.empty())
    {
        Fail(sourceName, 1, "an index map needs at least one row");
    }
    Image image;
    // The first row sets the width for all. Spaces count towards a row's width, but the character
    // check then refuses them.
    image.width = static_cast<int>(rows.front().second.size());
    image.height = static_cast<int>(rows.size());
    image.rgba.reserve(static_cast<size_t>(image.width) * rows.size() * 4U);
    for (const auto& [line, row] : rows)
    {
        if (static_cast<int>(row.size()) != image.width)
        {
            Fail(sourceName, line, fmt::format("the row is {} wide where the first is {}", row.size(), image.width));
        }
        for (const char c : row)
        {
            int index = -1;
            if (c >= '0' && c <= '9')
            {
                index = c - '0';
            }
            else if (c >= 'a' && c <= 'f')
            {
                index = c - 'a' + 10;
            }
            else if (c != '.')
            {
                Fail(sourceName, line, fmt::format("'{}' is neither '.' nor a column 0-9, a-f", c));
            }
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(std::max(index, 0)), 0, 0,
                                                 static_cast<uint8_t>(index < 0 ? 0 : 255)});
        }
    }
    return image;
}

// Cells are split at tabs alone, so a name may contain spaces. An empty colour cell, such as one
// left by a tab at the line's end, fails in HexColour. Names must be unique because each one
// becomes a file name in BuildArtPack.
std::vector<Palette> ReadPalettes(std::string_view text, const std::string& sourceName)
{
    std::vector<Palette> palettes;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (IsNote(lines[i]))
        {
            continue;
        }
        const std::vector<std::string> cells = Words(lines[i], '\t');
        if (cells.size() < 2 || cells[0].empty())
        {
            Fail(sourceName, i + 1, "a palette is a name and at least one colour, tab-separated");
        }
        Palette palette;
        palette.name = cells[0];
        for (size_t c = 1; c < cells.size(); ++c)
        {
            palette.colours.push_back(HexColour(cells[c], sourceName, i + 1));
        }
        const bool taken = std::any_of(palettes.begin(), palettes.end(),
                                       [&](const Palette& other) { return other.name == palette.name; });
        if (taken)
        {
            Fail(sourceName, i + 1, fmt::format("the palette '{}' is named twice", palette.name));
        }
        palettes.push_back(std::move(palette));
    }
    return palettes;
}

// Makes a picture one pixel high with a pixel for each colour, in the palette's order. The order
// matters, as index maps refer to colours by position. The highest byte of a colour is red and the
// lowest is alpha, so 0x102030FF is stored as 10 20 30 FF.
Image PaletteStrip(const Palette& palette)
{
    Image strip;
    strip.width = static_cast<int>(palette.colours.size());
    strip.height = 1;
    for (const uint32_t colour : palette.colours)
    {
        strip.rgba.insert(strip.rgba.end(), {static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                                             static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
    }
    return strip;
}

// The material ties a strip to its number of colours, written as _Dimension. The two must agree,
// so both come from the same palette.
std::string PaletteMaterial(const Palette& palette, const std::string& stripAddress)
{
    return fmt::format("<Material shader=\"Sprite\">\n  <texture input=\"_PaletteMap\" address=\"{}\"/>\n"
                       "  <int input=\"_Dimension\" value=\"{}\"/>\n</Material>\n",
                       stripAddress, palette.colours.size());
}

// ---------------------------------------------------------------------------
// Sounds.

SoundRecipe ReadSound(std::string_view text, const std::string& sourceName)
{
    // The recipe keeps its own default sample rate unless a 'rate' line replaces it. That line may
    // stand anywhere, even after the notes, since notes are stored in seconds and become samples
    // only in Synthesise.
    SoundRecipe recipe;
    bool rateSet = false;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (IsNote(lines[i]))
        {
            continue;
        }
        const size_t line = i + 1;
        const std::vector<std::string> words = Words(lines[i]);
        // A second 'rate' line, or one with the wrong number of words, does not match here and so
        // reaches the error below.
        if (words[0] == "rate" && words.size() == 2 && !rateSet)
        {
            const double rate = Number(words[1], sourceName, line, "the rate");
            if (rate < 8000.0 || rate > 96000.0 || rate != std::floor(rate))
            {
                Fail(sourceName, line, "the rate is a whole number of hertz from 8000 to 96000");
            }
            recipe.sampleRate = static_cast<int>(rate);
            rateSet = true;
            continue;
        }
        if (words[0] != "note" || words.size() != 7)
        {
            Fail(sourceName, line, "expected 'rate HZ' once, or 'note START LENGTH WAVE FROM_HZ TO_HZ VOLUME'");
        }
        static const std::map<std::string, Note::Wave, std::less<>> WAVES{{"sine", Note::Wave::Sine},
                                                                          {"triangle", Note::Wave::Triangle},
                                                                          {"square", Note::Wave::Square},
                                                                          {"noise", Note::Wave::Noise}};
        Note note;
        note.start = Number(words[1], sourceName, line, "the start");
        note.length = Number(words[2], sourceName, line, "the length");
        const auto wave = WAVES.find(words[3]);
        if (wave == WAVES.end())
        {
            Fail(sourceName, line, fmt::format("the wave '{}' is not sine, triangle, square or noise", words[3]));
        }
        note.wave = wave->second;
        note.fromHz = Number(words[4], sourceName, line, "the first pitch");
        note.toHz = Number(words[5], sourceName, line, "the second pitch");
        note.volume = Number(words[6], sourceName, line, "the volume");
        // Synthesise sizes its buffer by the latest end and divides by the length, so a note must
        // last longer than zero. The limit of 5 seconds bounds the memory.
        if (note.start < 0.0 || note.length <= 0.0 || note.start + note.length > 5.0)
        {
            Fail(sourceName, line, "a note starts at 0 or later, lasts a while and ends within 5 seconds");
        }
        // Synthesise divides by the first pitch and raises the ratio of the two to a power, which
        // needs both above zero. Noise notes must give pitches too, although their sound does not
        // depend on them.
        if (note.fromHz <= 0.0 || note.toHz <= 0.0 || note.volume < 0.0 || note.volume > 1.0)
        {
            Fail(sourceName, line, "pitches are above 0 hertz and the volume is from 0 to 1");
        }
        recipe.notes.push_back(note);
    }
    if (recipe.notes.empty())
    {
        Fail(sourceName, 1, "a sound needs at least one note");
    }
    return recipe;
}

// Adds all notes into one buffer of doubles, scales that down if it is too loud, and rounds to
// 16-bit samples only at the end. Overlapping notes can therefore add up beyond full level without
// being clipped.
std::vector<int16_t> Synthesise(const SoundRecipe& recipe)
{
    const double rate = recipe.sampleRate;
    double end = 0.0;
    for (const Note& note : recipe.notes)
    {
        end = std::max(end, note.start + note.length);
    }
    std::vector<double> mix(static_cast<size_t>(std::ceil(end * rate)), 0.0);
    // A fixed start value makes a recipe give the same samples in every build. It must not be
    // zero, because the shifts below would then yield zero for ever. Later noise notes of a sound
    // carry on the sequence instead of repeating it.
    uint32_t noise = 0x2545F491U;
    for (const Note& note : recipe.notes)
    {
        const auto first = static_cast<size_t>(note.start * rate);
        const auto count = static_cast<size_t>(note.length * rate);
        double phase = 0.0;
        // The second test guards the buffer's end, since the start, the length and the total are
        // rounded separately.
        for (size_t n = 0; n < count && first + n < mix.size(); ++n)
        {
            const double t = static_cast<double>(n) / rate;
            const double progress = t / note.length;
            // Pitch glides evenly in octaves; the attack is a few milliseconds
            // so no note clicks, and the tail fades to silence by the end.
            const double hz = note.fromHz * std::pow(note.toHz / note.fromHz, progress);
            // The phase counts cycles and grows by each sample's own pitch, so the wave stays
            // continuous during a glide. From 220 to 880 Hz, halfway through the note the pitch is
            // 220 * 4^0.5 = 440 Hz.
            phase += hz / rate;
            // Keeps just the fraction of a cycle, from 0 up to 1, which the wave shapes below
            // expect.
            phase -= std::floor(phase);
            double value = 0.0;
            switch (note.wave)
            {
            case Note::Wave::Sine:
                value = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Note::Wave::Triangle:
                // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down.
                value = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Note::Wave::Square:
                // The square stays at its peak all the time, so at 0.6 its average power is a
                // little below that of a full sine, whose effective level is about 0.71.
                value = phase < 0.5 ? 0.6 : -0.6;
                break;
            case Note::Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit value to the range from -1 to just under 1.
                value = static_cast<double>(noise) / 2147483648.0 - 1.0;
                break;
            }
            const double attack = std::min(1.0, t / 0.004);
            // The exponential alone would stop at about 0.018 when the note ends, which could be
            // heard as a click. The linear factor brings it down to zero. Halfway through, the
            // level is 0.135 * 0.5, or about 0.07.
            const double decay = std::exp(-4.0 * progress) * (1.0 - progress);
            mix[first + n] += value * note.volume * attack * decay;
        }
    }
    double peak = 0.0;
    for (const double value : mix)
    {
        peak = std::max(peak, std::abs(value));
    }
    // Only loud sounds are changed, and all samples by the same factor, so the balance between
    // notes is kept: a peak of 1.9 halves everything. Quiet sounds are not raised.
    const double scale = peak > 0.95 ? 0.95 / peak : 1.0;
    std::vector<int16_t> samples;
    samples.reserve(mix.size());
    for (const double value : mix)
    {
        // After scaling no value exceeds 0.95, so the largest sample is 31129 and fits in 16 bits.
        samples.push_back(static_cast<int16_t>(std::lround(value * scale * 32767.0)));
    }
    return samples;
}

// Writes a 44-byte header and then the samples, as one channel of 16-bit PCM. The rate must be the
// one the samples were made with, or the sound plays at another pitch and speed.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2U);
    std::vector<uint8_t> wav{'R', 'I', 'F', 'F'};
    // The size of everything after this field: 4 bytes for "WAVE", 24 for the format block, 8 for
    // the data block's header, then the samples.
    PutLittle(wav, 36U + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(wav, 16, 4);
    PutLittle(wav, 1, 2); // plain samples
    PutLittle(wav, 1, 2); // one channel
    PutLittle(wav, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second, followed by the bytes per sample frame and the bits per sample. All three
    // follow from mono 16-bit samples and must change together.
    PutLittle(wav, static_cast<uint32_t>(sampleRate) * 2U, 4);
    PutLittle(wav, 2, 2);
    PutLittle(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLittle(wav, dataBytes, 4);
    for (const int16_t sample : samples)
    {
        PutLittle(wav, static_cast<uint16_t>(sample), 2);
    }
    return wav;
}

// ---------------------------------------------------------------------------
// The pack.

std::string DrawingBorder(std::string_view svg)
{
    // Searches the text without parsing it as XML. If the root element or the attribute is
    // missing, the result is empty, which the caller takes as "no border".
    const size_t root = svg.find("<svg");
    const size_t rootEnd = root == std::string_view::npos ? root : svg.find('>', root);
    if (rootEnd == std::string_view::npos)
    {
        return {};
    }
    // The search is limited to the root's opening tag, so a data-border on an inner element has no
    // effect.
    const std::string_view element = svg.substr(root, rootEnd - root);
    constexpr std::string_view KEY = "data-border=\"";
    const size_t at = element.find(KEY);
    if (at == std::string_view::npos)
    {
        return {};
    }
    const size_t start = at + KEY.size();
    const size_t end = element.find('"', start);
    return end == std::string_view::npos ? std::string() : std::string(element.substr(start, end - start));
}

// Handles one kind of source after another, each step writing its files and adding their catalog
// lines. The first problem ends the run with an exception. Files written by then stay, but the
// catalog from an earlier run is not touched, because it is written after all other steps.
void BuildArtPack(const std::filesystem::path& artSource, const std::filesystem::path& soundSource,
                  const std::filesystem::path& templateSource, const std::filesystem::path& output)
{
    std::vector<std::string> catalog;
    // A catalog line has five tab-separated cells: address, kind, an empty one, file and options.
    // Here the address is built from the file's own path; the steps that need a different address
    // add their line directly.
    const auto list = [&](const std::string& file, const char* kind, const std::string& options)
    { catalog.push_back(fmt::format("Assets/AssetCatalog/{}\t{}\t\t{}\t{}", file, kind, file, options)); };

    for (const auto& svg : FilesWithExtension(artSource, ".svg"))
    {
        const std::string file = "art/" + Stem(svg, artSource) + ".png";
        // The picture comes from an earlier build step and is only listed here. Without this check
        // the catalog would name a file that does not exist.
        if (!std::filesystem::exists(output / file))
        {
            throw ArtError(fmt::format("{}: the build has not rasterised it to {}", svg.string(), file));
        }
        const std::string border = DrawingBorder(ReadFile(svg));
        // The dungeon's drawings and those under tiles/ are the cells of tile maps; everything else is a sprite.
        const std::string stem = Stem(svg, artSource);
        const bool tile = stem.starts_with("dungeon/") || stem.starts_with("tiles/");
        // A drawing with data-border="8" gets the option "border=8"; one without the attribute
        // gets an empty cell.
        list(file, tile ? "Tile" : "Sprite", border.empty() ? std::string() : "border=" + border);
    }
    // Text read by the game as it is written: tiling data as text assets, selections, timelines and animator
    // controllers as themselves.
    for (const auto& [extension, kind] :
         {std::pair{".tiling", "TextAsset"}, std::pair{".pathrules", "TextAsset"},
          std::pair{".selection", "RandomizeAssetSelection"}, std::pair{".timeline", "TimelineAsset"},
          std::pair{".controller", "AnimatorController"}})
    {
        for (const auto& source : FilesWithExtension(artSource, extension))
        {
            // Stem removes the extension and it is put back here, so sources that differ only in
            // extension stay apart in the pack.
            const std::string file = "art/" + Stem(source, artSource) + extension;
            const std::string text = ReadFile(source);
            WriteFile(output / file, std::vector<uint8_t>(text.begin(), text.end()));
            list(file, kind, "");
        }
    }
    for (const auto& map : FilesWithExtension(artSource, ".idx"))
    {
        const std::string file = "art/" + Stem(map, artSource) + ".png";
        WriteFile(output / file, EncodePng(ReadIndexMap(ReadFile(map), map.string())));
        // Index maps keep exact texels: smoothing would blend one column into another.
        list(file, "Sprite", "sharp");
    }
    for (const auto& table : FilesWithExtension(artSource, ".tsv"))
    {
        // Other tables may lie among the art and are not palettes, so the file name decides. Each
        // folder can have its own palettes.tsv.
        if (table.filename() != "palettes.tsv")
        {
            continue;
        }
        const std::string folder = std::filesystem::relative(table.parent_path(), artSource).generic_string();
        // A table at the top gives the folder ".", which must not end up in an address. One in
        // "dungeon" gives the base "art/dungeon/".
        const std::string base = folder == "." ? std::string("art/") : "art/" + folder + "/";
        for (const Palette& palette : ReadPalettes(ReadFile(table), table.string()))
        {
            // Addresses are lower case, so the files are named that way too.
            std::string name = palette.name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const std::string strip = base + name + "_map.png";
            WriteFile(output / strip, EncodePng(PaletteStrip(palette)));
            list(strip, "Texture2D", "sharp");
            const std::string material = base + name + ".mat";
            // The material names the strip without ".png", while the file and its catalog line
            // have it.
            const std::string text = PaletteMaterial(palette, base + name + "_map");
            WriteFile(output / material, std::vector<uint8_t>(text.begin(), text.end()));
            list(material, "Material", "");
        }
    }
    // This table is optional, and only the one at the top of the art folder counts.
    if (const std::filesystem::path colours = artSource / "colours.tsv"; std::filesystem::exists(colours))
    {
        const std::string text = ReadFile(colours);
        WriteFile(output / "art/colours.tsv", std::vector<uint8_t>(text.begin(), text.end()));
        catalog.push_back("Assets/AssetCatalog/ScriptableObjects/GameColorDefinition.tsv\tGameColorDefinition\t\t"
                          "art/colours.tsv\t");
    }
    for (const auto& look : FilesWithExtension(artSource, ".look"))
    {
        // A look is presentation data read as it is written, so it is copied; its path below the looks folder
        // (its file name, for one outside it) gives its address.
        const std::filesystem::path looks = artSource / "looks";
        // A relative path that has to climb out begins with "..". So looks/boss/a.look is named
        // "boss/a", while ui/b.look is named "b".
        const bool outside = std::filesystem::relative(look, looks).generic_string().starts_with("..");
        const std::string name = outside ? look.stem().string() : Stem(look, looks);
        const std::string file = "looks/" + name + ".look";
        const std::string text = ReadFile(look);
        WriteFile(output / file, std::vector<uint8_t>(text.begin(), text.end()));
        catalog.push_back(fmt::format("Assets/AssetCatalog/Aesthetic/{}.asset\tAestheticData\t\t{}\t", name, file));
    }
    for (const auto& sound : FilesWithExtension(soundSource, ".sound"))
    {
        const std::string file = "sounds/" + Stem(sound, soundSource) + ".wav";
        const SoundRecipe recipe = ReadSound(ReadFile(sound), sound.string());
        WriteFile(output / file, EncodeWav(Synthesise(recipe), recipe.sampleRate));
        list(file, "AudioClip", "");
        // Each sound is also an audio item, the form in which buttons and triggers name what they play.
        const std::string stem = Stem(sound, soundSource);
        // The clip is named without its extension. A sound "ui/click" therefore gives
        // sounds/ui/click.wav and beside it sounds/ui/click.item, which refers to
        // "sounds/ui/click".
        const std::string item = fmt::format("<AudioItemDefinition clip=\"sounds/{}\" loop=\"false\"/>\n", stem);
        WriteFile(output / ("sounds/" + stem + ".item"), std::vector<uint8_t>(item.begin(), item.end()));
        catalog.push_back(
            fmt::format("Assets/AssetCatalog/audio/{}.asset\tAudioItemDefinition\t\tsounds/{}.item\t", stem, stem));
    }
    // Authored audio documents are read as written: named items (what the game's events play), the library of
    // music categories and items the audio manager loads, and the mixer settings the audio handler applies.
    const std::pair<const char*, const char*> audioDocuments[] = {
        {".item", "AudioItemDefinition"}, {".library", "AudioLibrary"}, {".mixes", "AudioSettings"}};
    for (const auto& [extension, kind] : audioDocuments)
    {
        for (const auto& document : FilesWithExtension(soundSource, extension))
        {
            const std::string stem = Stem(document, soundSource);
            const std::string file = "sounds/" + stem + extension;
            const std::string text = ReadFile(document);
            WriteFile(output / file, std::vector<uint8_t>(text.begin(), text.end()));
            // The address of a library has no "audio/" in front, unlike the items and the mixer
            // settings.
            const std::string folder = std::string_view(kind) == "AudioLibrary" ? "" : "audio/";
            catalog.push_back(fmt::format("Assets/AssetCatalog/{}{}.asset\t{}\t\t{}\t", folder, stem, kind, file));
        }
    }
    for (const auto& document : FilesWithExtension(templateSource, ".xml"))
    {
        // The documents at the top of the folder are the widget gallery's, drawn
        // with pictures it makes itself; the game's templates live in folders.
        if (document.parent_path() == templateSource)
        {
            continue;
        }
        const std::string stem = Stem(document, templateSource);
        const std::string text = ReadFile(document);
        WriteFile(output / ("templates/" + stem + ".xml"), std::vector<uint8_t>(text.begin(), text.end()));
        catalog.push_back(fmt::format("Assets/AssetCatalog/{}.prefab\tGameObject\t\ttemplates/{}.xml\t", stem, stem));
    }
    for (const auto& graph : FilesWithExtension(templateSource, ".graph"))
    {
        // A state graph is text that the object running it reads, addressed by its path like a template.
        const std::string stem = Stem(graph, templateSource);
        const std::string text = ReadFile(graph);
        WriteFile(output / ("templates/" + stem + ".graph"), std::vector<uint8_t>(text.begin(), text.end()));
        catalog.push_back(fmt::format("Assets/AssetCatalog/{}.graph\tTextAsset\t\ttemplates/{}.graph\t", stem, stem));
    }
    // Sorting makes the catalog independent of the order of the steps above, so the same sources
    // give the same bytes.
    std::sort(catalog.begin(), catalog.end());
    std::string text;
    for (const std::string& line : catalog)
    {
        text += line + "\n";
    }
    WriteFile(output / "catalog.tsv", std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace Authoring::Art
