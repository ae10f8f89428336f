/*
 * Writes preferences through FilePreferences and reads them back with new objects, so that the
 * values have to come from the file. The further tests damage the file or make the disk look full,
 * and check that earlier data survives and that a log line reports the trouble. Folder names carry
 * the process number to keep parallel runs apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"

using Platform::FilePreferences;

TEST(PreferencesTest, KindsStayApartAndSavedValuesComeBack)
{
    const auto file =
        std::filesystem::temp_directory_path() / ("quarrin-prefs-" + std::to_string(::getpid())) / "prefs.json";
    std::filesystem::remove_all(file.parent_path());
    {
        FilePreferences prefs(file);
        prefs.SetInt("DataVersionDownloaded", 12);
        prefs.SetFloat("SFX_Volume", 0.71428573F);
        prefs.SetString("Language", "fr");
        // The key holds a whole number, so asking for a text gives the default and not "12".
        EXPECT_EQ(prefs.GetString("DataVersionDownloaded", "none"), "none");
        EXPECT_EQ(prefs.GetInt("Missing", -1), -1);
        prefs.Save();
    }
    FilePreferences again(file);
    EXPECT_EQ(again.GetInt("DataVersionDownloaded"), 12);
    EXPECT_FLOAT_EQ(again.GetFloat("SFX_Volume"), 0.71428573F);
    EXPECT_EQ(again.GetString("Language"), "fr");
    again.DeleteKey("Language");
    EXPECT_FALSE(again.HasKey("Language"));

    // The temporary stream replaces the content and closes at the end of this statement, so the
    // damage is on disk before the next object loads it.
    std::ofstream(file) << "{ not json";
    {
        // Made before the preferences, because the message is logged while their constructor reads
        // the file.
        Testing::ExpectLog expected("is damaged");
        FilePreferences damaged(file);
        EXPECT_FALSE(damaged.HasKey("DataVersionDownloaded"));
    }
    std::filesystem::remove_all(file.parent_path());
}

TEST(PreferencesTest, ADamagedFileIsKeptBesideTheNewOne)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarrin-prefs-damaged-" + std::to_string(::getpid()));
    const auto file = folder / "preferences.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto read = [](const std::filesystem::path& path)
    {
        std::ifstream in(path);
        // Reads raw characters, so blanks and control bytes are kept for the exact comparison
        // below.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two damaged starts in a row: each damaged file is kept under a name of its own.
    for (const std::string damage : {"{\"playerId\": {\"kind\": \"int\", \"val", "\x01\x02"})
    {
        // In the second round this overwrites the good file that the first round saved.
        std::ofstream(file) << damage;
        {
            Testing::ExpectLog expected("set aside as");
            FilePreferences prefs(file);
            EXPECT_FALSE(prefs.HasKey("playerId"));
            prefs.SetString("Language", "fr");
            prefs.Save();
        }
        // The damaged file was moved out of the way, so the save could write a good one under the
        // usual name.
        EXPECT_EQ(FilePreferences(file).GetString("Language"), "fr");
    }
    EXPECT_EQ(read(folder / "preferences.damaged.json"), "{\"playerId\": {\"kind\": \"int\", \"val");
    // The first round took the plain name, so the second file gets "-2" and does not replace it.
    EXPECT_EQ(read(folder / "preferences.damaged-2.json"), "\x01\x02");
    std::filesystem::remove_all(folder);
}

TEST(PreferencesTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    // The system's always-full device stands for a full disk; every machine this builds on has one.
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    const auto file =
        std::filesystem::temp_directory_path() / ("quarrin-prefs-full-" + std::to_string(::getpid())) / "prefs.json";
    std::filesystem::remove_all(file.parent_path());
    FilePreferences prefs(file);
    prefs.SetString("Language", "fr");
    prefs.Save();

    // The new file is written where the disk is full.
    std::filesystem::create_symlink("/dev/full", file.string() + ".tmp");
    // Saving goes through a ".tmp" file beside the real one. The link placed there leads to the
    // full device, so opening works but the data cannot be written.
    prefs.SetString("Language", "de");
    {
        Testing::ExpectLog expected("Cannot write preferences");
        prefs.Save();
    }
    // Still "fr", because the real file is replaced only after the new one was written whole.
    EXPECT_EQ(FilePreferences(file).GetString("Language"), "fr");
    // symlink_status looks at the link itself. A plain exists() would follow it to the device and
    // be true as long as the link stood.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".tmp")));
    std::filesystem::remove_all(file.parent_path());
}
