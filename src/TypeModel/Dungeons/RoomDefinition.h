#pragma once
/// A kind of room: the room handler that runs it (`type`), what that handler
/// uses (`content`: an enemy party, a probability tree, a list of names ...),
/// the rules run before and after it, and the events raised on the party's
/// statuses when the room is left.

#include <cstdint>
#include <string>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Data
{

struct RoomDefinition : NamedResource
{
    QUARRIN_RECORD(RoomDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 501;
    static constexpr std::int32_t ROOT_DATA_ID = 51;
    static constexpr std::string_view ITEM_NAME = "room";

    DefinitionList<RuleDefinition> entryRules;
    DefinitionList<RuleDefinition> exitRules;
    Core::RecordText type;
    Core::RecordText content;
    DataList<std::string> exitEvents;
};

} // namespace Core::Data
