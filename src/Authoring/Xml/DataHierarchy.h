#pragma once
/// Inheritance between authored definitions: a definition that names another
/// in `copyFrom` takes that one's values wherever it left its own unset.
/// Parents are filled before their children, so a chain passes values down
/// its whole length. A definition held inside another (a status in an
/// entity's level bonus, say) may copy from a top-level one too; without a
/// name of its own it stands for that definition.
#include <memory>
#include <string>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// A definition and the document it came from, for messages.
struct AuthoredRecord
{
    std::shared_ptr<NamedResource> record;
    std::string source;
};

class DataHierarchy
{
public:
    /// Names the nameless records, links each to its source and lets every child inherit, parents first. Returns
    /// the named records in their order; the definitions held inside them take their sources' values last. A source
    /// that names nothing, a record that names itself and a chain that comes back to where it started are
    /// ImportErrors listing every such record.
    static std::vector<std::shared_ptr<NamedResource>> ApplyInheritance(const std::vector<AuthoredRecord>& records);
};

} // namespace Core::Data
