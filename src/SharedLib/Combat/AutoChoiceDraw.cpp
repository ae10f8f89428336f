#include "SharedLib/Combat/AutoChoiceDraw.h"

#include "CoreLib/Math/Arithmetic.h"

namespace Quarrin::Simulation
{

bool AutoChoiceDraw::Offer(std::size_t index, std::int32_t weight, Core::CoreRandom& random)
{
    bool take = m_weight < 1 || m_weight < weight;
    if (!take)
    {
        const std::int32_t twice = Core::Math::WrappingMul(m_weight, std::int32_t{2});
        // Drawn even when the candidate cannot win (a weight of 0 or less): the server draws here, and skipping
        // the draw would put every later one out of step.
        const std::int32_t draw = random.Range(1, Core::Math::WrappingAdd(twice, std::int32_t{1}), "TriggerTurn");
        take = draw > Core::Math::WrappingSub(twice, weight);
    }
    if (take)
    {
        m_chosen = index;
        m_weight = weight;
    }
    return take;
}

} // namespace Quarrin::Simulation
