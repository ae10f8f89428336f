#pragma once
/// Saves of the player's progress that fail while the game runs: a full disk,
/// a folder that can no longer be written. Each store reports its failed write
/// here and writes again when its next save is due; the game tells the player.
///
/// Reports come from any thread (a walk saves from the worker that enters its
/// tiles), so the listener runs on the reporting thread and is called with no
/// lock held.

#include <functional>
#include <string>
#include <string_view>

namespace Platform::SaveFailures
{

using Listener = std::function<void(const std::string& what)>;

/// A save that did not reach the disk; `what` names it for the log.
void Report(std::string_view what);
/// The one listener; none stops listening.
void SetListener(Listener listener);

} // namespace Platform::SaveFailures
