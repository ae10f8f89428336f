#pragma once
/// The error log that every layer reports through.
///
/// Any thread may log, also from inside other locks. Listeners run on the
/// logging thread after the line is written, outside the log's own lock; the
/// error log file and the test capture are listeners of this kind.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Core::Debug
{

enum class Severity
{
    Info,
    Warning,
    Error,
    Exception,
};

struct LogEntry
{
    Severity severity = Severity::Info;
    std::string text;
};

using LogListener = std::function<void(const LogEntry&)>;

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogException(const std::exception& error);
void LogException(const std::exception_ptr& error);

template <typename... Args>
void LogErrorF(fmt::format_string<Args...> format, Args&&... args)
{
    LogError(fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void LogWarningF(fmt::format_string<Args...> format, Args&&... args)
{
    LogWarning(fmt::format(format, std::forward<Args>(args)...));
}

/// The full text of an exception: its type and message, and its nested causes.
std::string DescribeException(const std::exception_ptr& error);

/// Adds a listener for every entry; returns a handle for RemoveListener.
int AddListener(LogListener listener);
void RemoveListener(int handle);

/// Whether entries also go to the console (standard error). On by default.
void SetConsoleOutput(bool enabled);

} // namespace Core::Debug
