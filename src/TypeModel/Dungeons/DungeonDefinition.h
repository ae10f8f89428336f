#pragma once
/// A kind of dungeon: the size of a generated map and its generation
/// parameters, the cost of a safe exit, how its paths are shown, and the
/// entity that stands for it.
///
/// The optional members keep "absent" apart from zero and false, since the
/// data says which of them it sets.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RandomRange.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

struct DungeonDefinition : NamedResource
{
    QUARRIN_RECORD(DungeonDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 500;
    static constexpr std::int32_t ROOT_DATA_ID = 50;
    static constexpr std::string_view ITEM_NAME = "dungeon";

    /// Where the path generator takes new path starts. The data may hold values outside these.
    enum class NewStartOrigin : std::int32_t
    {
        Beginning = 0,
        End = 1,
        Random = 2,
    };

    /// Map size in tiles, boosted and truncated.
    std::optional<BoostableNumber> width;
    std::optional<BoostableNumber> height;
    DefinitionList<RuleDefinition> startRules;
    /// The price of the paid exit offered when the party withdraws.
    DefinitionPtr<ObtainablesDefinition> safeExitCost;
    /// The probability tree that fills the generated paths with rooms.
    Core::RecordText generateRoomPathsTree;
    std::optional<RandomRange> distanceBetweenRooms;
    std::optional<RandomRange> newStartDistance;
    std::optional<RandomRange> newStartNumber;
    std::optional<RandomRange> newStartBuffer;
    std::optional<NewStartOrigin> newStartOrigin;
    /// "Default", "ShowOnlyConnectedToPlayer" or "ShowOnlyWhenConnectedToMainPath"; other text shows as "Default".
    Core::RecordText pathDisplayOptions;
    /// Radius of the tiles shown around the party.
    std::optional<std::int32_t> visibleRadius;
    /// Whether generated walkways may pass through rooms.
    std::optional<bool> walkwaysCrossRooms;
    std::optional<bool> optionalContent;
    DefinitionPtr<EntityDefinition> entity;
};

} // namespace Core::Data
