/*
 * Strips rich-text tags from log lines and sends the plain text to a replaceable writer, or to
 * standard error when none is set. Error and Log build the whole text first, so each message
 * reaches Write in one piece.
 */
#include "Engine/Diagnostics/EngineLog.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <utility>

#include "CoreLib/Log/StackTrace.h"

namespace Engine::EngineLog
{
namespace
{
struct ConsoleState
{
    std::mutex lock;
    Writer writer;
};

ConsoleState& State()
{
    // Built on first use, so logging works even during static initialisation.
    static ConsoleState state;
    return state;
}

void WriteToStandardError(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void Write(std::string_view text)
{
    ConsoleState& state = State();
    // Held while the writer runs, so a writer must not log here or call SetWriter itself.
    const std::scoped_lock guard(state.lock);
    if (state.writer)
    {
        state.writer(text);
        return;
    }
    WriteToStandardError(text);
}

/// The length of the rich-text tag that starts at `at`, or 0 when none does there.
std::size_t TagLength(std::string_view text, std::size_t at)
{
    static constexpr std::array<std::string_view, 3> EXACT = {"<b>", "</b>", "</color>"};
    const std::string_view rest = text.substr(at);
    for (const std::string_view tag : EXACT)
    {
        if (rest.starts_with(tag))
        {
            return tag.size();
        }
    }
    constexpr std::string_view COLOUR = "<color=";
    if (rest.starts_with(COLOUR))
    {
        const std::size_t close = rest.find('>', COLOUR.size());
        // A second '<' before the '>' means this is no tag: "<color=a<b>" gives 0, while
        // "<color=red>" closes at 10 and gives 11.
        if (close != std::string_view::npos && rest.substr(0, close).find('<', 1) == std::string_view::npos)
        {
            return close + 1;
        }
    }
    return 0;
}
} // namespace

std::string StripRichText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        // A '<' that starts no known tag is kept: "<b>a</b> < c" becomes "a < c".
        const std::size_t tag = text[at] == '<' ? TagLength(text, at) : 0;
        if (tag > 0)
        {
            at += tag;
            continue;
        }
        plain += text[at];
        ++at;
    }
    return plain;
}

void Error(std::string_view line)
{
    std::string text = StripRichText(line);
    text += '\n';
    // Added after stripping, so the trace's own angle brackets stay intact.
    text += Core::Debug::CurrentStackTrace();
    text += '\n';
    Write(text);
}

void Log(std::string_view line)
{
    std::string text = StripRichText(line);
    text += '\n';
    Write(text);
}

void SetWriter(Writer writer)
{
    ConsoleState& state = State();
    const std::scoped_lock guard(state.lock);
    state.writer = std::move(writer);
}

} // namespace Engine::EngineLog
