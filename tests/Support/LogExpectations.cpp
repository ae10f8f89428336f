/*
 * Makes each test fail on an error it did not announce, and supplies the test program's main. A
 * listener passes every log entry to the one LogWatch, which stores it and compares errors with
 * the live ExpectLog objects; each of those checks its own count when it goes out of scope. One
 * lock guards the entries, the expectations and their counts, since entries may come from other
 * threads.
 */
#include "Support/LogExpectations.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Support/ChildPrograms.h"

namespace Testing
{

struct LogWatch
{
    std::mutex lock;
    std::vector<ExpectLog*> expectations;
    std::vector<Core::Debug::LogEntry> entries;

    static LogWatch& Get()
    {
        static LogWatch watch;
        return watch;
    }

    void OnEntry(const Core::Debug::LogEntry& entry)
    {
        bool expected = false;
        {
            const std::scoped_lock guard(lock);
            entries.push_back(entry);
            if (entry.severity != Core::Debug::Severity::Error && entry.severity != Core::Debug::Severity::Exception)
            {
                return;
            }
            // There is no early exit: one entry counts for every expectation it matches, so
            // overlapping fragments each get their count.
            for (ExpectLog* expectation : expectations)
            {
                if (entry.text.find(expectation->m_fragment) != std::string::npos)
                {
                    ++expectation->m_seen;
                    expected = true;
                }
            }
        }
        // Reported after the lock is released, because the mutex is not recursive and anything
        // logged while reporting would lock it again.
        if (!expected)
        {
            ADD_FAILURE() << "Unexpected error logged: " << entry.text;
        }
    }
};

ExpectLog::ExpectLog(std::string fragment, int minimum) : m_fragment(std::move(fragment)), m_minimum(minimum)
{
    LogWatch& watch = LogWatch::Get();
    const std::scoped_lock guard(watch.lock);
    watch.expectations.push_back(this);
}

ExpectLog::~ExpectLog()
{
    LogWatch& watch = LogWatch::Get();
    {
        const std::scoped_lock guard(watch.lock);
        // Once removed under the lock, this object is out of reach of OnEntry, so m_seen can be
        // read below without it.
        std::erase(watch.expectations, this);
    }
    EXPECT_GE(m_seen, m_minimum) << "expected an error containing \"" << m_fragment << "\"";
}

int ExpectLog::Count() const
{
    const std::scoped_lock guard(LogWatch::Get().lock);
    return m_seen;
}

std::vector<Core::Debug::LogEntry> LoggedEntries()
{
    LogWatch& watch = LogWatch::Get();
    const std::scoped_lock guard(watch.lock);
    return watch.entries;
}

namespace
{
class LogWatchListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        LogWatch& watch = LogWatch::Get();
        const std::scoped_lock guard(watch.lock);
        // Runs before the fixture is built, so entries logged in SetUp are kept for the test.
        watch.entries.clear();
    }
};

/// Every test starts on an ordinary thread. A fixture that makes its thread the main
/// thread would otherwise leave it so for the tests after it, whose waits would then
/// resume only in a frame that nobody pumps.
class MainThreadListener : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { Core::MainThreadContext::Unbind(); }
};
} // namespace

} // namespace Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Core::Debug::SetConsoleOutput(false);
    Core::Debug::AddListener([](const Core::Debug::LogEntry& entry) { Testing::LogWatch::Get().OnEntry(entry); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new Testing::LogWatchListener());
    ::testing::UnitTest::GetInstance()->listeners().Append(new Testing::MainThreadListener());
    // InitGoogleTest has already taken its own flags out of argv, so --child is looked for among
    // what remains. The log listener is in place by now and also covers a child.
    if (const std::optional<int> child = Testing::RunChildProgram(argc, argv))
    {
        return *child;
    }
    return RUN_ALL_TESTS();
}
