#pragma once
/// The error log that every layer reports through.
///
/// Each call builds one line: the thread part (off by default), the time in
/// square brackets, the header ("ERROR", "WARNING", "LOG") in the router's
/// header format, a blank, the text, then an optional data object as JSON and
/// the stack trace (always for errors). The line goes to the console router,
/// is appended at once to the history file, and then the listeners run.
///
/// Any thread may log, also from inside other locks: one re-entrant lock
/// serialises the building, the console and the file, so lines never
/// interleave. Listeners run on the logging thread after the line is written,
/// outside that lock; the crash reporter and the test capture are listeners.
///
/// Lines logged before a file is set wait in a queue and are written with the
/// first line logged after it. The queue keeps the newest MAX_QUEUED_LINES
/// lines, so a client that never gets a file does not grow without bound; the
/// file then says how many were dropped. Fields flagged SECRET show as "***"
/// in every logged data object.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Values/Value.h"

namespace Core
{
class Record;
}

namespace Core::Debug
{

enum class Severity
{
    Info,
    Warning,
    Error,
    /// An error that carries an exception: both the error and the exception event.
    Exception,
};

struct LogEntry
{
    Severity severity = Severity::Info;
    /// The text as logged (not the whole line): the error event's argument.
    std::string text;
    /// The exception of an Exception entry.
    std::exception_ptr exception;
};

using LogListener = std::function<void(const LogEntry&)>;

/// The most lines kept while no file is open.
constexpr std::size_t MAX_QUEUED_LINES = 1000;

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
/// Logs the text followed by the object's type name and the object as indented JSON.
void LogError(std::string_view text, const Record& dataObject);
/// The same for a value: a text, a list, a map or a record object.
void LogError(std::string_view text, const Value& dataObject);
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

// ---------------------------------------------------------------------------
// Console.

/// Where lines go on the console, and how the thread and header parts look there.
class IConsoleOutputRouter
{
public:
    using Output = std::function<void(std::string_view line)>;

    virtual ~IConsoleOutputRouter() = default;
    /// A pattern with one hole for the thread part, such as "[{0}]".
    virtual std::string_view ThreadIdFormat() const = 0;
    /// A pattern with one hole for the header part.
    virtual std::string_view HeaderFormat() const = 0;
    /// Writes one line.
    virtual void Error(std::string_view line) = 0;
    /// Writes a line that is no error (information or a warning); the same as an error line unless overridden.
    virtual void Log(std::string_view line) { Error(line); }
    /// Writes a line in the colour named by `colour` through `output`.
    virtual void SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output) = 0;
    /// A router whose console adds its own stack trace gets lines without one, before the file does.
    virtual bool AddsOwnStackTrace() const { return false; }
};

/// The console router of a plain process: standard output, with ANSI colours
/// for the names black, red, green, yellow, blue, magenta, cyan and white.
class DefaultOutput : public IConsoleOutputRouter
{
public:
    std::string_view ThreadIdFormat() const override { return "[{0}]"; }
    std::string_view HeaderFormat() const override { return "[{0}]"; }
    void Error(std::string_view line) override;
    void SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output) override;
};

/// Replaces the console router; null is refused with std::invalid_argument.
void SetOutputRouter(std::shared_ptr<IConsoleOutputRouter> router);
/// Whether lines reach the console router at all. On by default; tests turn it off.
void SetConsoleOutput(bool enabled);
/// Keeps lines of a header off the console, or lets them through again. The file still gets them.
void EnableHeader(std::string_view headerId, bool enabled);
/// Replaces the colours of headers on the console (header to colour name).
void InputHeaderColors(std::vector<std::pair<std::string, std::string>> colours);

// ---------------------------------------------------------------------------
// Line format.

struct LogSettings
{
    bool enableHeaders = true;
    bool enableTimeStamp = true;
    bool enableThreadId = false;
    /// Errors always carry a stack trace; this adds one to other lines.
    bool enableStackTrace = false;
    std::string timestampFormat = "yyyy-MM-dd HH:mm:ss.fff";
    bool useUTCTime = true;
};

LogSettings CurrentSettings();
void Configure(const LogSettings& settings);
void UseUTC(bool enable);

/// The number this log gives the calling thread, in the order threads first ask; the main thread is 1.
int ThreadNumber();

// ---------------------------------------------------------------------------
// History file.

/// The name of a history file begun at `localTicks`: "Core_debuglog_" + ticks + ".txt".
std::string MakeLogFileName(std::int64_t localTicks);
/// Sets the history file to the directory and name joined; empty names stop writing (lines queue again).
void SetOutputTextFileLocation(std::string fileDirectory, std::string fileName);
/// The history file's path, or empty while none is set.
std::string LogFilePath();
/// Appends the queued lines to the history file, creating its directory when missing. Lines stay queued
/// while the file cannot be opened.
void WriteLogHistoryToFile();
/// The number of lines waiting for a file.
std::size_t QueuedLineCount();

} // namespace Core::Debug
