#include <gtest/gtest.h>

#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/PackTextSource.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TestPaths.h"
#include "TypeModel/Messages/BaseResponseMessage.h"

namespace
{
using Core::Data::GameText;

/// The test loads the content's texts into the process-wide text service; it leaves the service unloaded, however
/// it ends, so a later test loads its own tables.
class ConnectionTextsTest : public ::testing::Test
{
protected:
    void TearDown() override { GameText::Unload(); }
};

TEST_F(ConnectionTextsTest, EveryAlertOfTheConnectionHasItsTextsInEveryLanguage)
{
    GameText::SetSource(
        std::make_shared<Scripts::PackTextSource>(Testing::PackDir(), std::make_shared<Platform::MemoryPreferences>()));
    GameText::Init().Get();
    std::vector<std::string> ids = {
        "ErrorResponseTitle",
        "DungeonSessionDetectedTitle",
        "DungeonSessionDetectedDesc",
        "Restart",
        "Cancel",
        "UpdateNow",
        "UpdateLater",
        "Okay",
        "UpdateGameDataTitle",
        "UpdateGameDataRecommendedDesc",
        "UpdateGameDataRequiredDesc",
        "AppRestartRequiredTitle",
        "AppRestartRequiredDesc",
    };
    // Every error code the server names; the codes in between have no name and read as their number.
    int named = 0;
    for (std::int32_t code = 400; code < 700; ++code)
    {
        if (const std::string_view name = Core::ErrorCodes::Name(code); !name.empty())
        {
            ids.push_back("ErrorResponseCode_" + std::string(name));
            ++named;
        }
    }
    EXPECT_EQ(named, 40);
    for (const char* language : {"EN", "FR"})
    {
        SCOPED_TRACE(language);
        GameText::SetLanguage(language).Get();
        for (const std::string& id : ids)
        {
            EXPECT_TRUE(GameText::HasID(id)) << id;
        }
    }
}

} // namespace
