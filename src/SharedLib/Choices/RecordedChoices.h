#pragma once
/// The player's answers of one run, oldest first, kept in the run's context
/// under "Choices" and taken off the front as the run asks its questions
/// again.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "CoreLib/Values/Object.h"

namespace Core
{

class RecordedChoices : public Object
{
public:
    RecordedChoices() = default;
    explicit RecordedChoices(const std::vector<std::int32_t>& answers) : m_answers(answers.begin(), answers.end()) {}

    void Enqueue(std::int32_t answer) { m_answers.push_back(answer); }
    /// The oldest answer, taken off the queue; none when the queue is empty.
    std::optional<std::int32_t> Dequeue()
    {
        if (m_answers.empty())
        {
            return std::nullopt;
        }
        const std::int32_t answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Clear() { m_answers.clear(); }
    std::size_t Count() const { return m_answers.size(); }
    bool Empty() const { return m_answers.empty(); }

private:
    std::deque<std::int32_t> m_answers;
};

} // namespace Core
