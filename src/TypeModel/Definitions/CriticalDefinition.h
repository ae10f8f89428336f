#pragma once
/// A critical-hit rule of a rule's value: the stats of the origin that give
/// the chance in percent and the bonus, and how the bonus applies
/// ("Additive" adds it, "Percent" adds that percentage of the value).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct CriticalDefinition : NamedResource
{
    QUARRIN_RECORD(CriticalDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 114;

    Core::RecordText chanceStat;
    Core::RecordText bonusStat;
    Core::RecordText bonusType;
};

} // namespace Core::Data
