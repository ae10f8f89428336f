#pragma once
/// Tells the player when a save of their progress fails at play (a full disk):
/// one alert on the "servermessage" layer, the first time a store reports a
/// failed write since the game's systems were made. The stores themselves write
/// again when their next save is due, so a disk that has room again loses
/// nothing more; more alerts would only repeat what the first one said.

namespace Scripts
{

/// Listens for failed saves from now on, for the systems being made; replaces any earlier listener.
void ListenForFailedSaves();

} // namespace Scripts
