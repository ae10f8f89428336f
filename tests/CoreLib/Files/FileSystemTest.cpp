/*
 * Exercises the file helpers against real files in a scratch folder that the fixture creates
 * before each test and removes afterwards. Touch builds the input tree and returns paths with
 * forward slashes, which the tests compare directly with the listings, while Read fetches raw
 * bytes to check written content. Two ways of matching are covered and differ in case handling:
 * the pattern search and the filter ignore case, while the wildcard listings respect it.
 */
#include "CoreLib/Files/FileSystem.h"

#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace FileSystem = Core::FileSystem;
using Paths = std::vector<std::string>;

class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests run in parallel processes, and other checkouts may run the same test at the same time, so
        // each process has a folder of its own.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name and the process id together make the folder unique. The generic form uses
        // forward slashes, which the tests rely on when they append "/..." to m_root and compare
        // whole strings.
        m_root = (fs::path(::testing::TempDir()) / ("quarrin-files-" + name + "-" + std::to_string(::getpid())))
                     .generic_string();
        // Process ids are reused, so a folder left by an aborted run could carry the same name;
        // clearing it first keeps old files out of the listings.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Touch(const std::string& relative, const std::string& content = "x") const
    {
        const fs::path path = fs::path(m_root) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path) << content;
        return path.generic_string();
    }

    static std::string Read(const fs::path& path)
    {
        // Binary mode keeps the bytes exactly as stored, which the encoding test needs for its
        // comparison.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string m_root;
};

TEST_F(FileSystemTest, PatternsSelectFilesBelowTheirBaseFolder)
{
    const std::string sheet = Touch("Data/TSV/Sheets/units.tsv");
    const std::string backup = Touch("Data/TSV/Old/Units.tsv.bak");
    const std::string meta = Touch("Data/TSV/Meta/Units.tsv.META");
    Touch("Data/Other/Sheets/Units.tsv");

    // The search starts at the folder before the star, Data/TSV, so the matching file under
    // Data/Other is not found. Case is ignored, which lets units.tsv match, and text after the
    // match is allowed, which lets in the .bak file. The flag decides whether .META files are
    // returned. Results are sorted by path: Meta, Old, Sheets.
    const std::string pattern = m_root + "/Data/TSV/*/Units.tsv";
    EXPECT_EQ(FileSystem::GetFilesAndFoldersByPattern(pattern, false), (Paths{backup, sheet}));
    EXPECT_EQ(FileSystem::GetFilesAndFoldersByPattern(pattern, true), (Paths{meta, backup, sheet}));

    // Without a star the base is the folder of the whole pattern; folders come after files.
    EXPECT_EQ(FileSystem::GetFilesAndFoldersByPattern(m_root + "/Data/TSV/Sheets", false),
              (Paths{sheet, m_root + "/Data/TSV/Sheets"}));
    // The question mark stands for exactly one character, here the h, so the result equals that of
    // the literal name above.
    EXPECT_EQ(FileSystem::GetFilesAndFoldersByPattern(m_root + "/Data/TSV/S?eets", false),
              (Paths{sheet, m_root + "/Data/TSV/Sheets"}));
    EXPECT_THROW(FileSystem::GetFilesAndFoldersByPattern(m_root + "/Missing/*", false), fs::filesystem_error);
}

TEST_F(FileSystemTest, FilterKeepsFirstAddedOrderAndDropsExclusions)
{
    // Patterns are applied in turn and a path keeps the place of its first match. "main" brings in
    // two paths, then "X\.TSV" adds only the backup file, because a/main/x.tsv is already there.
    // The blank pattern adds nothing, and backslashes in paths come back as forward slashes.
    const Paths paths = {"a\\backup\\x.tsv", "a/main/x.tsv", "b/main/y.tsv"};
    const Paths byMain = {"main", "X\\.TSV", "   "};
    EXPECT_EQ(FileSystem::FilterByPattern(paths, byMain), (Paths{"a/main/x.tsv", "b/main/y.tsv", "a/backup/x.tsv"}));
    const Paths exclusions = {"Backup", ""};
    EXPECT_EQ(FileSystem::FilterByPattern(paths, Paths{"x"}, exclusions), (Paths{"a/main/x.tsv"}));
    EXPECT_EQ(FileSystem::FilterByPattern(paths, Paths{"x"}, Paths{""}).size(), 2u);
    // The pattern holds an escaped backslash, as a Windows path would in a regular expression, and
    // still matches the path written with a forward slash.
    EXPECT_EQ(FileSystem::FilterByPattern(paths, Paths{"a\\\\main"}), (Paths{"a/main/x.tsv"}));
}

TEST_F(FileSystemTest, DeletesFilesAndTrees)
{
    // The read-only permission must not stop deletion, whether the file is named itself or sits
    // inside a tree.
    const std::string readOnly = Touch("locked.txt");
    fs::permissions(readOnly, fs::perms::owner_read, fs::perm_options::replace);
    Touch("tree/a/b.txt");
    fs::permissions(fs::path(m_root) / "tree/a/b.txt", fs::perms::owner_read, fs::perm_options::replace);

    // The list mixes a file, a folder and a path that does not exist; the missing one is passed
    // over without an exception.
    const Paths targets = {readOnly, m_root + "/tree", m_root + "/nothing", ""};
    FileSystem::DeleteAtPaths(targets);
    EXPECT_FALSE(fs::exists(readOnly));
    EXPECT_FALSE(fs::exists(m_root + "/tree"));
}

TEST_F(FileSystemTest, WritesTextInTheGivenEncoding)
{
    const std::string path = m_root + "/text.txt";
    // The text is A, é and an emoji in UTF-8. The emoji lies above U+FFFF, so UTF-16 needs the
    // surrogate pair D83D DE00, low byte first. The output has no byte order mark, and the
    // explicit length 8 is needed because the expected string contains zero bytes.
    FileSystem::CreateFile(path, "A\xC3\xA9\xF0\x9F\x98\x80", Core::TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(Read(path), std::string("A\0\xE9\0\x3D\xD8\x00\xDE", 8));
    FileSystem::CreateFile(path, "A\xC3\xA9", Core::TextEncoding::Latin1);
    EXPECT_EQ(Read(path), "A\xE9");
    // ASCII has no é, so one question mark replaces the character, not one for each of its two
    // UTF-8 bytes.
    FileSystem::CreateFile(path, "A\xC3\xA9", Core::TextEncoding::Ascii);
    EXPECT_EQ(Read(path), "A?");

    // Without an encoding the call does nothing, so no empty file is left behind. A missing parent
    // folder, in contrast, is an error and is not created.
    FileSystem::CreateFile(m_root + "/none.txt", "ignored", std::nullopt);
    EXPECT_FALSE(fs::exists(m_root + "/none.txt"));
    EXPECT_THROW(FileSystem::CreateFile(m_root + "/no/such/folder.txt", "x", Core::TextEncoding::Utf8),
                 fs::filesystem_error);
}

TEST_F(FileSystemTest, CopiesFolderTrees)
{
    Touch("src/top.txt", "top");
    Touch("src/sub/deep.txt", "deep");
    Touch("flat/top.txt", "old");

    // An existing target file is overwritten, and with the flag off subfolders are left out.
    FileSystem::CopyDirectory(m_root + "/src", m_root + "/flat", false);
    EXPECT_EQ(Read(m_root + "/flat/top.txt"), "top");
    EXPECT_FALSE(fs::exists(m_root + "/flat/sub"));

    FileSystem::CopyDirectory(m_root + "/src", m_root + "/full", true);
    EXPECT_EQ(Read(m_root + "/full/sub/deep.txt"), "deep");

    try
    {
        FileSystem::CopyDirectory(m_root + "/missing", m_root + "/never", true);
        ADD_FAILURE();
    }
    catch (const Core::DirectoryNotFoundError& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "Source directory does not exist or could not be found: " + m_root + "/missing");
    }
    // The source is checked before the target is made, so a failed copy leaves no empty folder.
    EXPECT_FALSE(fs::exists(m_root + "/never"));
}

TEST_F(FileSystemTest, RecursiveListingsMatchNames)
{
    const std::string a = Touch("one/a.tsv");
    const std::string b = Touch("one/two/b.tsv");
    Touch("one/c.txt");
    EXPECT_EQ(FileSystem::ListFilesRecursive(m_root, "*.tsv"), (Paths{a, b}));
    EXPECT_EQ(FileSystem::ListDirectoriesRecursive(m_root, "t?o"), (Paths{m_root + "/one/two"}));

    struct Case
    {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern must cover the whole name and respects case. In "U*s.t?v" the star takes "nit" and
    // the question mark takes "s". A star may match nothing, as "a*" does for "a", but a question
    // mark and each literal need a character, so "a?c" fails on "ab".
    const Case cases[] = {{"Units.tsv", "*.tsv", true},
                          {"Units.tsv", "U*s.t?v", true},
                          {"Units.tsv", "*.TSV", false},
                          {"a", "a*", true},
                          {"", "*", true},
                          {"ab", "a?c", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
        EXPECT_EQ(FileSystem::MatchesWildcard(c.name, c.pattern), c.matches);
    }
}

} // namespace
