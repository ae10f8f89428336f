#pragma once
/// The record types of the building definitions, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> BuildingTypes();

} // namespace Core::Data
