#pragma once
/// Where a rule asks for a decision of the player in the middle of a run:
/// which option, by index, was taken.
///
/// The shared rules only replay decisions already made, so a run can be
/// executed again with exactly the player's answers; the client's own library
/// asks the player and records what was answered.

#include <cstdint>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"

namespace Core
{

/// One kind of question the client knows how to put to the player.
class IPlayerChoice
{
public:
    virtual ~IPlayerChoice() = default;
    virtual Task<std::int32_t> GetChoice(ContextContainer& context) = 0;
};

/// A question about several things at once (each of a list of new abilities), answered in one go: one answer
/// per thing, in the list's order.
class IPlayerMultiChoice
{
public:
    virtual ~IPlayerMultiChoice() = default;
    virtual Task<std::vector<std::int32_t>> GetChoices(ContextContainer& context) = 0;
};

class IPlayerChoiceLibrary
{
public:
    QUARRIN_SYSTEM_NAME(IPlayerChoiceLibrary, "Core.IPlayerChoiceLibrary")

    virtual ~IPlayerChoiceLibrary() = default;

    /// The index of the option taken for `choiceName`, or -1 when there is no answer.
    virtual Task<std::int32_t> GetChoice(std::string_view choiceName, ContextContainer& context) = 0;
    /// `numChoices` answers for `choiceName`, in the order they were given.
    virtual Task<std::vector<std::int32_t>> GetChoices(std::string_view choiceName, ContextContainer& context,
                                                       std::int32_t numChoices) = 0;
};

} // namespace Core
