#include "CoreLib/Log/Debug.h"

#include <cstdio>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Core::Debug
{
namespace
{
struct Listeners
{
    std::recursive_mutex lock;
    std::vector<std::pair<int, LogListener>> entries;
    int next = 1;
    bool console = true;
};

Listeners& State()
{
    static Listeners state;
    return state;
}

std::string_view Prefix(Severity severity)
{
    switch (severity)
    {
    case Severity::Info:
        return "LOG";
    case Severity::Warning:
        return "WARNING";
    case Severity::Error:
        return "ERROR";
    case Severity::Exception:
        return "EXCEPTION";
    }
    return "LOG";
}

void Emit(Severity severity, std::string text)
{
    Listeners& state = State();
    std::vector<LogListener> listeners;
    {
        const std::scoped_lock guard(state.lock);
        if (state.console)
        {
            std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(Prefix(severity).size()), Prefix(severity).data(),
                         text.c_str());
        }
        listeners.reserve(state.entries.size());
        for (const auto& entry : state.entries)
        {
            listeners.push_back(entry.second);
        }
    }
    const LogEntry entry{severity, std::move(text)};
    for (const LogListener& listener : listeners)
    {
        listener(entry);
    }
}

void DescribeInto(std::string& out, const std::exception& error, int depth)
{
    if (depth > 0)
    {
        out += "\n ---> ";
    }
    out += typeid(error).name();
    out += ": ";
    out += error.what();
    try
    {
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

void Log(std::string_view text)
{
    Emit(Severity::Info, std::string(text));
}

void LogWarning(std::string_view text)
{
    Emit(Severity::Warning, std::string(text));
}

void LogError(std::string_view text)
{
    Emit(Severity::Error, std::string(text));
}

void LogException(const std::exception& error)
{
    std::string text;
    DescribeInto(text, error, 0);
    Emit(Severity::Exception, std::move(text));
}

void LogException(const std::exception_ptr& error)
{
    Emit(Severity::Exception, DescribeException(error));
}

std::string DescribeException(const std::exception_ptr& error)
{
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

int AddListener(LogListener listener)
{
    Listeners& state = State();
    const std::scoped_lock guard(state.lock);
    const int handle = state.next++;
    state.entries.emplace_back(handle, std::move(listener));
    return handle;
}

void RemoveListener(int handle)
{
    Listeners& state = State();
    const std::scoped_lock guard(state.lock);
    std::erase_if(state.entries, [handle](const auto& entry) { return entry.first == handle; });
}

void SetConsoleOutput(bool enabled)
{
    Listeners& state = State();
    const std::scoped_lock guard(state.lock);
    state.console = enabled;
}

} // namespace Core::Debug
