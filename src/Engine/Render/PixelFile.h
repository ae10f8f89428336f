#pragma once
/// Pictures kept decoded beside their compressed files, so that loading one is a single read with nothing to
/// inflate or convert: the user interface's pack writes one for each of its PNG pictures when it is built.
///
/// A decoded file has the picture's name with the extension ".pixels": the four bytes "QPX1", the width and the
/// height (32-bit, little-endian), the byte size of the compressed file it was made from (64-bit, little-endian),
/// then the pixels as the renderer keeps them (RGBA bytes, row by row, the top row first, no padding). A decoded
/// file whose size record no longer matches its picture, or that is cut short, is passed over for the picture.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Engine
{

struct DecodedPicture
{
    int width = 0;
    int height = 0;
    /// Packed as `PackRgba` packs them.
    std::vector<uint32_t> rgba;
};

class PixelFile
{
public:
    /// Where the decoded file of `picture` lives.
    static std::filesystem::path Beside(const std::filesystem::path& picture);
    /// Writes the decoded file of `picture`, decoded as the renderer decodes it; throws when it cannot.
    static void Write(const std::filesystem::path& picture);
    /// Writes the decoded file of every PNG picture in `folder` and below; how many were written.
    static int WriteForFolder(const std::filesystem::path& folder);
    /// The pixels of `picture` from its decoded file; none when there is none or it does not fit the picture.
    static std::optional<DecodedPicture> Read(const std::filesystem::path& picture);
};

} // namespace Engine
