#pragma once
/// The record types of dungeon and room definitions and of stored dungeon
/// maps, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> DungeonTypes();

} // namespace Core::Data
