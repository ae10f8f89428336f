#pragma once
/// The catalog's analytics events, handed to the game's analytics service.
/// Registered as `EngineLib::IAnalyticsEvents`; it injects `Core::IAnalyticsManager`
/// and drops the events while there is none.

#include <string_view>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "EngineLib/Assets/CatalogServices.h"

namespace EngineLib
{

class CatalogAnalytics final : public IAnalyticsEvents, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(CatalogAnalytics, "EngineLib.CatalogAnalytics")

    void LogEvent(std::string_view name) override;

private:
    Core::IAnalyticsManager* m_analytics = nullptr;
};

} // namespace EngineLib
