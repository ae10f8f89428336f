#pragma once
/// The level table of an entity kind, found by the name in
/// `EntityDefinition::levelDataName`: for each level number its stats, the
/// experience needed, the cost of a paid level-up and a condition. An entity's
/// level is capped at the number of levels the table defines.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

/// The stats, experience, cost and condition of one level.
struct EntityProgression : Core::Record
{
    QUARRIN_RECORD(EntityProgression)

    std::optional<DataDictionary<BoostableNumber>> stats;
    std::optional<BoostableNumber> experienceRequired;
    DefinitionPtr<ObtainablesDefinition> cost;
    Core::RecordText condition;
};

struct EntityLevelDefinition : NamedResource
{
    QUARRIN_RECORD(EntityLevelDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 123;
    static constexpr std::int32_t ROOT_DATA_ID = 23;
    static constexpr std::string_view ITEM_NAME = "Level";

    std::optional<NumberedDictionary<EntityProgression>> levels;
};

} // namespace Core::Data
