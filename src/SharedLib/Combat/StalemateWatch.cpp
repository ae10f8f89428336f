#include "SharedLib/Combat/StalemateWatch.h"

namespace Quarrin::Simulation
{

bool StalemateWatch::RecordProgress(std::int64_t leaderId, double survivingHealth)
{
    const auto entry = m_lowestSurvivingHealth.find(leaderId);
    if (entry == m_lowestSurvivingHealth.end())
    {
        // Every leader is opened before the first frame; one that was not has nothing to fall below.
        m_lowestSurvivingHealth.emplace(leaderId, survivingHealth);
        return false;
    }
    if (survivingHealth < entry->second)
    {
        entry->second = survivingHealth;
        return true;
    }
    return false;
}

} // namespace Quarrin::Simulation
