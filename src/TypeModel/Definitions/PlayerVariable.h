#pragma once
/// A named number of the player that boosts can raise, such as the number of
/// crafting slots. `Id` is the string id of the variable's name; the record's
/// own `id` is independent of it and stays 0 unless the data sets it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct PlayerVariable : NamedResource
{
    QUARRIN_RECORD(PlayerVariable)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 109;
    static constexpr std::int32_t ROOT_DATA_ID = 11;

    PlayerVariable() = default;
    PlayerVariable(std::string pName, std::optional<BoostableNumber> number);
    PlayerVariable(std::string pName, std::int32_t pId, std::optional<BoostableNumber> number);

    std::int32_t Id = 0;
    std::optional<BoostableNumber> Number;
};

} // namespace Core::Data
