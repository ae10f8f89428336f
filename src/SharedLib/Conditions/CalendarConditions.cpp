/*
 * Answers whether the calendar named by the condition's SubType is active, by finding it in the
 * current game data and asking the calendar service for its state.
 */
#include "SharedLib/Conditions/CalendarConditions.h"

namespace Core::Conditions
{

std::int32_t CalendarActive::Evaluate(const Data::Condition& data, ContextContainer&)
{
    const auto gameData = CurrentData();
    if (gameData == nullptr || m_calendarService == nullptr)
    {
        return 0;
    }
    const auto calendar = gameData->GetData<Data::CalendarData>(data.SubType.str(), false);
    if (calendar == nullptr)
    {
        return 0;
    }
    return m_calendarService->GetState(calendar.get()) == Calendar::CalendarState::Active ? 1 : 0;
}

} // namespace Core::Conditions
