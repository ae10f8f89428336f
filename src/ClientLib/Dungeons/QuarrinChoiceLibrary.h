#pragma once
/// The client's choice library: it puts each question to the player through
/// the question's own handler and records every answer, in order, into the
/// walk's list, which the server replays. While a stored walk is being
/// replayed, questions are answered from the stored answers, without asking
/// and without recording them a second time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"

namespace Quarrin
{

class QuarrinChoiceLibrary : public Core::Systems::GameSystem, public Core::PlayerChoiceLibrary
{
public:
    QUARRIN_SYSTEM(QuarrinChoiceLibrary, "Core.QuarrinChoiceLibrary")

    /// Puts the questions into the library once the registry is known; the screens that ask them live above
    /// this layer, so the game hands them in.
    using ChoiceSetup = std::function<void(QuarrinChoiceLibrary&, Core::Systems::IGameSystems&)>;

    explicit QuarrinChoiceLibrary(ChoiceSetup addChoices = {});

    /// Registers the questions, after injection.
    void OnPostInjection();
    /// Nothing to prepare: the questions are registered after injection.
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    /// A restart ends any recording, so a walk cut off by it no longer collects the answers of the next.
    void StopSystem(Core::ResetSettings reset);

    /// The queue of stored answers that a replay takes its answers from.
    static constexpr std::string_view REPLAY_QUEUE = "ChoicesRecorded";

    /// Whether the context holds stored answers still to replay.
    static bool HasNextUserChoice(const Core::ContextContainer& context);
    /// The oldest stored answer, taken off the queue; fails when the queue is empty or missing.
    static std::int32_t GetNextUserChoice(const Core::ContextContainer& context);

    /// The handler that asks the player the question `choiceName`.
    void SetChoice(std::string choiceName, std::unique_ptr<Core::IPlayerChoice> choice);

    /// Answers given from now on are appended to `recording`, the walk's own list.
    void StartRecordChoices(std::shared_ptr<std::vector<std::int32_t>> recording);
    void StopRecordingChoices();

    /// From the replay queue while it holds answers; else the player's answer through the question's handler,
    /// recorded. A question without a handler is logged and answered with 0, unrecorded.
    Core::Task<std::int32_t> GetChoice(std::string_view choiceName, Core::ContextContainer& context) override;
    /// A replay takes all `numChoices` answers from the stored ones and fails when they run out part-way.
    /// Otherwise a handler that asks about all of them at once answers them together; any other asks them one
    /// after another. A question without a handler is logged and answered with none. All are recorded in order.
    Core::Task<std::vector<std::int32_t>> GetChoices(std::string_view choiceName, Core::ContextContainer& context,
                                                     std::int32_t numChoices) override;

private:
    void Record(std::int32_t answer);

    Core::Systems::IGameSystems* m_gameSystems = nullptr;
    ChoiceSetup m_addChoices;
    /// The walk's own list while it runs; one question is asked at a time, so appends never overlap.
    std::shared_ptr<std::vector<std::int32_t>> m_recording;
};

} // namespace Quarrin
