#pragma once
/// The client's room library: rooms run as the shared library runs them, with
/// four executors replaced so that the player sees the room. A combat is
/// played on the combat stage (see LoadCombatRoutine), and the rooms that
/// change the party or the inventory refresh the session data's views.
/// Results, draws and records stay those of the shared executors, which the
/// server runs.
///
/// While a stored walk is replayed (`isFastForwarding`), combats are computed
/// headless, as on the server, instead of being shown again.

#include <atomic>
#include <memory>

#include "SharedLib/Rooms/RoomLibrary.h"

namespace Scripts::Dungeons
{

class QuarrinRoomLibrary final : public Core::RoomLibrary
{
public:
    QUARRIN_SYSTEM(QuarrinRoomLibrary, "Core.QuarrinRoomLibrary")

    /// The shared table, then "Combat", "FullyRecover", "ChoiceBox" and "PlayerStatus" replaced.
    void OnPostInjection() override;
    void StopSystem(Core::ResetSettings reset);

    bool isFastForwarding() const override { return m_isFastForwarding; }
    /// Set by the restoration flow before the first replayed tile, cleared after the last.
    void SetFastForwarding(bool fastForwarding) { m_isFastForwarding = fastForwarding; }

private:
    std::atomic<bool> m_isFastForwarding = false;
};

} // namespace Scripts::Dungeons
