#pragma once
/// The record types of probability trees, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> ProbabilityTypes();

} // namespace Core::Data
