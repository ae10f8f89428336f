#pragma once
/// A box whose opening offers options drawn from the probability tree named by
/// `probability`, of which the player picks `numChoices` (boosted).

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct ChoiceBoxDefinition : NamedResource
{
    QUARRIN_RECORD(ChoiceBoxDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 169;
    static constexpr std::int32_t ROOT_DATA_ID = 69;
    static constexpr std::string_view ITEM_NAME = "choiceBox";

    Core::RecordText probability;
    std::optional<BoostableNumber> numChoices;
};

} // namespace Core::Data
