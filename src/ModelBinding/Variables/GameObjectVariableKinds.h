#pragma once
/// The kinds of shared variable that hold game objects and the session's
/// lists, for the table of shared variables: "InventoryInstanceList",
/// "ObtainableList", "EntityInstance" and the rest, each named after its
/// variable, with the table's settings applied.

#include <filesystem>
#include <memory>

#include "EngineLib/Variables/ScriptableVariableTable.h"

namespace ModelBinding
{

void AddGameObjectVariableKinds(EngineLib::ScriptableVariableKinds& kinds);

/// The registry of the table in the pack folder `pack`, with the engine's kinds and these; a table that cannot be
/// read throws (an XmlReadError naming the file).
std::shared_ptr<EngineLib::ScriptableVariableDatabase> ReadScriptableVariables(const std::filesystem::path& pack);

} // namespace ModelBinding
