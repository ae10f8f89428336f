/*
 * Starts Core::AppsFlyerManager on the local attribution service, then reads the file that service
 * writes to see what it was told.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ClientLib/Analytics/AppsFlyerManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

TEST(AppsFlyerManagerTest, TheServiceHearsThePlayerAndTheStandInKeepsNoKey)
{
    const Testing::TempFolder folder;
    Platform::LocalAttribution service(folder.Path());
    Testing::AnsweringConnection connection;
    connection.storage.userId.SetValue(4242);
    Core::AppsFlyerManager manager(service, connection, "com.quarrin", "secret-developer-key");
    EXPECT_TRUE(manager.StartSystem()->IsComplete());

    std::ifstream in(folder / "attribution.jsonl");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"({"customerUserId":"4242"})"), std::string::npos);
    EXPECT_NE(text.find(R"({"loadConversionData":"StartUp"})"), std::string::npos);
    // The key went into the manager's constructor, so this shows that the local service does not
    // write it out.
    EXPECT_EQ(text.find("secret-developer-key"), std::string::npos);
}
