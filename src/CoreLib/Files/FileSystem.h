#pragma once
/// File and folder operations: deleting paths, writing a text file in an
/// encoding, copying a folder tree, recursive listings, and selecting paths by
/// a wildcard path pattern or by regular expressions with exclusions.
///
/// Nothing here logs. Failures of the file system (a missing folder, denied
/// access, a bad path) reach the caller as std::filesystem::filesystem_error;
/// a malformed expression as std::regex_error. Listings are sorted by path so
/// that they come out the same on every machine, and every path they give
/// uses "/" as its separator.

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Core
{

/// A folder that an operation needs is not there.
class DirectoryNotFoundError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TextEncoding
{
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    /// Characters above U+00FF become "?".
    Latin1,
    /// Characters above U+007F become "?".
    Ascii,
};

namespace FileSystem
{

/// The name ending of the editor's side files, which listings leave out unless asked.
constexpr std::string_view META_FILE = ".meta";

/// DeleteAtPath for each path, in order.
void DeleteAtPaths(std::span<const std::string> paths);
/// Deletes the folder at the path with everything below it, or the file there (also a read-only one);
/// nothing for an empty path or one where nothing exists.
void DeleteAtPath(std::string_view path);

/// Creates or truncates the file and writes the content (UTF-8) in `encoding`, without a byte-order mark.
/// Without an encoding nothing is written.
void CreateFile(std::string_view path, std::string_view content, std::optional<TextEncoding> encoding);

/// Every file (then every folder) below the pattern's base folder that the pattern matches, as a regular
/// expression made from it: "*" becomes ".*", "?" becomes ".", a backslash becomes "/"; any other character
/// keeps its meaning in an expression. The match is not anchored and ignores case. The base folder is the
/// folder of the part before the first "*". Files ending with ".meta" are left out unless asked for.
std::vector<std::string> GetFilesAndFoldersByPattern(std::string_view pathPattern, bool includeMetaFiles);

/// The paths, "/"-separated, that some inclusion expression matches anywhere (ignoring case) and whose
/// lower-case text contains none of the non-empty exclusion texts; each path once, in the order it was first
/// added, expression by expression. Blank expressions add nothing.
std::vector<std::string> FilterByPattern(std::span<const std::string> paths,
                                         std::span<const std::string> inclusionPatterns,
                                         std::span<const std::string> exclusions = {});

/// Copies the files directly in the source folder into the destination, overwriting, and with
/// `copySubDirs` every subfolder likewise, recursively. A missing source throws DirectoryNotFoundError
/// before anything is created.
void CopyDirectory(const std::filesystem::path& sourceDirName, const std::filesystem::path& destDirName,
                   bool copySubDirs);

/// Every file below the folder, at any depth, whose name matches the wildcard pattern ("*" and "?").
std::vector<std::string> ListFilesRecursive(const std::filesystem::path& basePath, std::string_view fileType);
/// Every folder below the folder, at any depth, whose name matches the wildcard pattern.
std::vector<std::string> ListDirectoriesRecursive(const std::filesystem::path& basePath, std::string_view dirName);

/// Whether a name matches a wildcard pattern of "*" (any run) and "?" (any one character), case-sensitively.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

} // namespace FileSystem
} // namespace Core
