#pragma once
/// The game's table of shared variables, as the pack writes it: one entry per
/// variable, naming its kind and the settings that kind reads. The kinds are
/// registered by the layers that define them (the engine's plain values here,
/// the game objects' lists in ModelBinding), so the table stays data:
///
///     <ScriptableVariableDatabase>
///       <variable name="playerLevel" kind="Int"/>
///       <variable name="playerInventoryCurrencies" kind="ObtainableList">
///         <majorType>Currency</majorType>
///       </variable>
///     </ScriptableVariableDatabase>
///
/// A name may appear once per kind; the same name and kind twice would be two
/// values that read alike, so the second is refused.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"

namespace EngineLib
{

/// One variable of the table. Each kind reads the settings it has and leaves the others.
struct ScriptableVariableEntry : Core::Record
{
    QUARRIN_RECORD(ScriptableVariableEntry)

    std::string name;
    std::string kind;
    /// Whether the variable hands on display data; absent: the kind's own default.
    std::optional<bool> contextFriendly;
    /// The tag filter of definition, store, entity and player-variable lists.
    std::vector<std::string> tags;
    /// Obtainable lists: the kinds taken (none: every obtainable), and the definitions left out or, without
    /// `subTypeExclusion`, the only ones taken.
    std::vector<std::string> majorTypes;
    std::vector<std::string> subTypeFilter;
    bool subTypeExclusion = true;
    /// Building lists: "Everything", "Upgrades" or "Collections".
    std::string contextType;
    /// Player-variable lists: the boosted value a variable must reach to be listed.
    std::int64_t minimumAmount = 0;
    /// Float variables: the value they start with and return to on a reset.
    std::optional<float> value;
};

struct ScriptableVariableTable : Core::Record
{
    QUARRIN_RECORD(ScriptableVariableTable)

    /// The file of the pack that holds the table.
    static constexpr std::string_view FILE_NAME = "ScriptableVariableDatabase.xml";

    std::vector<ScriptableVariableEntry> variables;

    /// A malformed document is an XmlReadError naming the file and the line.
    static std::shared_ptr<ScriptableVariableTable> LoadFile(const std::filesystem::path& path);
};

/// Makes variables of a kind from their entries.
class ScriptableVariableKinds
{
public:
    using Factory = std::function<std::shared_ptr<ScriptableVariableBase>(const ScriptableVariableEntry& entry)>;

    /// The engine's kinds: plain values, contexts, blackboards, dictionary lists, components and scene objects.
    ScriptableVariableKinds();

    void Add(std::string kind, Factory factory);
    bool Has(std::string_view kind) const { return m_factories.contains(std::string(kind)); }

    /// The registry of the table's variables, in table order. An entry of an unknown kind, without a name, or
    /// repeating a name of its kind is logged and left out.
    std::shared_ptr<ScriptableVariableDatabase> Build(const ScriptableVariableTable& table) const;

private:
    tsl::ordered_map<std::string, Factory> m_factories;
};

} // namespace EngineLib
