#pragma once
/// One named modifier of a boost map: an additive amount, a percentage and a
/// reduction, each of which may be missing.
///
/// A boost map keeps a boost under `BoostId()`, the string id of `boostName`.
/// The id is fixed when the boost is read, or for a boost built in code when
/// its key is first asked for, and does not follow later changes of the name;
/// it never travels, so every reader works it out again.

#include <cstdint>
#include <optional>
#include <string_view>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Text/StringId.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct Boost : NamedResource
{
    QUARRIN_RECORD(Boost)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 131;
    static constexpr std::int32_t ROOT_DATA_ID = 31;
    static constexpr std::string_view ITEM_NAME = "boost";

    std::optional<std::int64_t> additive;
    std::optional<float> percent;
    std::optional<float> reduction;
    Core::RecordText boostName;
    /// The three parts are scaled through a stat of the holder when added to a map.
    std::optional<double> valueScale;
    Core::RecordText valueScaleType;
    Core::RecordText valueScaleKey;

    /// Set when the boost is read; for a boost built in code, when `BoostId()` is first called (a boost built
    /// in code is used by one thread until it is complete).
    mutable std::optional<Core::StringId> boostId;

    /// The key of the boost in a boost map: the string id of the name it had when the key was first needed.
    Core::StringId BoostId() const
    {
        if (!boostId.has_value())
        {
            boostId = Core::GetID(boostName);
        }
        return *boostId;
    }

    /// The boost as a boost map adds and removes it; the view refers to this boost's texts.
    Core::BoostParts Parts() const;

    void AfterRead() override;
};

} // namespace Core::Data
