/*
 * Checks the path of a log call through its three outlets: the console router, the listeners and
 * the log file. The logger's state is global, so the fixture saves the settings, installs a
 * CaptureRouter that stores console lines in memory, and puts things back afterwards. Lines logged
 * while no file is open wait in a bounded queue and are written once a file is set and something
 * triggers a write. Further tests cover data objects printed as JSON, headers, colours and stack
 * traces.
 */
#include "CoreLib/Log/Debug.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Log/DebugPreferences.h"
#include "Support/LogExpectations.h"

namespace
{
namespace Debug = Core::Debug;

// A minimal record with one plain and one SECRET field; the flag in the table below is what makes
// the log print *** in place of the password.
struct Login : Core::Record
{
    QUARRIN_RECORD(Login)
    Core::RecordText user;
    Core::RecordText password;
};

QUARRIN_DEFINE_RECORD(Login, "Test.Login", void,
                      {Core::Fields::Field<&Login::user>("user", 1),
                       Core::Fields::Field<&Login::password>("password", 2, Core::Fields::SECRET)})

/// Keeps every console line, with the colour it asked for.
class CaptureRouter : public Debug::IConsoleOutputRouter
{
public:
    explicit CaptureRouter(bool ownStackTrace = false) : m_ownStackTrace(ownStackTrace) {}
    std::string_view ThreadIdFormat() const override { return "<{0}>"; }
    std::string_view HeaderFormat() const override { return "[{0}]"; }
    void Error(std::string_view line) override { lines.emplace_back(line); }
    // Only Error appends to lines, so a coloured line is recorded there only because output is
    // called here. Dropping that call would lose the line while its colour was still kept.
    void SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output) override
    {
        colours.emplace_back(colour);
        output(line);
    }
    // When true, the logger leaves its own stack trace out of the lines it hands to this router.
    bool AddsOwnStackTrace() const override { return m_ownStackTrace; }

    std::vector<std::string> lines;
    std::vector<std::string> colours;

private:
    bool m_ownStackTrace;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before anything is changed, so TearDown can hand back exactly what was in force.
        m_settings = Debug::CurrentSettings();
        // Tests run in parallel processes, and other checkouts may run the same test at the same time, so
        // each process has a folder of its own.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder =
            std::filesystem::path(::testing::TempDir()) / ("quarrin-log-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        Debug::SetOutputRouter(m_router);
        Debug::SetConsoleOutput(true);
    }

    // Undoes what the tests change in the global logger, so that later tests in the same process
    // start from the same state. The log file location is reset before the folder that holds the
    // file is deleted. ERROR is switched on again because one test disables it; a test that
    // disables another header must restore it itself.
    void TearDown() override
    {
        Debug::Configure(m_settings);
        Debug::SetConsoleOutput(false);
        Debug::SetOutputRouter(std::make_shared<Debug::DefaultOutput>());
        Debug::InputHeaderColors({});
        Debug::EnableHeader("ERROR", true);
        Debug::SetOutputTextFileLocation("", "");
        std::filesystem::remove_all(m_folder);
    }

    std::shared_ptr<CaptureRouter> m_router = std::make_shared<CaptureRouter>();
    std::filesystem::path m_folder;
    Debug::LogSettings m_settings;
};

TEST_F(DebugTest, LinesBeforeTheFileWaitForTheFirstLineAfterIt)
{
    const Testing::ExpectLog expected("early line");
    Debug::LogError("early line");
    const std::string name = Debug::MakeLogFileName(638448087090421234);
    EXPECT_EQ(name, "Core_debuglog_638448087090421234.txt");

    Debug::SetOutputTextFileLocation((m_folder / "logs").string(), name);
    // Opening the file writes nothing by itself. The queued line goes out with the next logged
    // line, ahead of it, which keeps the order of events.
    EXPECT_EQ(ReadFile(m_folder / "logs" / name), "");
    Debug::Log("late line");

    const std::string text = ReadFile(m_folder / "logs" / name);
    const std::size_t early = text.find("early line");
    ASSERT_NE(early, std::string::npos);
    EXPECT_LT(early, text.find("late line"));
    // The waiting line is written complete: time stamp down to milliseconds, header, text, and
    // then the indented stack trace that starts with "at".
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[ERROR\] early line\n  at )")))
        << text;
    EXPECT_EQ(Debug::QueuedLineCount(), 0u);
}

TEST_F(DebugTest, TheQueueKeepsOnlyTheNewestLinesWhileNoFileIsOpen)
{
    for (std::size_t i = 0; i < Debug::MAX_QUEUED_LINES + 5; ++i)
    {
        Debug::Log(fmt::format("line {}", i));
    }
    EXPECT_EQ(Debug::QueuedLineCount(), Debug::MAX_QUEUED_LINES);

    Debug::SetOutputTextFileLocation(m_folder.string(), "capped.txt");
    // Writes the queue straight away, without needing another log line to trigger it.
    Debug::WriteLogHistoryToFile();
    const std::string text = ReadFile(m_folder / "capped.txt");
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"(^\[\d+ earlier lines were dropped while no log file was open\]\n)")));
    EXPECT_EQ(text.find("] line 4\n"), std::string::npos);
    EXPECT_NE(text.find(fmt::format("] line {}\n", Debug::MAX_QUEUED_LINES + 4)), std::string::npos);
}

TEST_F(DebugTest, DataObjectsAreWrittenAsJsonWithSecretsMasked)
{
    Login login;
    login.user = "ann";
    login.password = "hunter2";
    {
        const Testing::ExpectLog expected("sign-in failed");
        Debug::LogError("sign-in failed", login);
    }
    ASSERT_EQ(m_router->lines.size(), 1u);
    const std::string& line = m_router->lines[0];
    EXPECT_NE(line.find("sign-in failed\nTest.Login\n{\n  \"user\": \"ann\",\n  \"password\": \"***\"\n}"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos);

    // The byte FF can never occur in valid UTF-8, so the record cannot be turned into JSON. The
    // message is still logged, with the reason in place of the object, and neither the type name
    // nor part of the record appears.
    login.user = "bad \xFF byte";
    {
        const Testing::ExpectLog expected("unwritable");
        Debug::LogError("unwritable", login);
    }
    EXPECT_NE(m_router->lines[1].find("unwritable\nFailed to serialize object because "), std::string::npos);
    EXPECT_EQ(m_router->lines[1].find("Test.Login"), std::string::npos);
}

TEST_F(DebugTest, ValuesAsDataObjects)
{
    // An object type that defines no field table, which gives the logger nothing to serialize
    // from.
    struct Opaque : Core::Object
    {
    };
    auto cell = std::make_shared<Core::ValueMap>();
    (*cell)["X"] = 3;
    (*cell)["Y"] = 4;
    auto login = std::make_shared<Login>();
    login->password = "hunter2";
    {
        const Testing::ExpectLog expected("Error occured at 3,4");
        // The line after the message names the kind of value: Dictionary for a map, String for
        // text, and the table's own name for a record. Masking also has to hold when the record is
        // wrapped in a Value, which the hunter2 check below confirms.
        Debug::LogError("Error occured at 3,4", Core::Value(cell));
        Debug::LogError("Error occured at 3,4", "ASSETCATALOG");
        Debug::LogError("Error occured at 3,4", Core::Value(login));
        Debug::LogError("Error occured at 3,4", Core::Value(std::make_shared<Opaque>()));
    }
    ASSERT_EQ(m_router->lines.size(), 4u);
    EXPECT_NE(m_router->lines[0].find("3,4\nDictionary\n{\n  \"X\": 3,\n  \"Y\": 4\n}"), std::string::npos);
    EXPECT_NE(m_router->lines[1].find("3,4\nString\n\"ASSETCATALOG\""), std::string::npos);
    EXPECT_NE(m_router->lines[2].find("3,4\nTest.Login\n"), std::string::npos);
    EXPECT_EQ(m_router->lines[2].find("hunter2"), std::string::npos);
    EXPECT_NE(m_router->lines[3].find("3,4\nFailed to serialize object because "), std::string::npos);
}

TEST_F(DebugTest, HeadersThreadPartAndColours)
{
    Debug::LogSettings settings = Debug::CurrentSettings();
    settings.enableThreadId = true;
    // Without the time stamp the lines are predictable and can be compared whole.
    settings.enableTimeStamp = false;
    Debug::Configure(settings);
    Debug::InputHeaderColors({{"WARNING", "yellow"}});

    Debug::LogWarning("careful");
    // The join makes sure the second line has arrived, and that no other thread touches the
    // router, before its vectors are read.
    std::thread([] { Debug::LogWarning("elsewhere"); }).join();
    ASSERT_EQ(m_router->lines.size(), 2u);
    EXPECT_EQ(m_router->lines[0], "<THREAD 001>[WARNING] careful");
    // The number of the second thread is not fixed, only its three digits and that it differs from
    // 001. Since the expression must match the entire line, this also shows that warnings carry no
    // stack trace.
    EXPECT_TRUE(std::regex_match(m_router->lines[1], std::regex(R"(<THREAD \d{3}>\[WARNING\] elsewhere)")));
    EXPECT_NE(m_router->lines[1], "<THREAD 001>[WARNING] elsewhere");
    EXPECT_EQ(m_router->colours, (std::vector<std::string>{"yellow", "yellow"}));

    // A disabled header keeps lines off the console, but the listeners and the file still get them.
    Debug::EnableHeader("ERROR", false);
    Debug::SetOutputTextFileLocation(m_folder.string(), "headers.txt");
    {
        const Testing::ExpectLog expected("quiet error");
        Debug::LogError("quiet error");
    }
    EXPECT_EQ(m_router->lines.size(), 2u);
    EXPECT_NE(ReadFile(m_folder / "headers.txt").find("<THREAD 001>[ERROR] quiet error"), std::string::npos);
}

TEST_F(DebugTest, ExceptionsReachListenersWithTheirObject)
{
    std::vector<Debug::LogEntry> seen;
    const int handle = Debug::AddListener([&seen](const Debug::LogEntry& entry) { seen.push_back(entry); });
    {
        const Testing::ExpectLog expected("boom");
        try
        {
            throw std::runtime_error("boom");
        }
        catch (const std::exception& error)
        {
            Debug::LogException(error);
        }
    }
    // The listener holds a reference to the local vector, so it has to be removed before seen goes
    // out of scope. Doing it ahead of the assertions matters, because a failing ASSERT returns
    // from the test at once.
    Debug::RemoveListener(handle);
    ASSERT_EQ(seen.size(), 1u);
    // The entry has a severity of its own, although the console line below appears under the ERROR
    // header.
    EXPECT_EQ(seen[0].severity, Debug::Severity::Exception);
    EXPECT_EQ(seen[0].text, "std::runtime_error: boom");
    ASSERT_TRUE(seen[0].exception);
    // LogException received a plain std::exception reference, yet the stored exception rethrows as
    // std::runtime_error, so listeners can still tell types apart.
    EXPECT_THROW(std::rethrow_exception(seen[0].exception), std::runtime_error);
    ASSERT_EQ(m_router->lines.size(), 1u);
    EXPECT_NE(m_router->lines[0].find("[ERROR] std::runtime_error: boom\n  at "), std::string::npos);
}

TEST_F(DebugTest, ARouterWithItsOwnStackTraceGetsLinesWithout)
{
    auto engine = std::make_shared<CaptureRouter>(true);
    Debug::SetOutputRouter(engine);
    {
        const Testing::ExpectLog expected("plain");
        Debug::LogError("plain");
    }
    ASSERT_EQ(engine->lines.size(), 1u);
    // Ending exactly at the message proves that no stack trace follows, unlike the same call with
    // the default CaptureRouter.
    EXPECT_TRUE(engine->lines[0].ends_with("[ERROR] plain"));
    EXPECT_THROW(Debug::SetOutputRouter(nullptr), std::invalid_argument);
}

} // namespace

namespace
{
TEST_F(DebugTest, PreferencesSetFlagsHeadersAndColours)
{
    Debug::DebugPreferences preferences;
    preferences.enableTimestamp = false;
    preferences.debugOptions.resize(2);
    preferences.debugOptions[0].headerId = "WARNING";
    preferences.debugOptions[0].color.r = 1.0f;
    preferences.debugOptions[0].color.g = 0.5f;
    preferences.debugOptions[0].color.a = 0.2f;
    preferences.debugOptions[1].headerId = "LOG";
    // Switches off the options present at this moment, so it comes after they are filled in and
    // before WARNING is enabled again. Nothing reaches the logger until Apply.
    preferences.DisableAll();
    preferences.debugOptions[0].enabled = true;
    preferences.Apply();

    Debug::LogWarning("shown");
    Debug::Log("hidden");
    EXPECT_EQ(m_router->lines, (std::vector<std::string>{"[WARNING] shown"}));
    // Each channel is scaled to 0 to 255 and cut off, not rounded: 1.0 gives FF, and 0.5 gives
    // 127.5 and so 7F. The blue channel was not set and shows as 00, and the alpha of 0.2 has no
    // part in the string.
    EXPECT_EQ(m_router->colours, (std::vector<std::string>{"#FF7F00"}));
    // TearDown re-enables only ERROR, so LOG has to be switched on again here or later tests would
    // lose their console lines.
    Debug::EnableHeader("LOG", true);

    // Both options now name WARNING, and Apply refuses a header listed twice.
    preferences.debugOptions[1].headerId = "WARNING";
    EXPECT_THROW(preferences.Apply(), std::invalid_argument);
}
} // namespace
