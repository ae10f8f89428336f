/*
 * Draws through CoreRandom, then records the kind, bounds and result of the ranged draw in the
 * shared list, so this generator stays in step with a plain one of the same seed. CoreRandom's
 * public Range overloads reach the overrides here by virtual call, and each override hands its
 * numbers to Append.
 */
#include "CoreLib/Random/DebugCoreRandom.h"

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

const Fields::TypeInfo& DebugRandomLog::StaticType()
{
    using namespace Fields;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const TypeInfo info = []
    {
        TypeInfo type = MakeType<DebugRandomLog>(
            "Core.DebugCoreRandom.DebugRandomLog", nullptr,
            {Field<&DebugRandomLog::numberType>("numberType", 1), Field<&DebugRandomLog::startRange>("startRange", 2),
             Field<&DebugRandomLog::endRange>("endRange", 3), Field<&DebugRandomLog::result>("result", 4)});
        // It travels only as a list element of a debug reply, read into a record that starts all zero.
        type.isValueType = true;
        return type;
    }();
    return info;
}

std::int32_t DebugCoreRandom::RangeInt(std::int32_t pStart, std::int32_t pEnd, std::string_view /*callerMember*/)
{
    // An empty or reversed range throws here, before Append, and so leaves no entry.
    const std::int32_t drawn = CoreRandom::RangeInt(pStart, pEnd, "Range");
    Append("Integer", pStart, pEnd, drawn);
    return drawn;
}

float DebugCoreRandom::RangeFloat(float pStart, float pEnd, std::string_view /*callerMember*/)
{
    const float drawn = CoreRandom::RangeFloat(pStart, pEnd, "Range");
    Append("Float", pStart, pEnd, drawn);
    return drawn;
}

double DebugCoreRandom::RangeDouble(double pStart, double pEnd, std::string_view /*callerMember*/)
{
    const double drawn = CoreRandom::RangeDouble(pStart, pEnd, "Range");
    Append("Double", pStart, pEnd, drawn);
    return drawn;
}

void DebugCoreRandom::Append(const char* numberType, double startRange, double endRange, double result)
{
    // A null list turns logging off; the draw is already made, so the sequence is unaffected.
    if (logs == nullptr)
    {
        return;
    }
    auto entry = std::make_shared<DebugRandomLog>();
    entry->numberType = numberType;
    entry->startRange = startRange;
    entry->endRange = endRange;
    entry->result = result;
    logs->push_back(Value(std::move(entry)));
}

} // namespace Core
