#pragma once
/// A ready-made entity with the loadouts of its equipment, for enemies,
/// starting parties and debug set-ups. Loadouts nest to any depth;
/// `equipmentTree` names a probability tree whose results are equipped too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct EntityLoadoutDefinition : NamedResource
{
    QUARRIN_RECORD(EntityLoadoutDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 124;
    static constexpr std::int32_t ROOT_DATA_ID = 24;
    static constexpr std::string_view ITEM_NAME = "entityLoadout";

    Core::RecordText entity;
    DefinitionList<EntityLoadoutDefinition> equipment;
    Core::RecordText equipmentTree;
    std::optional<BoostableNumber> levelModifier;
};

} // namespace Core::Data
