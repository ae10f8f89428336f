#pragma once
/// The check that no two definitions of one kind share a name across the
/// pack, whichever sheets or documents they came from: the game keeps only
/// one of them, so the other would be lost without a word.
///
/// Texts and language entries are left out: each language's file holds its
/// own entry and its own copy of every text id, by design.
#include <string>
#include <vector>

#include "Authoring/Xml/DataHierarchy.h"

namespace Core::Data::DuplicateDefinitions
{

/// One line per repeated kind and name, naming where each of them came from.
std::vector<std::string> Find(const std::vector<AuthoredRecord>& records);

/// Find, as one ImportError listing them all when there is any.
void Check(const std::vector<AuthoredRecord>& records);

} // namespace Core::Data::DuplicateDefinitions
