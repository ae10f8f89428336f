#pragma once
/// The condition kind that reads the calendar service.

#include <cstdint>

#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Conditions/DataConditions.h"

namespace Core::Conditions
{

/// 1 while the calendar named `SubType` is active; 0 in any other state, when the data has no calendar of that
/// name (looked up without a message), or without a calendar service.
class CalendarActive final : public GameDataCondition
{
public:
    CalendarActive(DataRef<Data::IGameData>* gameDataRef, const Calendar::ICalendarService* calendarService)
        : GameDataCondition(gameDataRef), m_calendarService(calendarService)
    {
    }

    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;

private:
    const Calendar::ICalendarService* m_calendarService;
};

} // namespace Core::Conditions
