#pragma once
/// The record types of this folder, for the table of known types: the request
/// and reply roots with every request and reply class, and the transfer records.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

std::span<const Core::Fields::TypeGetter> MessageTypes();

} // namespace Core
