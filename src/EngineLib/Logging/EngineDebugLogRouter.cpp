/*
 * Passes log lines on to the engine's console, and wraps coloured ones in a tag before giving them
 * to the caller's output.
 */
#include "EngineLib/Logging/EngineDebugLogRouter.h"

#include "CoreLib/Text/Format.h"
#include "Engine/Diagnostics/EngineLog.h"

namespace EngineLib
{

void EngineDebugLogRouter::Error(std::string_view line)
{
    Engine::EngineLog::Error(line);
}

void EngineDebugLogRouter::Log(std::string_view line)
{
    Engine::EngineLog::Log(line);
}

void EngineDebugLogRouter::SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output)
{
    // The line "Ready" in "red" becomes "<color=red>Ready</color>".
    output(Core::Format("<color={0}>{1}</color>", colour, line));
}

} // namespace EngineLib
