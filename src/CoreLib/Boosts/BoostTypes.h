#pragma once
/// The record types of the boost folder, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

std::span<const Fields::TypeGetter> BoostTypes();

} // namespace Core
