#pragma once
/// The device report's road to the game server: one `SendDeviceStatsRequest`
/// through the connection, answered true only by the server's success.

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Values/Object.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"

namespace EngineLib
{

class ConnectionDeviceReports final : public IDeviceReportSink, public Core::Object
{
public:
    explicit ConnectionDeviceReports(Core::IConnectionManager& connection) : m_connection(connection) {}

    Core::Task<bool> SendDeviceStats(DeviceStats stats) override;

private:
    Core::IConnectionManager& m_connection;
};

} // namespace EngineLib
