#pragma once
/// A generator that also writes down every ranged draw, for the developer
/// tools' dungeon debugging. It draws exactly what CoreRandom draws.
///
/// The log list is shared and replaceable, so several generators can write
/// into one list (a dungeon's context carries it as "DebugRandomLogs").
/// NextInt and NextDouble called directly are not logged.

#include <memory>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Fields/RecordText.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

/// One logged draw: its kind ("Integer", "Float" or "Double"), its bounds and its result.
class DebugRandomLog : public Record
{
    QUARRIN_RECORD(DebugRandomLog)

    RecordText numberType;
    double startRange = 0.0;
    double endRange = 0.0;
    double result = 0.0;
};

class DebugCoreRandom : public CoreRandom
{
public:
    template <std::integral S>
        requires(!std::same_as<S, bool>)
    explicit DebugCoreRandom(S seed) : CoreRandom(seed)
    {
    }

    /// The list the draws go to; each item is a Value holding a DebugRandomLog. May be replaced.
    std::shared_ptr<ValueList> logs = std::make_shared<ValueList>();

protected:
    std::int32_t RangeInt(std::int32_t pStart, std::int32_t pEnd, std::string_view callerMember) override;
    float RangeFloat(float pStart, float pEnd, std::string_view callerMember) override;
    double RangeDouble(double pStart, double pEnd, std::string_view callerMember) override;

private:
    void Append(const char* numberType, double startRange, double endRange, double result);
};

} // namespace Core
