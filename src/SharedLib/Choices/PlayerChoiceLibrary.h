#pragma once
/// The replaying choice library of the shared rules: every answer comes from
/// the queue of recorded choices under "Choices" in the asking context.
///
/// Both operations end before they return. The executors map stays empty
/// here; a library that asks the player fills it with the questions it knows.

#include <map>
#include <memory>
#include <string>

#include "SharedLib/Choices/IPlayerChoiceLibrary.h"
#include "SharedLib/Choices/RecordedChoices.h"

namespace Core
{

class PlayerChoiceLibrary : public IPlayerChoiceLibrary
{
public:
    QUARRIN_SYSTEM_NAME(PlayerChoiceLibrary, "Core.PlayerChoiceLibrary")

    /// -1 without a queue (nothing logged: a run that records nothing asks nothing of it) and, logged, when
    /// the queue has run out.
    Task<std::int32_t> GetChoice(std::string_view choiceName, ContextContainer& context) override;
    /// Fails when fewer answers are left than asked for, or when asked for fewer than none; the answers taken
    /// before the shortfall stay taken, as the recording side took them too.
    Task<std::vector<std::int32_t>> GetChoices(std::string_view choiceName, ContextContainer& context,
                                               std::int32_t numChoices) override;

    /// The queue of `context`, or null when it holds none.
    static std::shared_ptr<RecordedChoices> FindQueue(const ContextContainer& context);

protected:
    std::map<std::string, std::unique_ptr<IPlayerChoice>, std::less<>> m_choiceExecutor;
};

} // namespace Core
