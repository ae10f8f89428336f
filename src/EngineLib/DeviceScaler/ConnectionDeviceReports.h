#pragma once
/// The device report's road to the game server: one `SendDeviceStatsRequest`
/// through the connection once it speaks for a player, answered true only by
/// the server's success.
///
/// A report belongs to the run that made it. A stop (a soft restart or the
/// shutdown) ends a report still waiting for the connection or for its answer
/// as cancelled, not as a failure: the restarted start reports the device
/// again, and a closing client has nobody left to tell.

#include <cstdint>
#include <memory>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"

namespace EngineLib
{

class ConnectionDeviceReports final : public IDeviceReportSink, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ConnectionDeviceReports, "EngineLib.ConnectionDeviceReports")

    /// Keeps the connection alive for as long as it listens to its session token.
    explicit ConnectionDeviceReports(std::shared_ptr<Core::IConnectionManager> connection);
    ~ConnectionDeviceReports() override;
    ConnectionDeviceReports(const ConnectionDeviceReports&) = delete;
    ConnectionDeviceReports& operator=(const ConnectionDeviceReports&) = delete;

    Core::Task<bool> SendDeviceStats(DeviceStats stats) override;
    void StopSystem(Core::ResetSettings reset);

private:
    /// Ends once the connection holds a session token, or cancelled by a stop.
    Core::Task<> Connected();
    void OnSessionToken(const std::string& token);

    std::shared_ptr<Core::IConnectionManager> m_connection;
    /// Counts the stops: a report made before the latest one is dropped.
    std::uint64_t m_run = 0;
    Core::TaskSource<> m_connected;
    Core::ObservedVariable<std::string>::Callback m_tokenListener;
};

} // namespace EngineLib
