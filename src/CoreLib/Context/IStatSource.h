#pragma once
/// What value scaling needs of an entity: its integer stats by name. Entities
/// live above CoreLib, so contexts and boost maps see them only through this.

#include <cstdint>
#include <string_view>

namespace Core
{

class IStatSource
{
public:
    virtual ~IStatSource() = default;
    virtual bool HasStat(std::string_view statName) const = 0;
    virtual std::int64_t GetStat(std::string_view statName) const = 0;
};

} // namespace Core
