#pragma once
/// The record types of the economy definitions, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> EconomyTypes();

} // namespace Core::Data
