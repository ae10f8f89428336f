#pragma once
/// Starts the install-attribution service and gives it the player id as the
/// customer user id. Its application identifier and developer key are
/// settings; the service's failures are logged, its data is not used.

#include <memory>
#include <string>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "Platform/Analytics/IAnalyticsServices.h"

namespace Core
{

class IAppsFlyerManager
{
    QUARRIN_SYSTEM_NAME(IAppsFlyerManager, "Core.IAppsFlyerManager")

public:
    virtual ~IAppsFlyerManager() = default;
};

class AppsFlyerManager final : public IAppsFlyerManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AppsFlyerManager, "Core.AppsFlyerManager")

    /// Configures and initialises the service at once, as the component does when it is made.
    AppsFlyerManager(Platform::IAttributionService& service, IConnectionManager& connection, std::string appId,
                     std::string developerKey);

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();

private:
    Platform::IAttributionService& m_service;
    IConnectionManager& m_connection;
};

} // namespace Core
