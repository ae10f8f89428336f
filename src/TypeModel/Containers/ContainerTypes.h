#pragma once
/// The record types of this folder, for the table of known types. The
/// instances of the container templates are listed by the folders that hold
/// their element types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> ContainerTypes();

} // namespace Core::Data
