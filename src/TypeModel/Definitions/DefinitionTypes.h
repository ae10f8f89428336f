#pragma once
/// The record types of this folder, for the table of known types: the
/// definition root, the definitions and value records declared here, and the
/// container instances they hold.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> DefinitionTypes();

} // namespace Core::Data
