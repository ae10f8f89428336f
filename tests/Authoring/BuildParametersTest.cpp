#include "Authoring/Automation/BuildParameters.h"

#include <gtest/gtest.h>

#include "Authoring/Sheets/ImportError.h"

namespace Core::Data::Automation
{
namespace
{

TEST(BuildParametersTest, CommandLineNamesSwitchesAndCustomAssignments)
{
    const std::vector<std::string> ARGS = {"-a", "x", "-b", "-c", "y", "-customParameters", "p=x|q=y|buildNumber=7"};
    const auto parameters = BuildParameters::FromCommandLine(ARGS);
    EXPECT_EQ(parameters.GetValue<std::string>("-a"), "x");
    EXPECT_TRUE(parameters.Has("-b"));
    EXPECT_EQ(parameters.GetValue<std::string>("-b"), "");
    EXPECT_EQ(parameters.GetValue<std::string>("p"), "x");
    EXPECT_EQ(parameters.GetValue<int>(BuildParameters::BUILD_VERSION_NUMBER_PARAMETER), 7);
    std::string absent = "kept?";
    EXPECT_FALSE(parameters.TryGetValue("missing", absent));
    EXPECT_EQ(absent, "");
    EXPECT_THROW(parameters.GetValue<int>("-a"), ImportError);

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
}

} // namespace
} // namespace Core::Data::Automation
