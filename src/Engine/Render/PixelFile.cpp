/*
 * Packs a picture's pixels behind a short header, and reads them back only if the header still
 * fits the picture. Write and Read share one byte layout and must change together. Write reports
 * failure by throwing, while Read answers with no value, so that a caller can turn to the picture
 * itself.
 */
#include "Engine/Render/PixelFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace Engine
{
namespace
{

// A change of the layout needs other bytes here, or Read would take files in the old layout for
// new ones.
constexpr std::array<char, 4> MAGIC{'Q', 'P', 'X', '1'};
// The marker starts at 0, the width at 4, the height at 8 and the source size at 12, which makes
// 20 bytes. Read uses these offsets as plain numbers.
constexpr size_t HEADER_SIZE = 4 + 4 + 4 + 8;
// Wider than any picture of the pack; a larger record is a damaged file, not a size to allocate.
constexpr uint32_t LARGEST_SIDE = 16384;

// Shifting keeps the order the same on every machine: 300 in 4 bytes becomes 2C 01 00 00. `bytes`
// may be at most 8.
void PutLittle(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

uint64_t GetLittle(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        // The cast comes before the shift, as a byte would otherwise widen only to int, too narrow
        // for the upper four of eight bytes.
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

} // namespace

std::filesystem::path PixelFile::Beside(const std::filesystem::path& picture)
{
    std::filesystem::path decoded = picture;
    decoded.replace_extension(".pixels");
    return decoded;
}

void PixelFile::Write(const std::filesystem::path& picture)
{
    const std::uintmax_t sourceSize = std::filesystem::file_size(picture);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(picture.string().c_str()),
                                                                    &SDL_FreeSurface);
    if (loaded == nullptr)
    {
        throw std::runtime_error("cannot read picture " + picture.string() + ": " + IMG_GetError());
    }
    // Palette pictures and those without alpha end up in the same four-byte pixels here.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (rgba == nullptr)
    {
        throw std::runtime_error("cannot convert picture " + picture.string() + ": " + SDL_GetError());
    }
    std::string bytes(MAGIC.begin(), MAGIC.end());
    PutLittle(bytes, static_cast<uint32_t>(rgba->w), 4);
    PutLittle(bytes, static_cast<uint32_t>(rgba->h), 4);
    PutLittle(bytes, sourceSize, 8);
    const size_t stride = static_cast<size_t>(rgba->w) * 4U;
    for (int row = 0; row < rgba->h; ++row)
    {
        // SDL may pad its rows, so the step between rows is `pitch` while only `stride` bytes are
        // kept.
        const char* pixels = static_cast<const char*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        bytes.append(pixels, stride);
    }
    const std::filesystem::path file = Beside(picture);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a disk that filled up
    // at the end.
    out.close();
    if (!out)
    {
        throw std::runtime_error("cannot write " + file.string());
    }
}

int PixelFile::WriteForFolder(const std::filesystem::path& folder)
{
    int written = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        // The match is exact, case included, and passes over the ".pixels" files that appear
        // during the walk. A picture that fails ends the walk with its exception; files written
        // before it stay.
        if (entry.is_regular_file() && entry.path().extension() == ".png")
        {
            Write(entry.path());
            ++written;
        }
    }
    return written;
}

std::optional<DecodedPicture> PixelFile::Read(const std::filesystem::path& picture)
{
    std::error_code error;
    const std::uintmax_t sourceSize = std::filesystem::file_size(picture, error);
    if (error)
    {
        return std::nullopt;
    }
    std::ifstream in(Beside(picture), std::ios::binary);
    std::array<unsigned char, HEADER_SIZE> header{};
    // A decoded file that does not exist fails this read too, so opening it needs no test of its
    // own.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), MAGIC.data(), MAGIC.size()) != 0)
    {
        return std::nullopt;
    }
    const auto width = static_cast<uint32_t>(GetLittle(header.data() + 4, 4));
    const auto height = static_cast<uint32_t>(GetLittle(header.data() + 8, 4));
    // The sides are checked before anything is allocated from them.
    if (GetLittle(header.data() + 12, 8) != sourceSize || width == 0 || height == 0 || width > LARGEST_SIDE ||
        height > LARGEST_SIDE)
    {
        return std::nullopt;
    }
    DecodedPicture decoded{static_cast<int>(width), static_cast<int>(height), {}};
    decoded.rgba.resize(static_cast<size_t>(width) * height);
    const auto length = static_cast<std::streamsize>(decoded.rgba.size() * sizeof(uint32_t));
    // The pixels must end exactly where the file does: one byte more is refused like one byte
    // less.
    if (!in.read(reinterpret_cast<char*>(decoded.rgba.data()), length) ||
        in.peek() != std::ifstream::traits_type::eof())
    {
        return std::nullopt;
    }
    return decoded;
}

} // namespace Engine
