#include "EngineLib/DeviceScaler/ConnectionDeviceReports.h"

#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace EngineLib
{

Core::Task<bool> ConnectionDeviceReports::SendDeviceStats(DeviceStats stats)
{
    auto request = std::make_shared<Shared::NetMessages::SendDeviceStatsRequest>();
    request->deviceModel = stats.deviceModel;
    request->memory = stats.memory;
    request->maxTextureSize = stats.maxTextureSize;
    request->graphicsDeviceName = stats.graphicsDeviceName;
    request->graphicsDeviceType = stats.graphicsDeviceType;
    request->graphicsMemorySize = stats.graphicsMemorySize;
    request->currentPlatform = stats.currentPlatform;
    const Core::ResponsePtr reply = co_await m_connection.SendRequest(request);
    co_return std::dynamic_pointer_cast<Core::SuccessResponse>(reply) != nullptr;
}

} // namespace EngineLib
