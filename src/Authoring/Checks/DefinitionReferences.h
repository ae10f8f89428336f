#pragma once
/// The check that every name one definition gives of another names a
/// definition of the pack, whether either came from a sheet or a document.
///
/// It walks every definition to any depth (slots inside entities, levels
/// inside upgrades, nodes inside trees) and knows, field by field, which
/// kind each name refers to; an obtainable's or a tree leaf's name refers to
/// the kind its type names. Only definitions of the pack's top level can be
/// found by name, so only they count as existing.
#include <string>
#include <vector>

#include "Authoring/Xml/DataHierarchy.h"

namespace Core::Data::DefinitionReferences
{

/// One line per name that refers to nothing, naming the file, the definition and the field.
std::vector<std::string> FindMissing(const std::vector<AuthoredRecord>& records);

/// FindMissing, as one ImportError listing them all when there is any.
void Check(const std::vector<AuthoredRecord>& records);

} // namespace Core::Data::DefinitionReferences
