#pragma once
/// The record types of objectives, quests, leaderboards, achievements and
/// difficulty bands, for the table of known types.

#include <span>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> ProgressionTypes();

} // namespace Core::Data
