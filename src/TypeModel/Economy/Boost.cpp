/*
 * Describes a boost's stored fields, hands its values to a boost map as BoostParts, and works out
 * its id after reading.
 */
#include "TypeModel/Economy/Boost.h"

namespace Core::Data
{

// `boostId` has no entry: it is derived from the name and never travels.
QUARRIN_DEFINE_RECORD(Boost, "Core.Data.Boost", NamedResource,
                      {Field<&Boost::additive>("additive", 1), Field<&Boost::percent>("percent", 2),
                       Field<&Boost::reduction>("reduction", 3), Field<&Boost::boostName>("boostName", 4),
                       Field<&Boost::valueScale>("valueScale", 5), Field<&Boost::valueScaleType>("valueScaleType", 6),
                       Field<&Boost::valueScaleKey>("valueScaleKey", 7)})

Core::BoostParts Boost::Parts() const
{
    Core::BoostParts parts;
    // Goes through the method, not the field, so a boost built in code gets its id here if it has
    // none yet.
    parts.boostId = BoostId();
    parts.additive = additive;
    parts.percent = percent;
    parts.reduction = reduction;
    parts.valueScale = valueScale;
    parts.valueScaleType = valueScaleType;
    parts.valueScaleKey = valueScaleKey;
    return parts;
}

void Boost::AfterRead()
{
    NamedResource::AfterRead();
    // Assigned without a check, so reading replaces an id taken from an earlier name.
    boostId = Core::GetID(boostName);
}

} // namespace Core::Data
