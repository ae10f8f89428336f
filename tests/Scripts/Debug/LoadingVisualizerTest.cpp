/*
 * Feeds progress reports to the static step record of LoadingVisualizer and checks what it keeps,
 * what an export and import give back, and which file names are refused. The record, its clock and
 * its data folder outlive a single test, so the fixture clears the record on both sides and lends
 * a fake clock and a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Scripts/Debug/LoadingVisualizer.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

using Scripts::LoadingVisualizer;

namespace
{
class LoadingVisualizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadingVisualizer::Clear();
        LoadingVisualizer::SetClock(&clock);
        LoadingVisualizer::SetDataFolder(folder.Path());
    }
    void TearDown() override
    {
        LoadingVisualizer::Clear();
        // The clock is a member of the fixture and dies with it, so the visualizer must let go of
        // the pointer here.
        LoadingVisualizer::SetClock(nullptr);
    }

    // Uses at(), so an unknown id throws and fails the test. The reference is to the live record;
    // a value to compare later must be copied first, as `started` is.
    const LoadingVisualizer::VisualizerData& Step(const std::string& id) { return LoadingVisualizer::Data().at(id); }

    Testing::FakeClock clock;
    Testing::TempFolder folder{"quarrin-loading"};
};
} // namespace

TEST_F(LoadingVisualizerTest, ReportsStartRiseAndFinishAStep)
{
    // Progress 0 with an empty message opens the step and gets the message "Started". Its end time
    // stays at DateTime::Min until progress reaches 1.
    LoadingVisualizer::MarkData("content", 0.0F, "");
    const auto started = Step("content").startTimeStamp;
    EXPECT_EQ(Step("content").message, "Started");
    EXPECT_EQ(Step("content").endTimeStamp, Core::DateTime::Min());
    ASSERT_TRUE(std::holds_alternative<std::string>(Step("content").metadata.at("Started")));
    EXPECT_TRUE(std::regex_match(std::get<std::string>(Step("content").metadata.at("Started")),
                                 std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{3} (AM|PM))")));

    clock.Advance(1500);
    LoadingVisualizer::MarkData("content", 0.5F, "catalog");
    // A lower figure does not pull progress back: 0.5 stays, yet the message still changes to the
    // newer one.
    LoadingVisualizer::MarkData("content", 0.3F, "bundles");
    EXPECT_EQ(Step("content").progress, 0.5F);
    EXPECT_EQ(Step("content").message, "bundles");
    EXPECT_EQ(Step("content").startTimeStamp, started);

    clock.Advance(250);
    LoadingVisualizer::MarkData("content", 1.0F, "");
    EXPECT_EQ(Step("content").message, "Finished");
    // The two advances of the clock add up: 1500 + 250 = 1750 ms.
    EXPECT_EQ(Step("content").endTimeStamp.ticks - started.ticks, 1750 * Core::DateTime::TICKS_PER_MILLISECOND);
    EXPECT_EQ(Step("content").metadata.size(), 4U); // Started, catalog, bundles, Finished

    // No message at all differs from an empty one: the step is recorded, but with neither message
    // nor metadata.
    LoadingVisualizer::MarkData("login", 0.5F, std::nullopt);
    EXPECT_FALSE(Step("login").message.has_value());
    EXPECT_TRUE(Step("login").metadata.empty());

    LoadingVisualizer::AddMetaData("login", "server", std::string("eval"));
    // Metadata for an id that was never reported is dropped and does not create a step.
    LoadingVisualizer::AddMetaData("nobody", "server", std::string("eval"));
    EXPECT_EQ(std::get<std::string>(Step("login").metadata.at("server")), "eval");
    EXPECT_EQ(LoadingVisualizer::Data().count("nobody"), 0U);

    const LoadingVisualizer::Steps before = LoadingVisualizer::Data();
    LoadingVisualizer::MarkData(0.5F, "from a caller");
    LoadingVisualizer::AddMetaData(before, "server", std::string("other"));
    EXPECT_EQ(LoadingVisualizer::Data(), before) << "the forms without a step id record nothing";
}

TEST_F(LoadingVisualizerTest, AnExportReadsBackAsTheStepsOfItsMoment)
{
    LoadingVisualizer::MarkData("content", 0.0F, "");
    clock.Advance(42);
    LoadingVisualizer::MarkData("content", 1.0F, "done");
    LoadingVisualizer::MarkData("login", 0.25F, std::nullopt);
    // Integer, floating-point and boolean values must each come back from the file as the same
    // type, or the comparison below fails.
    LoadingVisualizer::AddMetaData("login", "attempts", std::int64_t{3});
    LoadingVisualizer::AddMetaData("login", "seconds", 2.5);
    LoadingVisualizer::AddMetaData("login", "offline", true);
    const LoadingVisualizer::Steps recorded = LoadingVisualizer::Data();

    auto export_ = LoadingVisualizer::ExportToJson("boot");
    // Reported after the export was asked for, perhaps while it still runs. The file must hold the
    // steps as they were at the call.
    LoadingVisualizer::MarkData("later", 0.5F, "not in the file");
    export_.Wait();
    ASSERT_TRUE(export_.IsCompletedSuccessfully());

    // Emptied first, so the equality can only come from the file.
    LoadingVisualizer::Clear();
    LoadingVisualizer::ImportFromFile(LoadingVisualizer::ExportFolder() / "boot.json");
    EXPECT_EQ(LoadingVisualizer::Data(), recorded);

    // Text that does not parse throws and leaves the steps already held untouched.
    EXPECT_THROW(LoadingVisualizer::ImportFromJson("{\"content\": "), std::exception);
    EXPECT_EQ(LoadingVisualizer::Data(), recorded);

    // An empty name is accepted and yields a file of its own, the second in the folder beside
    // boot.json.
    auto unnamed = LoadingVisualizer::ExportToJson("");
    unnamed.Wait();
    ASSERT_TRUE(unnamed.IsCompletedSuccessfully());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(LoadingVisualizer::ExportFolder()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(LoadingVisualizerTest, OnlyAPlainFileNameIsExported)
{
    LoadingVisualizer::MarkData("content", 0.5F, "half");
    // One message for each of the six names below.
    const Testing::ExpectLog refused("is not a plain file name", 6);
    for (const char* name : {"../boot", "sub/boot", "sub\\boot", "/tmp/boot", "..", "."})
    {
        auto task = LoadingVisualizer::ExportToJson(name);
        task.Wait();
        EXPECT_TRUE(task.IsFaulted()) << name;
    }
    // A refused name does not even create the export folder.
    EXPECT_FALSE(std::filesystem::exists(LoadingVisualizer::ExportFolder()));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "boot.json"));
}
