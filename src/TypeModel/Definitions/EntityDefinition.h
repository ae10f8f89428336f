#pragma once
/// A kind of entity: a monster, or an item that is itself an entity placed in
/// another entity's slot. Its slots, its room in a slot, default stats, the
/// level table it uses (by name), level bonuses, the rules run when it is
/// equipped and when it levels up, and the entities given with it.
///
/// Slots and rules are whole definitions held by the entity, not references.
/// `onAcquireLevelModifier` is carried and kept.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core::Data
{

struct EntityDefinition;

/// A bonus from a relative level on: a status the entity gains, and an entity
/// created and equipped on it when `equipCondition` holds.
struct EntityLevelBonus : Core::Record
{
    QUARRIN_RECORD(EntityLevelBonus)

    std::int32_t relativeLevel = 0;
    DefinitionPtr<StatusDefinition> status;
    DefinitionPtr<EntityDefinition> equipEntity;
    DefinitionPtr<ConditionData> equipCondition;
};

struct EntityDefinition : NamedResource
{
    QUARRIN_RECORD(EntityDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 121;
    static constexpr std::int32_t ROOT_DATA_ID = 21;
    static constexpr std::string_view ITEM_NAME = "entity";

    /// Added to the level to form the "Level" stat.
    std::optional<BoostableNumber> levelModifier;
    DefinitionPtr<SlotsDefinition> slotData;
    std::optional<BoostableNumber> sizeInSlot;
    std::optional<DataDictionary<BoostableNumber>> defaultStats;
    /// The name of the EntityLevelDefinition of this kind.
    Core::RecordText levelDataName;
    DataList<EntityLevelBonus> levelBonuses;
    DefinitionList<RuleDefinition> onEquippedRules;
    DataList<std::string> onAcquireEquipment;
    DefinitionPtr<RuleDefinition> levelUpRule;
    std::optional<BoostableNumber> onAcquireLevelModifier;

    /// "EntityDefinition: name=" and the name.
    std::string ToString() const;
};

} // namespace Core::Data
