#pragma once
/// The game loader's post-load callbacks, reachable from the engine side:
/// scene components that need the systems defer their set-up here. The game
/// loader marks each complete load and resets the state for a soft restart.
///
/// A callback registered while loaded runs at once, on the caller's thread;
/// otherwise it runs once at the end of the next complete load, before the
/// state reads loaded, and is then forgotten. Registering is safe from any
/// thread; no lock is held while a callback runs.

#include <functional>

namespace EngineLib::PostLoad
{

void RegisterPostLoadCallback(std::function<void()> callback);
/// The load has completed: every waiting callback runs, in the order registered, then the state reads loaded.
void MarkLoaded();
/// A new load begins (a soft restart); later callbacks wait for its end.
void ResetLoadingState();
bool IsLoaded();

} // namespace EngineLib::PostLoad
