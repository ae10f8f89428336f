#pragma once
/// What the rule protocol needs of the entity that acts and of the entities
/// acted on: the side it fights for, and its statuses, on which the rule's
/// before and after events are raised. Entities implement it; a context
/// value that does not is no participant, so a rule with such a "Source"
/// does no work.

#include <cstdint>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"

namespace Core::Actions
{

class IRuleParticipant
{
public:
    virtual ~IRuleParticipant() = default;

    /// The participant's team bits; 1 alone is the player's side.
    virtual std::uint32_t ParticipantTeam() const = 0;
    /// Raises the status event `eventName` on the participant's own statuses, with `context`.
    virtual void RaiseStatusEvent(std::string_view eventName, ContextContainer& context,
                                  Systems::IGameSystems& gameSystems) = 0;
};

} // namespace Core::Actions
