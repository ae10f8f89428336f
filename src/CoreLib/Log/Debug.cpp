/*
 * Turns each logged text into one formatted line, passes it through a queue into the history file,
 * shows it on the console router and then tells the listeners. The Log calls lead to Emit, which
 * builds and writes under the state's re-entrant lock and runs the listeners after releasing it.
 * Settings, router, queue and file path live in one LogState, reached through State, and the
 * setters change them under that same lock. A line is queued even when a file is set, so lines
 * that waited earlier are written before it.
 */
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Log/StackTrace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <deque>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/Record.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Time/DateTime.h"

namespace Core::Debug
{
namespace
{
constexpr std::string_view ERROR_HEADER = "ERROR";
// Counts the log's own frames too, so a trace taken by Emit shows at most 48 - 3 = 45 further
// frames.
constexpr int MAX_STACK_FRAMES = 48;
/// Frames of the log itself at the top of every trace.
constexpr int OWN_STACK_FRAMES = 3;

// State shared by the logging threads, under two locks: `lock` covers the members down to
// droppedLines, listenersLock the listeners and their next handle.
struct LogState
{
    /// Serialises line building, the console and the file. Re-entrant: a router may log.
    std::recursive_mutex lock;
    // Never null: it starts as DefaultOutput and SetOutputRouter refuses null, so BuildLine, Emit
    // and Console use it unchecked.
    std::shared_ptr<IConsoleOutputRouter> router = std::make_shared<DefaultOutput>();
    bool console = true;
    LogSettings settings;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> disabledHeaders;
    std::vector<std::pair<std::string, std::string>> colours;
    std::string directory;
    std::string path;
    // Oldest line first, which is both the order of writing and the order of dropping.
    std::deque<std::string> queue;
    // Lines pushed out of the full queue since the file last noted such a loss.
    std::size_t droppedLines = 0;

    /// Guards the listeners alone, so that adding one never waits for a line being written.
    std::mutex listenersLock;
    std::vector<std::pair<int, LogListener>> listeners;
    int nextListener = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready. If several
// threads arrive at once, one constructs it and the others wait.
LogState& State()
{
    static LogState state;
    return state;
}

// Constant-initialised, so it already holds 1 when the initialiser of MAIN_THREAD_NUMBER calls
// ThreadNumber.
std::atomic<int> g_nextThreadNumber{1};
// Static initialisation runs on the main thread, which so becomes thread 1.
[[maybe_unused]] const int MAIN_THREAD_NUMBER = ThreadNumber();

// Error and Exception share one header, so disabling or colouring "ERROR" on the console affects
// both.
std::string_view HeaderOf(Severity severity)
{
    switch (severity)
    {
    case Severity::Info:
        return "LOG";
    case Severity::Warning:
        return "WARNING";
    case Severity::Error:
    case Severity::Exception:
        return ERROR_HEADER;
    }
    return "LOG";
}

// Gives the name back unchanged when it is not a mangled one, as for a plain C function such as
// "main".
std::string Demangle(const char* name)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr)
    {
        return name;
    }
    std::string text(demangled);
    // __cxa_demangle allocates its result with malloc, so it is copied into the string first and
    // then released with free.
    std::free(demangled);
    return text;
}

/// "binary(mangled+0x1f) [0x...]" becomes the demangled function and its offset where the symbol is known.
std::string DescribeFrame(std::string_view frame)
{
    const std::size_t open = frame.find('(');
    const std::size_t plus = frame.find('+', open);
    // In "app(_Z3runv+0x1f) [0x4011f0]" the name between "(" and "+" is "_Z3runv", which gives
    // "run()+0x1f". A frame without a symbol, such as "app(+0x1f) [0x4011f0]", has "+" right after
    // "(" and is returned whole.
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1)
    {
        return std::string(frame);
    }
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    const std::size_t close = frame.find(')', plus);
    return Demangle(mangled.c_str()) + std::string(frame.substr(plus, close - plus));
}

// `ownFrames` is how many of the innermost frames to skip, this function included. A caller that
// adds or removes a function between itself and here has to adjust the number.
std::string StackTrace(int ownFrames = OWN_STACK_FRAMES)
{
    void* frames[MAX_STACK_FRAMES];
    const int count = backtrace(frames, MAX_STACK_FRAMES);
    char** symbols = backtrace_symbols(frames, count);
    std::string trace;
    for (int i = ownFrames; i < count; ++i)
    {
        if (!trace.empty())
        {
            trace += '\n';
        }
        trace += "  at ";
        // backtrace_symbols returns null when it cannot allocate; the bare addresses still make a
        // usable trace.
        trace += symbols != nullptr ? DescribeFrame(symbols[i]) : fmt::format("{}", frames[i]);
    }
    // The array and its strings are one allocation, so a single free releases them all.
    std::free(static_cast<void*>(symbols));
    return trace;
}

// Adds the 100-nanosecond ticks since the system clock's epoch, 10,000,000 per second, to
// EPOCH_TICKS.
std::int64_t NowTicks(bool utc)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch());
    std::int64_t ticks = DateTime::EPOCH_TICKS + sinceEpoch.count();
    if (!utc)
    {
        // Local time is the UTC count plus the zone's offset at this moment, daylight saving
        // included. One hour east of UTC, tm_gmtoff is 3600, so 3600 * TICKS_PER_SECOND is added.
        const std::time_t seconds = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        ticks += static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TICKS_PER_SECOND;
    }
    return ticks;
}

// Needs the state's lock held, since it reads the settings and the router. With the default
// settings and router the result looks like "[time][ERROR] text"; the parts carry no blanks
// between them.
std::string BuildLine(const LogState& state, std::string_view header, std::string_view text, std::string_view dataPart)
{
    const LogSettings& settings = state.settings;
    std::string line;
    line.reserve(128);
    if (settings.enableThreadId)
    {
        line += Format(state.router->ThreadIdFormat(), "THREAD " + FormatValue(ThreadNumber(), "000"));
    }
    if (settings.enableTimeStamp)
    {
        const DateTime now{NowTicks(settings.useUTCTime),
                           settings.useUTCTime ? DateTimeKind::Utc : DateTimeKind::Local};
        line += '[';
        line += FormatDate(now, settings.timestampFormat);
        line += ']';
    }
    if (settings.enableHeaders && !header.empty())
    {
        line += Format(state.router->HeaderFormat(), header);
    }
    // The blank separates the prefix from the text, so with all parts switched off the line starts
    // directly with the text.
    if (!line.empty())
    {
        line += ' ';
    }
    line += text;
    line += dataPart;
    return line;
}

// Drops the oldest line to make room, so the queue never exceeds MAX_QUEUED_LINES, also when a
// file is set but cannot be opened.
void Queue(LogState& state, std::string line)
{
    if (state.queue.size() >= MAX_QUEUED_LINES)
    {
        state.queue.pop_front();
        ++state.droppedLines;
    }
    state.queue.push_back(std::move(line));
}

void WriteQueued(LogState& state)
{
    // With nothing to write the file is not even opened, so a flush of an empty queue does not
    // create it.
    if (state.path.empty() || (state.queue.empty() && state.droppedLines == 0))
    {
        return;
    }
    // Errors here are not reported: if the folder cannot be made, opening the file fails below and
    // the lines stay queued.
    std::error_code ignored;
    if (!state.directory.empty() && !std::filesystem::exists(state.directory, ignored))
    {
        std::filesystem::create_directories(state.directory, ignored);
    }
    // Append mode keeps what earlier openings wrote; the file is opened anew for each flush and
    // closed on return.
    std::ofstream file(state.path, std::ios::app | std::ios::binary);
    if (!file)
    {
        return;
    }
    // The dropped lines were older than those still queued, so the note comes first. After 1005
    // lines without a file, WriteLogHistoryToFile writes a note of 5 and then the remaining 1000
    // lines.
    if (state.droppedLines > 0)
    {
        file << Format("[{0} earlier lines were dropped while no log file was open]", state.droppedLines) << '\n';
        state.droppedLines = 0;
    }
    while (!state.queue.empty())
    {
        file << state.queue.front() << '\n';
        if (!file)
        {
            // What went wrong takes the line's place; the rest waits for the next line.
            file.clear();
            file << "Failed to write a log line to " << state.path << '\n';
            return;
        }
        state.queue.pop_front();
    }
}

void Console(LogState& state, Severity severity, std::string_view header, const std::string& line)
{
    if (!state.console)
    {
        return;
    }
    IConsoleOutputRouter& router = *state.router;
    // The header is empty when headers are switched off in the settings, and then no line is held
    // back here.
    if (!header.empty() && state.disabledHeaders.contains(header))
    {
        return;
    }
    const bool error = severity == Severity::Error || severity == Severity::Exception;
    // Holds a reference to the router and picks its Error or Log by severity. It is meant for use
    // during this call only, so a router should not store it.
    const IConsoleOutputRouter::Output output = [&router, error](std::string_view text)
    { error ? router.Error(text) : router.Log(text); };
    // The first entry for a header wins. The colour name is passed on as it is; its meaning is up
    // to the router.
    for (const auto& [colouredHeader, colour] : state.colours)
    {
        if (colouredHeader == header)
        {
            router.SetColorAndOutput(line, colour, output);
            return;
        }
    }
    output(line);
}

// `dataPart` goes into the line only; listeners get the bare text and the exception. An exception
// thrown by a listener reaches the code that logged, and the listeners after it are not called.
void Emit(Severity severity, std::string text, std::string_view dataPart, std::exception_ptr exception)
{
    LogState& state = State();
    {
        const std::scoped_lock guard(state.lock);
        const std::string_view header = state.settings.enableHeaders ? HeaderOf(severity) : std::string_view();
        std::string line = BuildLine(state, header, text, dataPart);
        const bool withStack =
            severity == Severity::Error || severity == Severity::Exception || state.settings.enableStackTrace;
        // Such a router gets the line first, and neither console nor file gets a trace from here.
        // Otherwise the file is written before the console, both with the same text.
        if (state.router->AddsOwnStackTrace())
        {
            Console(state, severity, header, line);
            Queue(state, std::move(line));
            WriteQueued(state);
        }
        else
        {
            if (withStack)
            {
                line += '\n';
                line += StackTrace();
                line += '\n';
            }
            // Copied rather than moved, because the console still needs the line.
            Queue(state, line);
            WriteQueued(state);
            Console(state, severity, header, line);
        }
    }

    // Works on a copy, so a listener may add or remove listeners without deadlocking on
    // listenersLock. One removed meanwhile by another thread may still get this entry.
    std::vector<LogListener> listeners;
    {
        const std::scoped_lock guard(state.listenersLock);
        listeners.reserve(state.listeners.size());
        for (const auto& entry : state.listeners)
        {
            listeners.push_back(entry.second);
        }
    }
    const LogEntry entry{severity, std::move(text), std::move(exception)};
    for (const LogListener& listener : listeners)
    {
        listener(entry);
    }
}

// Follows the chain of nested exceptions by recursion, giving "type: message" for the outermost
// and then one "\n ---> type: message" for each cause.
void DescribeInto(std::string& out, const std::exception& error, int depth)
{
    if (depth > 0)
    {
        out += "\n ---> ";
    }
    out += Demangle(typeid(error).name());
    out += ": ";
    out += error.what();
    try
    {
        // Throws the cause if there is one and does nothing otherwise, which ends the recursion.
        std::rethrow_if_nested(error);
    }
    catch (const std::exception& inner)
    {
        DescribeInto(out, inner, depth + 1);
    }
    catch (...)
    {
        out += "\n ---> unknown exception";
    }
}
} // namespace

int ThreadNumber()
{
    // Initialised on a thread's first call and fixed from then on. The atomic increment keeps two
    // new threads from getting the same number, and numbers of ended threads are not reused.
    thread_local const int number = g_nextThreadNumber.fetch_add(1);
    return number;
}

void Log(std::string_view text)
{
    Emit(Severity::Info, std::string(text), {}, nullptr);
}

void LogWarning(std::string_view text)
{
    Emit(Severity::Warning, std::string(text), {}, nullptr);
}

void LogError(std::string_view text)
{
    Emit(Severity::Error, std::string(text), {}, nullptr);
}

void LogError(std::string_view text, const Record& dataObject)
{
    std::string dataPart = "\n";
    try
    {
        // Serialised before anything is appended, so a failure leaves no type name without its
        // object; the reason then takes the place of both.
        std::string json = Fields::WriteJson(dataObject, {.indent = 2, .maskSecrets = true});
        dataPart += dataObject.Type().name;
        dataPart += '\n';
        dataPart += json;
    }
    catch (const std::exception& error)
    {
        dataPart += Format("Failed to serialize object because {0}", error.what());
    }
    Emit(Severity::Error, std::string(text), dataPart, nullptr);
}

void LogError(std::string_view text, const Value& dataObject)
{
    // A value that holds a record takes the record overload, which names the record's own type.
    if (const std::shared_ptr<Record> record = dataObject.GetObject<Record>())
    {
        return LogError(text, *record);
    }
    std::string dataPart = "\n";
    try
    {
        std::string json = Fields::WriteJson(dataObject, {.indent = 2, .maskSecrets = true});
        dataPart += dataObject.TypeName();
        dataPart += '\n';
        dataPart += json;
    }
    catch (const std::exception& error)
    {
        dataPart += Format("Failed to serialize object because {0}", error.what());
    }
    Emit(Severity::Error, std::string(text), dataPart, nullptr);
}

void LogException(const std::exception& error)
{
    std::string text;
    DescribeInto(text, error, 0);
    // The exception being handled is kept when it is this one; a copy would lose its type.
    std::exception_ptr kept;
    if (const std::exception_ptr current = std::current_exception())
    {
        try
        {
            // Rethrowing is the way to reach the object behind an exception_ptr. Under the Itanium
            // C++ ABI it throws the same object, not a copy, so the addresses can be compared.
            std::rethrow_exception(current);
        }
        catch (const std::exception& handled)
        {
            // Inside a handler that logs its own exception the addresses match and listeners get
            // the pointer. For one merely constructed to be logged they differ, and the entry's
            // exception is null.
            kept = &handled == &error ? current : nullptr;
        }
        catch (...)
        {
        }
    }
    Emit(Severity::Exception, std::move(text), {}, kept);
}

void LogException(const std::exception_ptr& error)
{
    Emit(Severity::Exception, DescribeException(error), {}, error);
}

std::string DescribeException(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error)
    {
        return "no exception";
    }
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& caught)
    {
        std::string text;
        DescribeInto(text, caught, 0);
        return text;
    }
    catch (...)
    {
        return "unknown exception";
    }
}

std::string CurrentStackTrace()
{
    // This function and the trace's own frame.
    return StackTrace(2);
}

int AddListener(LogListener listener)
{
    LogState& state = State();
    const std::scoped_lock guard(state.listenersLock);
    // Handles only count up, so an old handle does not come to name a newer listener.
    const int handle = state.nextListener++;
    state.listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void RemoveListener(int handle)
{
    LogState& state = State();
    const std::scoped_lock guard(state.listenersLock);
    // An unknown or already removed handle changes nothing.
    std::erase_if(state.listeners, [handle](const auto& entry) { return entry.first == handle; });
}

void DefaultOutput::Error(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void DefaultOutput::SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output)
{
    static constexpr std::pair<std::string_view, std::string_view> CODES[] = {
        {"black", "30"}, {"red", "31"},     {"green", "32"}, {"yellow", "33"},
        {"blue", "34"},  {"magenta", "35"}, {"cyan", "36"},  {"white", "37"},
    };
    std::string_view code;
    for (const auto& [name, value] : CODES)
    {
        if (name == colour)
        {
            code = value;
        }
    }
    // A name outside the table, compared case-sensitively, prints the line uncoloured.
    if (code.empty())
    {
        output(line);
        return;
    }
    std::fprintf(stdout, "\x1b[%.*sm", static_cast<int>(code.size()), code.data());
    output(line);
    // Resets the terminal, or whatever is printed next would keep the colour.
    std::fputs("\x1b[0m", stdout);
}

void SetOutputRouter(std::shared_ptr<IConsoleOutputRouter> router)
{
    // Checked before the lock and the assignment, so a refused call leaves the current router in
    // place.
    if (!router)
    {
        throw std::invalid_argument("the log needs a console router");
    }
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    state.router = std::move(router);
}

void SetConsoleOutput(bool enabled)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    state.console = enabled;
}

void EnableHeader(std::string_view headerId, bool enabled)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    if (enabled)
    {
        const auto found = state.disabledHeaders.find(headerId);
        if (found != state.disabledHeaders.end())
        {
            state.disabledHeaders.erase(found);
        }
    }
    else
    {
        state.disabledHeaders.emplace(headerId);
    }
}

void InputHeaderColors(std::vector<std::pair<std::string, std::string>> colours)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    state.colours = std::move(colours);
}

LogSettings CurrentSettings()
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    return state.settings;
}

void Configure(const LogSettings& settings)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    // Replaces all the settings at once; to change a few, start from CurrentSettings.
    state.settings = settings;
}

void UseUTC(bool enable)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    state.settings.useUTCTime = enable;
}

std::string MakeLogFileName(std::int64_t localTicks)
{
    return Format("{0}_debuglog_", "Core") + std::to_string(localTicks) + ".txt";
}

void SetOutputTextFileLocation(std::string fileDirectory, std::string fileName)
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    state.directory = std::move(fileDirectory);
    // Only a missing file name clears the path. Nothing is opened or written here: queued lines go
    // to the new path at the next logged line or WriteLogHistoryToFile.
    state.path = fileName.empty() ? std::string() : (std::filesystem::path(state.directory) / fileName).string();
}

std::string LogFilePath()
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    return state.path;
}

void WriteLogHistoryToFile()
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    WriteQueued(state);
}

std::size_t QueuedLineCount()
{
    LogState& state = State();
    const std::scoped_lock guard(state.lock);
    // Can be above zero with a path set, when the file could not be opened or nothing was flushed
    // since.
    return state.queue.size();
}

} // namespace Core::Debug
