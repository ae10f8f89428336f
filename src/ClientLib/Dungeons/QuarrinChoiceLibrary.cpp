/*
 * Answers a walk's questions from one of two sources, chosen anew at each call: the replay queue
 * in the context while it holds answers, otherwise the handler registered under the question's
 * name. Only answers from handlers pass through Record, which appends them to the list handed to
 * StartRecordChoices. The handlers are registered after injection, so questions can be answered
 * properly only from then on.
 */
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"

#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/SystemDescription.h"

namespace Quarrin
{

namespace
{

// Null when the context has no such key, which HasNextUserChoice takes as nothing to replay and
// GetNextUserChoice as an error.
std::shared_ptr<Core::RecordedChoices> QueueAt(const Core::ContextContainer& context, std::string_view key)
{
    const Core::Value* stored = context.Find(Core::GetID(key));
    return stored != nullptr ? stored->GetObject<Core::RecordedChoices>() : nullptr;
}

} // namespace

QuarrinChoiceLibrary::QuarrinChoiceLibrary(ChoiceSetup addChoices) : m_addChoices(std::move(addChoices)) {}

void QuarrinChoiceLibrary::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&QuarrinChoiceLibrary::m_gameSystems);
    description.PostInjection(&QuarrinChoiceLibrary::OnPostInjection);
    description.Start("StartSystem", &QuarrinChoiceLibrary::StartSystem);
    description.Stop("StopSystem", &QuarrinChoiceLibrary::StopSystem);
}

void QuarrinChoiceLibrary::OnPostInjection()
{
    // The setup is optional: a library built without one starts with no handlers and relies on
    // SetChoice.
    if (m_addChoices && m_gameSystems != nullptr)
    {
        m_addChoices(*this, *m_gameSystems);
    }
}

std::shared_ptr<Core::Dependency::JobExecutionState> QuarrinChoiceLibrary::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

void QuarrinChoiceLibrary::StopSystem(Core::ResetSettings /*reset*/)
{
    StopRecordingChoices();
}

bool QuarrinChoiceLibrary::HasNextUserChoice(const Core::ContextContainer& context)
{
    const auto replay = QueueAt(context, REPLAY_QUEUE);
    return replay != nullptr && !replay->Empty();
}

std::int32_t QuarrinChoiceLibrary::GetNextUserChoice(const Core::ContextContainer& context)
{
    const auto replay = QueueAt(context, REPLAY_QUEUE);
    if (replay == nullptr)
    {
        throw std::runtime_error("GetNextUserChoice didn't have Choices to get from!");
    }
    // The context is const but the queue behind the pointer is shared, so taking an answer here
    // removes it for every holder of that queue.
    const std::optional<std::int32_t> answer = replay->Dequeue();
    if (!answer.has_value())
    {
        throw std::runtime_error("GetNextUserChoice ran out of choices!");
    }
    return *answer;
}

void QuarrinChoiceLibrary::SetChoice(std::string choiceName, std::unique_ptr<Core::IPlayerChoice> choice)
{
    // A second handler under the same name replaces and destroys the first.
    m_choiceExecutor.insert_or_assign(std::move(choiceName), std::move(choice));
}

void QuarrinChoiceLibrary::StartRecordChoices(std::shared_ptr<std::vector<std::int32_t>> recording)
{
    m_recording = std::move(recording);
}

void QuarrinChoiceLibrary::StopRecordingChoices()
{
    // Lets go of this library's share only; the walk's list keeps the answers already in it.
    m_recording = nullptr;
}

void QuarrinChoiceLibrary::Record(std::int32_t answer)
{
    if (m_recording != nullptr)
    {
        m_recording->push_back(answer);
    }
}

Core::Task<std::int32_t> QuarrinChoiceLibrary::GetChoice(std::string_view choiceName, Core::ContextContainer& context)
{
    if (HasNextUserChoice(context))
    {
        co_return GetNextUserChoice(context);
    }
    const auto handler = m_choiceExecutor.find(choiceName);
    if (handler == m_choiceExecutor.end())
    {
        Core::Debug::LogError(fmt::format("Unable to find choice {}", choiceName));
        co_return 0;
    }
    // Recorded only once the handler has answered, so a question that ends in an exception leaves
    // no entry.
    const std::int32_t answer = co_await handler->second->GetChoice(context);
    Record(answer);
    co_return answer;
}

Core::Task<std::vector<std::int32_t>>
QuarrinChoiceLibrary::GetChoices(std::string_view choiceName, Core::ContextContainer& context, std::int32_t numChoices)
{
    // Checked before the reserve, where the cast to an unsigned size would turn -1 into an
    // enormous capacity.
    if (numChoices < 0)
    {
        throw std::invalid_argument("A question cannot ask for fewer answers than none");
    }
    std::vector<std::int32_t> answers;
    answers.reserve(static_cast<std::size_t>(numChoices));
    if (HasNextUserChoice(context))
    {
        // With three answers asked for and two stored, the third call throws, and the two already
        // taken are gone from the queue.
        for (std::int32_t i = 0; i < numChoices; ++i)
        {
            answers.push_back(GetNextUserChoice(context));
        }
        co_return answers;
    }
    const auto handler = m_choiceExecutor.find(choiceName);
    if (handler == m_choiceExecutor.end())
    {
        Core::Debug::LogError(fmt::format("Unable to find multi-choice logic for: {}", choiceName));
        co_return answers;
    }
    // The handler gets no count and decides itself how many answers it gives. It must give exactly
    // numChoices, because a replay takes that many and would otherwise shift every later answer.
    if (auto* together = dynamic_cast<Core::IPlayerMultiChoice*>(handler->second.get()))
    {
        answers = co_await together->GetChoices(context);
    }
    else
    {
        for (std::int32_t i = 0; i < numChoices; ++i)
        {
            answers.push_back(co_await handler->second->GetChoice(context));
        }
    }
    // Recorded after the last answer is in, so a failure part-way through the questions records
    // none of them.
    for (const std::int32_t answer : answers)
    {
        Record(answer);
    }
    co_return answers;
}

} // namespace Quarrin
