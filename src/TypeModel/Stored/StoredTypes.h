#pragma once
/// The record types of this folder, for the table of known types: inventory rows,
/// the stored-data kinds and the records persisted as blobs or files.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

std::span<const Core::Fields::TypeGetter> StoredTypes();

} // namespace Core
