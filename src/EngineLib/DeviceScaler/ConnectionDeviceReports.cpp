/*
 * Holds each device report until the connection has a session token, then sends it and turns the
 * reply into true or false. The token listener and `Connected` share `m_connected`: the listener
 * completes it, and a waiting report resumes from it. `m_run` ties a report to its start, so one
 * that resumes after `StopSystem` throws `TaskCanceled` instead of giving a result.
 */
#include "EngineLib/DeviceScaler/ConnectionDeviceReports.h"

#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace EngineLib
{

void ConnectionDeviceReports::Describe(Core::Systems::SystemDescription& description)
{
    description.Stop("StopSystem", &ConnectionDeviceReports::StopSystem);
}

ConnectionDeviceReports::ConnectionDeviceReports(std::shared_ptr<Core::IConnectionManager> connection)
    : m_connection(std::move(connection)), m_tokenListener(this, &ConnectionDeviceReports::OnSessionToken)
{
    m_connection->storageData().sessionToken.Register(m_tokenListener);
}

ConnectionDeviceReports::~ConnectionDeviceReports()
{
    m_connection->storageData().sessionToken.Unregister(m_tokenListener);
    m_connected.TrySetCanceled();
}

void ConnectionDeviceReports::OnSessionToken(const std::string& token)
{
    if (!token.empty())
    {
        m_connected.TrySetResult();
    }
    else if (m_connected.GetTask().IsCompleted())
    {
        // The player was forgotten: the next report waits for the next sign-in.
        m_connected = Core::TaskSource<>();
    }
}

Core::Task<> ConnectionDeviceReports::Connected()
{
    // The token is read directly because `StopSystem` puts in an uncompleted source even while a
    // token is held, and no new token event need follow.
    if (!m_connection->storageData().sessionToken.Value().empty())
    {
        return Core::Tasks::Completed();
    }
    return m_connected.GetTask();
}

Core::Task<bool> ConnectionDeviceReports::SendDeviceStats(DeviceStats stats)
{
    // Taken before the first wait, since a stop can come during either one: a report begun at run
    // 0 finds 1 afterwards and cancels.
    const std::uint64_t run = m_run;
    co_await Connected();
    if (run != m_run)
    {
        throw Core::TaskCanceled();
    }
    auto request = std::make_shared<Shared::NetMessages::SendDeviceStatsRequest>();
    request->deviceModel = stats.deviceModel;
    request->memory = stats.memory;
    request->maxTextureSize = stats.maxTextureSize;
    request->graphicsDeviceName = stats.graphicsDeviceName;
    request->graphicsDeviceType = stats.graphicsDeviceType;
    request->graphicsMemorySize = stats.graphicsMemorySize;
    request->currentPlatform = stats.currentPlatform;
    const Core::ResponsePtr reply = co_await m_connection->SendRequest(request);
    // The connection ends a send that a stop cut short with no reply; that is no answer of the server's.
    if (run != m_run)
    {
        throw Core::TaskCanceled();
    }
    // A null reply and a reply of another type both fail the cast and give false.
    co_return std::dynamic_pointer_cast<Core::SuccessResponse>(reply) != nullptr;
}

void ConnectionDeviceReports::StopSystem(Core::ResetSettings /*reset*/)
{
    // The count rises before the cancel, so a report that the cancel resumes already sees another
    // run.
    ++m_run;
    m_connected.TrySetCanceled();
    m_connected = Core::TaskSource<>();
}

} // namespace EngineLib
