/*
 * Parses settings from text and loads them from the config folder, checking defaults, error
 * messages and file places. Parse does the reading and reports a bad value as a SettingsError,
 * while Load treats a missing file as empty settings but a broken one as an error. The last test
 * points the XDG variables at a temporary folder, and needs that done before it asks for a path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Platform/Folders/Folders.h"
#include "Platform/Settings/Settings.h"

using Platform::Settings;
using Platform::SettingsError;

TEST(SettingsTest, NamedValuesAreReadAndEverythingElseStaysEmpty)
{
    // The unknown "somethingNew" is passed over without an error, so a file may hold names that
    // this reader does not know.
    const Settings settings = Settings::Parse(R"({
        "serverAddresses": {"prod": "https://game.example:5000/", "dev": "http://127.0.0.1:5000"},
        "statusFileAddress": "https://files.example/status_v2.json",
        "serviceKeys": {"crashReports": "abc"},
        "debugCode": "4711",
        "somethingNew": 3
    })");
    // The closing slash from the file is dropped, while the "dev" address, which has none, stays
    // as written.
    EXPECT_EQ(settings.ServerAddress("prod"), "https://game.example:5000");
    EXPECT_EQ(settings.ServerAddress("dev"), "http://127.0.0.1:5000");
    // A server name that the file does not list gives an empty text and does not throw.
    EXPECT_EQ(settings.ServerAddress("eval"), "");
    EXPECT_EQ(settings.statusFileAddress, "https://files.example/status_v2.json");
    EXPECT_EQ(settings.connectivityProbeAddress, "");
    EXPECT_EQ(settings.storePageAddress, "");
    EXPECT_EQ(settings.serviceKeys.at("crashReports"), "abc");
    EXPECT_EQ(settings.debugCode, "4711");
    EXPECT_EQ(settings.encryptionTestKey, "");
    // The file above says nothing about tutorials, so they are on unless it turns them off.
    EXPECT_TRUE(settings.tutorials);
    EXPECT_FALSE(Settings::Parse(R"({"tutorials": false})").tutorials);
}

TEST(SettingsTest, MalformedFilesAreClearErrors)
{
    const struct
    {
        const char* text;
        // A part of the message, so the wording around it may change without failing the test.
        const char* expected;
    } cases[] = {
        {"{ \"statusFileAddress\": ", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"storePageAddress": 7})", "\"storePageAddress\" must be a text"},
        {R"({"serverAddresses": ["prod"]})", "\"serverAddresses\" must be an object of texts"},
        {R"({"serviceKeys": {"ads": false}})", "\"ads\" in \"serviceKeys\" must be a text"},
        {R"({"tutorials": "no"})", "\"tutorials\" must be true or false"},
    };
    for (const auto& entry : cases)
    {
        try
        {
            Settings::Parse(entry.text, "settings.json");
            // Reached only when Parse accepts the text. Without it, a missing error would pass
            // unnoticed.
            ADD_FAILURE() << entry.text;
        }
        catch (const SettingsError& error)
        {
            EXPECT_NE(std::string(error.what()).find(entry.expected), std::string::npos) << error.what();
            // rfind from position 0 can match only at the very start, so 0 means that the message
            // opens with the file name given to Parse.
            EXPECT_EQ(std::string(error.what()).rfind("settings.json", 0), 0U) << error.what();
        }
    }
}

TEST(SettingsTest, TheFileIsFoundInTheConfigFolderAndAMissingOneIsEmpty)
{
    const auto root = std::filesystem::temp_directory_path() / ("quarrin-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // Follows XDG_CONFIG_HOME, now set to the temporary root, which keeps the test away from the
    // user's own settings.
    EXPECT_EQ(Platform::SettingsFile(), root / "quarrin" / "settings.json");
    EXPECT_EQ(Platform::OfflineDataFolder().parent_path(), Platform::DataFolder());
    // Offline play keeps its preferences in a file of its own, so the two sets cannot overwrite
    // each other.
    EXPECT_NE(Platform::PreferencesFile(Platform::OfflineDataFolder()),
              Platform::PreferencesFile(Platform::DataFolder()));
    // Nothing has been written yet, and loading gives defaults and no exception.
    EXPECT_TRUE(Settings::Load(Platform::SettingsFile()).serverAddresses.empty());

    // An output stream does not create folders, so without this the write below would fail
    // silently.
    std::filesystem::create_directories(Platform::ConfigFolder());
    std::ofstream(Platform::SettingsFile()) << R"({"connectivityProbeAddress": "http://probe.example"})";
    EXPECT_EQ(Settings::Load(Platform::SettingsFile()).connectivityProbeAddress, "http://probe.example");
    // Replaces the good content with an unclosed object. A file that exists but cannot be read as
    // JSON has to throw, unlike a missing one.
    std::ofstream(Platform::SettingsFile()) << "{";
    EXPECT_THROW(Settings::Load(Platform::SettingsFile()), SettingsError);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(root);
}
