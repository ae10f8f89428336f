#pragma once
/// The one main loop of the probe programs: reads the command line, opens the
/// window, builds the probe's scene and runs it.
///
///   PROGRAM [--size WIDTHxHEIGHT] [--frames N --screenshot FILE.png]
///
/// With --frames the program runs that many frames of a sixtieth of a second,
/// writes the picture and ends; otherwise it runs until the window closes.

#include <functional>

#include "Engine/Frame/Application.h"

namespace Scenes
{

/// Runs a probe with `settings` as the defaults that the command line may change; returns the exit code.
int RunProbeProgram(int argc, char** argv, Engine::ApplicationSettings settings,
                    const std::function<void(Engine::Application&)>& build);

} // namespace Scenes
