/*
 * Replays a run's decisions by taking answers off the front of the queue that the asking context
 * holds. Answers are matched by position alone: the choice name only goes into messages, so
 * questions must come in the order in which their answers were recorded.
 */
#include "SharedLib/Choices/PlayerChoiceLibrary.h"

#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{

namespace
{

void LogRanOut(std::string_view choiceName)
{
    Debug::LogError(fmt::format("Got asked for a [{}] choice but ran out of choices", choiceName));
}

} // namespace

std::shared_ptr<RecordedChoices> PlayerChoiceLibrary::FindQueue(const ContextContainer& context)
{
    const Value* stored = context.Find(Data::Consts::Choices);
    return stored != nullptr ? stored->GetObject<RecordedChoices>() : nullptr;
}

Task<std::int32_t> PlayerChoiceLibrary::GetChoice(std::string_view choiceName, ContextContainer& context)
{
    const std::shared_ptr<RecordedChoices> queue = FindQueue(context);
    if (queue == nullptr)
    {
        return Tasks::FromResult(std::int32_t{-1});
    }
    const std::optional<std::int32_t> answer = queue->Dequeue();
    if (!answer.has_value())
    {
        LogRanOut(choiceName);
        return Tasks::FromResult(std::int32_t{-1});
    }
    // A recorded -1 would look the same to the caller as having no answer.
    return Tasks::FromResult(*answer);
}

Task<std::vector<std::int32_t>> PlayerChoiceLibrary::GetChoices(std::string_view choiceName, ContextContainer& context,
                                                                std::int32_t numChoices)
{
    const std::shared_ptr<RecordedChoices> queue = FindQueue(context);
    // Tested before the count, so with nothing recorded even a negative count gives an empty list,
    // not a failed task.
    if (queue == nullptr || queue->Empty())
    {
        LogRanOut(choiceName);
        return Tasks::FromResult(std::vector<std::int32_t>{});
    }
    // Must come before the reserve: -1 cast to an unsigned size would be huge, and reserve would
    // throw out of the method.
    if (numChoices < 0)
    {
        return Task<std::vector<std::int32_t>>::FromException(std::make_exception_ptr(
            std::invalid_argument(fmt::format("Asked for {} [{}] choices", numChoices, choiceName))));
    }
    std::vector<std::int32_t> answers;
    answers.reserve(static_cast<std::size_t>(numChoices));
    for (std::int32_t i = 0; i < numChoices; ++i)
    {
        const std::optional<std::int32_t> answer = queue->Dequeue();
        if (!answer.has_value())
        {
            // Here `i` equals the answers already taken: asked for 3 with 2 queued, it fails at
            // `i` = 2.
            return Task<std::vector<std::int32_t>>::FromException(std::make_exception_ptr(std::out_of_range(
                fmt::format("Asked for {} [{}] choices but only {} were recorded", numChoices, choiceName, i))));
        }
        answers.push_back(*answer);
    }
    return Tasks::FromResult(std::move(answers));
}

} // namespace Core
