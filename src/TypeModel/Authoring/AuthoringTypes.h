#pragma once
/// The record types of the authoring records (build profiles, the authored
/// root document), for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> AuthoringTypes();

} // namespace Core::Data
