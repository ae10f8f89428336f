/*
 * Sets the attribution service up in the constructor, then gives it the player id in the start
 * job, because the id is read from the connection's storage data only when that job runs. The job
 * waits for nothing and is returned already completed.
 */
#include "ClientLib/Analytics/AppsFlyerManager.h"

#include "CoreLib/Log/Debug.h"

namespace Core
{

void AppsFlyerManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &AppsFlyerManager::StartSystem);
}

AppsFlyerManager::AppsFlyerManager(Platform::IAttributionService& service, IConnectionManager& connection,
                                   std::string appId, std::string developerKey)
    : m_service(service), m_connection(connection)
{
    Platform::IAttributionService::Callbacks callbacks;
    // The handlers capture nothing, so they do not depend on this manager's lifetime. They are
    // handed over before the conversion data is requested.
    callbacks.onConversionDataError = [](const std::string& error)
    { Debug::LogError("AppsFlyerTrackerCallbacks:: got conversion data error = " + error); };
    callbacks.onAppOpenAttributionFailure = [](const std::string& error)
    { Debug::LogError("AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = " + error); };
    m_service.Initialize(appId, developerKey, std::move(callbacks));
    m_service.LoadConversionData("StartUp");
}

std::shared_ptr<Dependency::JobExecutionState> AppsFlyerManager::StartSystem()
{
    m_service.SetCustomerUserId(std::to_string(m_connection.storageData().userId.Value()));
    return Dependency::JobExecutionState::Completed();
}

} // namespace Core
