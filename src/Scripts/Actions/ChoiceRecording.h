#pragma once
/// Records the player's answers to the questions of one operation (a box
/// opening, a craft) while it lives, for the operation's request. The
/// client's choice library keeps one recording at a time; boxes and crafts
/// happen in the village, where no dungeon walk records.

#include <cstdint>
#include <memory>
#include <vector>

#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "Scripts/Actions/ActionSupport.h"

namespace Scripts::Actions
{

class ChoiceRecording
{
public:
    explicit ChoiceRecording(Core::Systems::IGameSystems& systems)
        : m_library(
              std::dynamic_pointer_cast<Quarrin::QuarrinChoiceLibrary>(Optional<Core::IPlayerChoiceLibrary>(systems)))
    {
        if (m_library != nullptr)
        {
            m_library->StartRecordChoices(m_answers);
        }
    }
    ~ChoiceRecording()
    {
        if (m_library != nullptr)
        {
            m_library->StopRecordingChoices();
        }
    }
    ChoiceRecording(const ChoiceRecording&) = delete;
    ChoiceRecording& operator=(const ChoiceRecording&) = delete;

    std::vector<std::int32_t> Answers() const { return *m_answers; }

private:
    std::shared_ptr<Quarrin::QuarrinChoiceLibrary> m_library;
    std::shared_ptr<std::vector<std::int32_t>> m_answers = std::make_shared<std::vector<std::int32_t>>();
};

} // namespace Scripts::Actions
