#pragma once
/// The weighted choice of one ability among a unit's candidates, offered one
/// by one in ability order.
///
/// A candidate heavier than the current choice always replaces it, and so
/// does any candidate while the current choice weighs less than 1; otherwise
/// one draw from 1 to twice the current weight decides, so a candidate of
/// weight w replaces a choice of weight w* with a chance of about w in 2 w*.
/// Weights, sums and the draw bound are 32-bit and wrap like the server's.

#include <cstdint>
#include <optional>

#include "CoreLib/Random/CoreRandom.h"

namespace Quarrin::Simulation
{

class AutoChoiceDraw
{
public:
    /// Offers candidate `index` of `weight`; true when it becomes the choice.
    bool Offer(std::size_t index, std::int32_t weight, Core::CoreRandom& random);

    std::optional<std::size_t> Chosen() const { return m_chosen; }
    std::int32_t ChosenWeight() const { return m_weight; }

private:
    std::optional<std::size_t> m_chosen;
    std::int32_t m_weight = -1;
};

} // namespace Quarrin::Simulation
