#pragma once
/// Every test fails on an error or exception logged during it, unless the test
/// declares it expects that error with an `ExpectLog` scope.

#include <string>
#include <vector>

#include "CoreLib/Log/Debug.h"

namespace Testing
{

/// Within its scope, errors that contain `fragment` are expected; the scope fails
/// the test when it ends without having seen at least `minimum` of them.
class ExpectLog
{
public:
    explicit ExpectLog(std::string fragment, int minimum = 1);
    ~ExpectLog();
    ExpectLog(const ExpectLog&) = delete;
    ExpectLog& operator=(const ExpectLog&) = delete;

    int Count() const;

private:
    std::string m_fragment;
    int m_minimum;
    int m_seen = 0;
    friend struct LogWatch;
};

/// Every entry logged since the test began, errors and others.
std::vector<Core::Debug::LogEntry> LoggedEntries();

} // namespace Testing
