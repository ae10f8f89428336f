/*
 * Forwards event names to an optionally injected service, whose pointer stays null without one and
 * is therefore checked per call.
 */
#include "EngineLib/Assets/CatalogAnalytics.h"

namespace EngineLib
{

void CatalogAnalytics::Describe(Core::Systems::SystemDescription& description)
{
    description.InjectOptional(&CatalogAnalytics::m_analytics);
}

void CatalogAnalytics::LogEvent(std::string_view name)
{
    if (m_analytics != nullptr)
    {
        m_analytics->LogEvent(name);
    }
}

} // namespace EngineLib
