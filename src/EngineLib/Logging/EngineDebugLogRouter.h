#pragma once
/// The console router of the running client: the log's lines go to the
/// engine's console, which puts the caller's stack after each error itself.
///
/// The thread and header parts are bold, and a coloured header's line is
/// wrapped in a colour tag. Since the console traces the stack, the log hands
/// it lines without a trace, and the file gets them the same way.

#include "CoreLib/Log/Debug.h"

namespace EngineLib
{

class EngineDebugLogRouter : public Core::Debug::IConsoleOutputRouter
{
public:
    std::string_view ThreadIdFormat() const override { return "<b>[{0}]</b>"; }
    std::string_view HeaderFormat() const override { return "<b>[{0}]</b>"; }
    void Error(std::string_view line) override;
    void Log(std::string_view line) override;
    void SetColorAndOutput(std::string_view line, std::string_view colour, const Output& output) override;
    bool AddsOwnStackTrace() const override { return true; }
};

} // namespace EngineLib
