/*
 * Deletes, writes, lists, filters and copies files and folders. The listing functions share
 * ListRecursive, which returns sorted paths with forward slashes; GetFilesAndFoldersByPattern then
 * turns its wildcards into a regular expression and leaves the matching to FilterByPattern,
 * whereas the other two test bare names with MatchesWildcard. CreateFile converts UTF-8 content
 * through Encode before it opens the file. Failures of the filesystem calls surface as exceptions,
 * except in MakeWritable, which ignores them.
 */
#include "CoreLib/Files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <regex>
#include <unordered_set>

#include "CoreLib/Text/StringExtensions.h"

namespace Core::FileSystem
{
namespace fs = std::filesystem;

namespace
{
std::string Normalised(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Changes only the bytes 'A' to 'Z', so multi-byte UTF-8 sequences pass through intact and the
// result does not depend on the locale.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// Adds the two owner bits and keeps the others. An error is dropped because this only prepares a
// removal, and the removal reports its own failure.
void MakeWritable(const fs::path& path)
{
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ignored);
}

/// The folder of a path: everything before its last separator ("a/b/" gives "a/b").
std::string FolderOf(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last));
}

// Directory iteration has no defined order; sorting by byte value makes results repeatable, with
// "B" before "a".
std::vector<std::string> Sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Throws when the base does not exist. Each path starts with the base as given, so listing "."
// yields "./a.txt" rather than "a.txt".
template <typename Keep>
std::vector<std::string> ListRecursive(const fs::path& base, Keep keep)
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
    {
        if (keep(entry))
        {
            paths.push_back(entry.path().generic_string());
        }
    }
    return Sorted(std::move(paths));
}

// For the unit 0x20AC, big endian appends the bytes 20 AC and little endian AC 20.
void AppendUtf16(std::string& out, char16_t unit, bool bigEndian)
{
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

std::string Encode(std::string_view content, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
    {
        // UTF-8 is copied byte for byte, without decoding or validation.
        return std::string(content);
    }
    std::string bytes;
    // Two bytes of output per input byte is enough for UTF-16: ASCII doubles, and longer sequences
    // grow less or not at all.
    bytes.reserve(content.size() * 2);
    std::size_t pos = 0;
    while (pos < content.size())
    {
        // DecodeUtf8 moves pos past the character it reads; nothing else advances this loop.
        const char32_t cp = Detail::DecodeUtf8(content, pos);
        switch (encoding)
        {
        case TextEncoding::Latin1:
            // A character that does not fit becomes one '?', however many UTF-8 bytes it had.
            // U+00E9 is kept as byte E9 in Latin-1 but turns into '?' in ASCII.
            bytes += cp <= 0xFF ? static_cast<char>(cp) : '?';
            break;
        case TextEncoding::Ascii:
            bytes += cp <= 0x7F ? static_cast<char>(cp) : '?';
            break;
        default:
        {
            // Any encoding not named above is written as UTF-16, little endian unless it is
            // Utf16BigEndian. No byte order mark is added.
            const bool bigEndian = encoding == TextEncoding::Utf16BigEndian;
            // Code points beyond 16 bits need a surrogate pair, ten bits in each half. U+1F600
            // leaves 0xF600 after the subtraction, which gives D83D and then DE00.
            if (cp >= 0x10000)
            {
                AppendUtf16(bytes, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), bigEndian);
                AppendUtf16(bytes, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), bigEndian);
            }
            else
            {
                AppendUtf16(bytes, static_cast<char16_t>(cp), bigEndian);
            }
            break;
        }
        }
    }
    return bytes;
}
} // namespace

// Works in the given order and stops at the first exception. A path that vanished with a folder
// deleted earlier in the list is simply skipped.
void DeleteAtPaths(std::span<const std::string> paths)
{
    for (const std::string& path : paths)
    {
        DeleteAtPath(path);
    }
}

void DeleteAtPath(std::string_view path)
{
    if (path.empty())
    {
        return;
    }
    const fs::path target(path);
    if (fs::is_directory(target))
    {
        // Permissions are opened up before remove_all, since a read-only file can block its own
        // removal on Windows.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(target))
        {
            MakeWritable(entry.path());
        }
        fs::remove_all(target);
        return;
    }
    if (fs::exists(target))
    {
        MakeWritable(target);
        fs::remove(target);
    }
}

void CreateFile(std::string_view path, std::string_view content, std::optional<TextEncoding> encoding)
{
    // Without an encoding the call returns before touching the file, so existing content stays.
    if (!encoding.has_value())
    {
        return;
    }
    // Encoding comes before opening, because opening truncates: if the conversion throws, the old
    // file is still whole.
    const std::string bytes = Encode(content, *encoding);
    // Binary mode keeps line ends as given and stops Windows from inserting bytes into UTF-16
    // output. The parent folder must already exist, as a stream creates none.
    std::ofstream file(fs::path(path), std::ios::binary | std::ios::trunc);
    if (!file)
    {
        throw fs::filesystem_error("cannot create the file", fs::path(path),
                                   std::error_code(errno, std::generic_category()));
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
    {
        throw fs::filesystem_error("cannot write the file", fs::path(path),
                                   std::error_code(errno, std::generic_category()));
    }
}

std::vector<std::string> GetFilesAndFoldersByPattern(std::string_view pathPattern, bool includeMetaFiles)
{
    const std::string folder = FolderOf(pathPattern.substr(0, pathPattern.find('*')));
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);

    std::vector<std::string> paths =
        ListRecursive(base,
                      [includeMetaFiles](const fs::directory_entry& entry)
                      {
                          if (!entry.is_regular_file())
                          {
                              return false;
                          }
                          // Only the file name is lowered, so META_FILE itself has to be lower
                          // case for this test to match.
                          return includeMetaFiles || !LowerAscii(entry.path().filename().string()).ends_with(META_FILE);
                      });
    const std::vector<std::string> folders =
        ListRecursive(base, [](const fs::directory_entry& entry) { return entry.is_directory(); });
    // Files come before folders, each group sorted, and FilterByPattern keeps that order for its
    // single pattern.
    paths.insert(paths.end(), folders.begin(), folders.end());

    std::string expression;
    for (const char c : pathPattern)
    {
        // "*" becomes ".*", "?" becomes "." and a backslash becomes "/", to agree with the
        // normalised paths it is matched against.
        expression += c == '*' ? std::string(".*") : c == '?' ? std::string(".") : c == '\\' ? "/" : std::string(1, c);
    }
    const std::string patterns[] = {expression};
    return FilterByPattern(paths, patterns);
}

// Returns the normalised paths, grouped by pattern and in input order within each. Patterns are
// case-insensitive expressions that may match anywhere in a path, while exclusions are plain
// substrings compared in lower case. A malformed pattern throws std::regex_error.
std::vector<std::string> FilterByPattern(std::span<const std::string> paths,
                                         std::span<const std::string> inclusionPatterns,
                                         std::span<const std::string> exclusions)
{
    std::vector<std::string> normalised;
    normalised.reserve(paths.size());
    for (const std::string& path : paths)
    {
        normalised.push_back(Normalised(path));
    }
    std::vector<std::string> excluded;
    for (const std::string& exclusion : exclusions)
    {
        std::string text = LowerAscii(Normalised(exclusion));
        // An empty exclusion is found in every string and would drop all paths.
        if (!text.empty())
        {
            excluded.push_back(std::move(text));
        }
    }

    std::vector<std::string> result;
    std::unordered_set<std::string> added;
    for (const std::string& pattern : inclusionPatterns)
    {
        if (IsBlank(pattern))
        {
            continue;
        }
        // An escaped backslash in an expression stands for a separator, like a backslash in a path.
        std::string text = pattern;
        // Only doubled backslashes are replaced, so single ones such as in "\d" keep their meaning
        // as escapes.
        for (std::size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 1))
        {
            text.replace(at, 2, "/");
        }
        const std::regex expression(text, std::regex::ECMAScript | std::regex::icase);
        for (const std::string& path : normalised)
        {
            if (!std::regex_search(path, expression))
            {
                continue;
            }
            const std::string lower = LowerAscii(path);
            const bool isExcluded = std::any_of(excluded.begin(), excluded.end(), [&lower](const std::string& e)
                                                { return lower.find(e) != std::string::npos; });
            // A path matched by several patterns is listed once, at the first. The set compares
            // exact case, so "A.txt" and "a.txt" both stay.
            if (!isExcluded && added.insert(path).second)
            {
                result.push_back(path);
            }
        }
    }
    return result;
}

// Merges into the destination: missing folders are created, files of the same name are
// overwritten, and files found only in the destination remain.
void CopyDirectory(const fs::path& sourceDirName, const fs::path& destDirName, bool copySubDirs)
{
    if (!fs::is_directory(sourceDirName))
    {
        throw DirectoryNotFoundError("Source directory does not exist or could not be found: " +
                                     sourceDirName.string());
    }
    fs::create_directories(destDirName);
    // Subfolders are set aside until this folder's iteration has ended, so its files are copied
    // first and no iterator stays open during the recursion.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDirName))
    {
        if (entry.is_directory())
        {
            folders.push_back(entry.path());
        }
        else
        {
            fs::copy_file(entry.path(), destDirName / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
    if (!copySubDirs)
    {
        return;
    }
    for (const fs::path& folder : folders)
    {
        CopyDirectory(folder, destDirName / folder.filename(), true);
    }
}

std::vector<std::string> ListFilesRecursive(const fs::path& basePath, std::string_view fileType)
{
    // The wildcard must cover the whole file name, and case counts; folders in the path play no
    // part.
    return ListRecursive(
        basePath, [fileType](const fs::directory_entry& entry)
        { return entry.is_regular_file() && MatchesWildcard(entry.path().filename().string(), fileType); });
}

std::vector<std::string> ListDirectoriesRecursive(const fs::path& basePath, std::string_view dirName)
{
    return ListRecursive(
        basePath, [dirName](const fs::directory_entry& entry)
        { return entry.is_directory() && MatchesWildcard(entry.path().filename().string(), dirName); });
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    // Greedy match with one remembered star: linear in practice, no recursion.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // The star first stands for nothing. Its place and the current position in the name
            // are remembered so that a later mismatch can return here.
            starAt = p++;
            resumeAt = n;
        }
        else if (starAt != std::string_view::npos)
        {
            // Lets the last star swallow one more character and retries behind it. With "a*b" and
            // "abcb", the star first takes nothing, then "b", then "bc", after which the final "b"
            // matches.
            p = starAt + 1;
            n = ++resumeAt;
        }
        else
        {
            return false;
        }
    }
    // Stars left over match the empty rest, so "ab*" accepts "ab"; anything else left in the
    // pattern means no match.
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}

} // namespace Core::FileSystem
