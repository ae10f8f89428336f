#pragma once
/// The record types of texts, languages and device-quality levels, for the
/// table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> LocalisationTypes();

} // namespace Core::Data
