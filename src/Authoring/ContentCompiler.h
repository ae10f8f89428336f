#pragma once
/// Turns a content folder into the game-data pack that the client loads.
///
/// The content folder holds "Data/TSV" (sheets, at any depth), "Data/XML"
/// (the file list and its documents) and "Levels" (pre-made dungeon maps, one
/// XML document each). The pack is a folder of game-data files
/// and, under "Json", their readable forms. Compiling the same content gives
/// the same bytes.
///
/// The pack is built in full beside the output folder and only then put in its
/// place, so a failed compile leaves the previous pack as it was. Every
/// problem that is logged while compiling fails the compile as well.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Core::Data
{

struct CompileResult
{
    bool succeeded = false;
    /// Each problem on its own line, naming the file and the line or cell.
    std::vector<std::string> errors;
    /// The files of the pack, in writing order, relative to the output folder.
    std::vector<std::string> files;
};

class ContentCompiler
{
public:
    using Pack = std::map<std::string, std::vector<std::uint8_t>>;

    explicit ContentCompiler(std::filesystem::path source);

    /// The pack's files by relative name; an ImportError on bad content.
    Pack Compile() const;
    /// Compiles and, when nothing went wrong, replaces the folder `output` with the new pack.
    CompileResult Run(const std::filesystem::path& output) const;

private:
    std::filesystem::path m_source;
};

/// Writes `pack` to `output`, building it beside the folder first and swapping it in.
void WritePackAside(const ContentCompiler::Pack& pack, const std::filesystem::path& output);

} // namespace Core::Data
