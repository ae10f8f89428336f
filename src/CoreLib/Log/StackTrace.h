#pragma once
/// The stack of the running thread as text, for consoles that show where a line was logged from.

#include <string>

namespace Core::Debug
{

/// One "  at " line per frame, starting at the function that asks.
std::string CurrentStackTrace();

} // namespace Core::Debug
