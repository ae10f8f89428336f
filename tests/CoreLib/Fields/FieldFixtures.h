#pragma once
/// Small records that cover every storage kind, shared by the walker tests.

#include "CoreLib/Fields/FieldTable.h"

namespace FieldFixtures
{

enum class Colour : std::uint8_t
{
    None = 0,
    Red = 1,
    Blue = 2,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(Colour);

struct Point : Core::Record
{
    QUARRIN_RECORD(Point)
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Part : Core::Record
{
    QUARRIN_RECORD(Part)
    Core::RecordText name;
    Core::RecordText copyFrom;
    double weight = 0.0;
};

struct Gear : Part
{
    QUARRIN_RECORD(Gear)
    std::uint32_t teeth = 0;
};

/// A list that merges with its parent's instead of being kept or replaced whole.
struct TagList : Core::Record
{
    QUARRIN_RECORD(TagList)
    std::vector<std::string> items;

    void CustomCopyFrom(const TagList& parent)
    {
        items.insert(items.begin(), parent.items.begin(), parent.items.end());
    }
};

/// A chain of records, for nesting without end.
struct Link : Core::Record
{
    QUARRIN_RECORD(Link)
    std::shared_ptr<Link> next;
};

struct Machine : Core::Record
{
    QUARRIN_RECORD(Machine)
    Core::RecordText name;
    Core::RecordText copyFrom;
    bool enabled = false;
    std::int64_t serial = 0;
    float speed = 0.0f;
    Colour colour = Colour::None;
    std::optional<std::int32_t> limit;
    Core::RecordBytes blob;
    Core::DateTime built;
    Point origin;
    std::shared_ptr<Part> core;
    std::vector<std::shared_ptr<Part>> parts;
    std::vector<std::int32_t> codes;
    tsl::ordered_map<std::string, std::int32_t> counts;
    tsl::ordered_map<std::int32_t, Point> places;
    std::vector<Point> stops;
    TagList tags;
    std::uint32_t id = 0;
};

} // namespace FieldFixtures
