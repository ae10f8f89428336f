#pragma once
/// The engine's own console.
///
/// Every error line it gets is written with the stack of the caller after it,
/// so a caller never adds a trace of its own; other lines go out as they are. Lines may carry the rich-text tags
/// <b>…</b> and <color=name>…</color>; a plain terminal cannot show them, so
/// the console drops the tags and keeps the text between them.
///
/// Any thread may write; whole lines never interleave.

#include <functional>
#include <string>
#include <string_view>

namespace Engine::EngineLog
{

using Writer = std::function<void(std::string_view text)>;

/// Writes the line and the caller's stack to the console.
void Error(std::string_view line);
/// Writes the line to the console.
void Log(std::string_view line);

/// The text without its rich-text tags; anything else between angle brackets stays.
std::string StripRichText(std::string_view text);

/// Replaces where the console's text goes (standard error by default); an empty writer restores it.
void SetWriter(Writer writer);

} // namespace Engine::EngineLog
