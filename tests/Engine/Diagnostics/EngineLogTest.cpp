/*
 * Checks the text the engine log hands to its writer: tags removed, and a call stack added for
 * errors only.
 */
#include "Engine/Diagnostics/EngineLog.h"

#include <gtest/gtest.h>

namespace
{

TEST(EngineLogTest, TheConsoleDropsRichTextTagsOnly)
{
    // Only complete known tags go. "<bold>" is no tag and "<color=red" never closes, so both stay;
    // in "<color=<b>x</b>" just the inner pair is dropped.
    const struct
    {
        std::string_view text;
        std::string_view plain;
    } CASES[] = {
        {"<b>[ERROR]</b> boom", "[ERROR] boom"}, {"<color=red><b>[ERROR]</b> boom</color>", "[ERROR] boom"},
        {"a < b and c > d", "a < b and c > d"},  {"<bold> and <color=red", "<bold> and <color=red"},
        {"<color=<b>x</b>", "<color=x"},         {"List<int> </b", "List<int> </b"},
    };
    for (const auto& [text, plain] : CASES)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Engine::EngineLog::StripRichText(text), plain);
    }
}

TEST(EngineLogTest, AnErrorLineIsFollowedByTheCallersStackAndAnotherLineIsNot)
{
    std::string console;
    Engine::EngineLog::SetWriter([&console](std::string_view text) { console += text; });
    Engine::EngineLog::Error("<b>[ERROR]</b> boom");
    const std::string error = console;
    console.clear();
    Engine::EngineLog::Log("<b>[LOG]</b> hello");
    // Detaches the writer before the checks, since it refers to the local string and a failing
    // ASSERT leaves the test at once.
    Engine::EngineLog::SetWriter({});

    ASSERT_TRUE(error.starts_with("[ERROR] boom\n  at ")) << error;
    EXPECT_TRUE(error.ends_with("\n"));
    EXPECT_EQ(console, "[LOG] hello\n");
}

} // namespace
