/*
 * Checks that one logged error is written differently to the console and to the file. The fixture
 * captures console text through a writer, installs the router and points the file output at a
 * temporary folder. All of these are static settings, so TearDown puts them back. The last test
 * calls a router directly, without installing it.
 */
#include "EngineLib/Logging/EngineDebugLogRouter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Diagnostics/EngineLog.h"
#include "Support/LogExpectations.h"

namespace
{
namespace Debug = Core::Debug;

class EngineDebugLogRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::path(::testing::TempDir()) / ("quarrin-engine-log-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        Engine::EngineLog::SetWriter([this](std::string_view text) { console += text; });
        Debug::SetOutputRouter(std::make_shared<EngineLib::EngineDebugLogRouter>());
        Debug::SetOutputTextFileLocation(m_folder.string(), "log.txt");
        // Switched on last, when the writer and the router are in place, so console lines end up
        // in the captured text.
        Debug::SetConsoleOutput(true);
    }

    void TearDown() override
    {
        Debug::SetConsoleOutput(false);
        Debug::SetOutputTextFileLocation("", "");
        Debug::SetOutputRouter(std::make_shared<Debug::DefaultOutput>());
        // The writer captures this fixture, so it must be removed before the fixture is destroyed.
        Engine::EngineLog::SetWriter({});
        std::filesystem::remove_all(m_folder);
    }

    std::string File() const
    {
        // Binary mode keeps the line ends as written, and the test compares them.
        std::ifstream file(m_folder / "log.txt", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string console;
    std::filesystem::path m_folder;
};

TEST_F(EngineDebugLogRouterTest, TheEngineConsoleTracesTheStackOfErrorsAndTheFileKeepsTheBoldHeader)
{
    {
        const Testing::ExpectLog expected("the forge is cold");
        Debug::LogError("the forge is cold");
    }

    // Lines that earlier tests logged before any file was set come first.
    const std::string file = File();
    const std::size_t line = file.find("]<b>[ERROR]</b> the forge is cold\n");
    ASSERT_NE(line, std::string::npos) << file;
    // Searched from the error line onwards, so stack lines belonging to earlier output cannot fail
    // the check.
    EXPECT_EQ(file.find("  at ", line), std::string::npos) << file;
    EXPECT_NE(console.find("][ERROR] the forge is cold\n  at "), std::string::npos) << console;

    console.clear();
    Debug::LogWarning("the bellows creak");
    // The text must end right after the message: a warning gets no stack.
    EXPECT_TRUE(console.ends_with("][WARNING] the bellows creak\n")) << console;
}

TEST(EngineDebugLogRouter, PartsAreBoldAndColoursAreTags)
{
    EngineLib::EngineDebugLogRouter router;
    std::string written;
    // The router does not write by itself; it passes the tagged line to the callback.
    router.SetColorAndOutput("[ERROR] boom", "#FF0000", [&written](std::string_view line) { written = line; });

    EXPECT_EQ(written, "<color=#FF0000>[ERROR] boom</color>");
    EXPECT_EQ(router.ThreadIdFormat(), "<b>[{0}]</b>");
    EXPECT_EQ(router.HeaderFormat(), "<b>[{0}]</b>");
}

} // namespace
