#pragma once
/// The small readers shared by the generator's collaborators: a generation field the definition must carry,
/// the bounds of a random range, and the conversions every draw goes through. They fail the generation the
/// same way wherever they are read, so the first missing field named is the one the server names too.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "TypeModel/Definitions/RandomRange.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Core::DungeonFields
{

/// A generation field the definition must carry; its absence fails the generation when it is first read.
template <typename T>
const T& Required(const std::optional<T>& field, const Data::DungeonDefinition& definition, std::string_view fieldName)
{
    if (!field.has_value())
    {
        throw std::invalid_argument(
            Format("The dungeon definition {0} has no {1} and cannot be generated", definition.name.str(), fieldName));
    }
    return *field;
}

inline const Data::BoostableNumber& RangeBound(const std::optional<Data::BoostableNumber>& bound,
                                               std::string_view which)
{
    if (!bound.has_value())
    {
        throw std::invalid_argument(Format("A random range without its {0}", which));
    }
    return *bound;
}

inline std::int32_t Truncate(double value)
{
    return Math::Saturate<std::int32_t>(value);
}

inline std::uint8_t Bits(Data::DungeonPath path)
{
    return static_cast<std::uint8_t>(path);
}

} // namespace Core::DungeonFields
