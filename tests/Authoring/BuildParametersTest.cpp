/*
 * Checks how build parameters are read, converted and shown. Arguments given in memory cover the
 * command line, its nested custom assignments and their faults; the JSON text must hide signing
 * passwords while lookups still return them; and a file in a temporary folder shows which source
 * Load uses for an unattended and for a developer's build.
 */
#include "Authoring/Automation/BuildParameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Authoring/Sheets/ImportError.h"
#include "Support/LogExpectations.h"

namespace Core::Data::Automation
{
namespace
{

TEST(BuildParametersTest, CommandLineNamesSwitchesAndCustomAssignments)
{
    // The switch -b is followed by another name with a dash, so its value is empty. The custom
    // text is split at each bar and then at the equals sign, and its names are looked up without a
    // dash.
    const std::vector<std::string> ARGS = {"-a", "x", "-b", "-c", "y", "-customParameters", "p=x|q=y|buildNumber=7"};
    const auto parameters = BuildParameters::FromCommandLine(ARGS);
    EXPECT_EQ(parameters.GetValue<std::string>("-a"), "x");
    EXPECT_TRUE(parameters.Has("-b"));
    EXPECT_EQ(parameters.GetValue<std::string>("-b"), "");
    EXPECT_EQ(parameters.GetValue<std::string>("p"), "x");
    EXPECT_EQ(parameters.GetValue<int>(BuildParameters::BUILD_VERSION_NUMBER_PARAMETER), 7);
    std::string absent = "kept?";
    // A failed lookup clears the target instead of keeping the caller's value.
    EXPECT_FALSE(parameters.TryGetValue("missing", absent));
    EXPECT_EQ(absent, "");
    EXPECT_THROW(parameters.GetValue<int>("-a"), ImportError);
    // Spaces around a number, a plus sign and a capital in a truth value are accepted.
    const std::vector<std::string> NUMBERS = {"-n", " +12 ", "-f", " True"};
    const auto numbers = BuildParameters::FromCommandLine(NUMBERS);
    EXPECT_EQ(numbers.GetValue<int>("-n"), 12);
    EXPECT_TRUE(numbers.GetValue<bool>("-f"));

    // A name given twice, an assignment without an equals sign and a custom name given twice are
    // each refused.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"-a", "1", "-a", "2"}, std::vector<std::string>{"-customParameters", "p=1|q"},
          std::vector<std::string>{"-customParameters", "p=1|p=2"}})
    {
        EXPECT_THROW(BuildParameters::FromCommandLine(bad), ImportError);
    }
}

TEST(BuildParametersTest, SigningPasswordsNeverShow)
{
    const std::vector<std::string> ARGS = {"-customParameters",
                                           "keystorePass=hunter2|keyaliasPass=swordfish|buildProfile=Play"};
    const auto parameters = BuildParameters::FromCommandLine(ARGS);
    EXPECT_EQ(parameters.GetValue<std::string>("keystorePass"), "hunter2");
    const std::string json = parameters.ToJson();
    EXPECT_EQ(json.find("hunter2"), std::string::npos) << json;
    EXPECT_EQ(json.find("swordfish"), std::string::npos) << json;
    EXPECT_NE(json.find("\"keystorePass\": \"***\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"buildProfile\": \"Play\""), std::string::npos) << json;
    EXPECT_EQ(parameters.GetValue<std::string>("-customParameters"),
              "keystorePass=hunter2|keyaliasPass=swordfish|buildProfile=Play")
        << "the parameters themselves are kept as given";
    // Passwords sit in the parameters twice, under names of their own and inside the raw custom
    // text, and the JSON masks both.
    EXPECT_NE(json.find("keystorePass=***|keyaliasPass=***|buildProfile=Play"), std::string::npos) << json;
}

TEST(BuildParametersTest, ADevelopersBuildReadsTheFileAboveTheDataFolderAndSaysSo)
{
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "BuildParametersLocal";
    std::filesystem::create_directories(root / "Assets");
    std::ofstream(root / BuildParameters::LOCAL_PARAMETERS_FILE) << R"({"buildProfile": "Local"})";
    const std::vector<std::string> ARGS = {"-buildProfile", "Unattended"};

    // The first argument chooses the source: true reads the arguments, false the file in the
    // parent of the folder passed.
    EXPECT_EQ(BuildParameters::Load(true, ARGS, root / "Assets").GetValue<std::string>("-buildProfile"), "Unattended");
    const auto local = BuildParameters::Load(false, ARGS, root / "Assets");
    EXPECT_EQ(local.GetValue<std::string>(BuildParameters::BUILD_PROFILE_PARAMETER), "Local");
    EXPECT_FALSE(local.Has("-buildProfile")) << "the command line is not read";
    const std::vector<Core::Debug::LogEntry> logged = Testing::LoggedEntries();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().text,
              "Using build parameters from " + (root / BuildParameters::LOCAL_PARAMETERS_FILE).generic_string());
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Core::Data::Automation
