#pragma once
/// Whether the player can act on what the client shows, read from the game's services after a frame.
///
/// The player waits while the game data loads, while a loading transition or a screen's own transition runs, while
/// the screens' input block is held and while a loading screen covers the game. The screen takes input once none of
/// these holds, a stage is current and the overlay layer (where loading covers and alerts are stacked) is empty.

#include <string>

namespace Scripts
{

class InputReadiness
{
public:
    /// Whether the player is waiting on the client itself, with nothing to act on.
    static bool PlayerWaits();
    /// Whether the screen now shown takes input.
    static bool TakesInput();
    /// The name of the current stage; empty when there is none.
    static std::string CurrentStageName();
};

} // namespace Scripts
