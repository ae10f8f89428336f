/*
 * Turns the XML table of shared variables into a registry of live variable objects. The record
 * definitions tell the reader which attribute or element fills which field, and a map from kind
 * name to factory decides what object an entry becomes. The factories must be added before the
 * build, which runs through the entries once, logs and drops the bad ones, and hands the rest to
 * the registry.
 */
#include "EngineLib/Variables/ScriptableVariableTable.h"

#include <set>
#include <utility>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "EngineLib/Variables/ContextVariables.h"

namespace EngineLib
{

QUARRIN_DEFINE_RECORD(ScriptableVariableEntry, "EngineLib.ScriptableVariableEntry", void,
                      {Field<&ScriptableVariableEntry::name>("name", 1, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::kind>("kind", 2, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::contextFriendly>("contextFriendly", 3, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::tags>("tag", 4, XML_UNWRAPPED),
                       Field<&ScriptableVariableEntry::majorTypes>("majorType", 5, XML_UNWRAPPED),
                       Field<&ScriptableVariableEntry::subTypeFilter>("subType", 6, XML_UNWRAPPED),
                       Field<&ScriptableVariableEntry::subTypeExclusion>("subTypeExclusion", 7, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::contextType>("contextType", 8, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::minimumAmount>("minimumAmount", 9, XML_ATTRIBUTE),
                       Field<&ScriptableVariableEntry::value>("value", 10, XML_ATTRIBUTE)})
QUARRIN_DEFINE_RECORD(ScriptableVariableTable, "EngineLib.ScriptableVariableDatabase", void,
                      {Field<&ScriptableVariableTable::variables>("variable", 1, XML_UNWRAPPED)})

std::shared_ptr<ScriptableVariableTable> ScriptableVariableTable::LoadFile(const std::filesystem::path& path)
{
    // Made on the first call and kept for later ones; the argument is the name of the document's
    // root element.
    static const Core::Fields::XmlReader<ScriptableVariableTable> reader("ScriptableVariableDatabase");
    return reader.ReadFile(path);
}

namespace
{
// A factory for kinds that read the name alone; other settings of such an entry have no effect.
template <typename V>
ScriptableVariableKinds::Factory Plain()
{
    return [](const ScriptableVariableEntry& entry) { return std::make_shared<V>(entry.name); };
}
} // namespace

ScriptableVariableKinds::ScriptableVariableKinds()
{
    Add("Bool", Plain<BoolScriptableVariable>());
    Add("Int", Plain<IntScriptableVariable>());
    Add("Long", Plain<LongScriptableVariable>());
    Add("Float",
        [](const ScriptableVariableEntry& entry)
        {
            // The one number serves as both the starting value and the reset value: an entry with
            // value="1.5" gives 1.5 for both, and one without a value gives 0 for both.
            const float start = entry.value.value_or(0.0F);
            return std::make_shared<FloatScriptableVariable>(entry.name, start, start);
        });
    Add("String", Plain<StringScriptableVariable>());
    Add("Object", Plain<ObjectScriptableVariable>());
    Add("ModelContext",
        [](const ScriptableVariableEntry& entry)
        {
            auto variable = std::make_shared<ModelContextVariable>(entry.name);
            // Display data is handed on unless the entry says otherwise.
            variable->m_modelContextFriendly = entry.contextFriendly.value_or(true);
            return variable;
        });
    Add("ModelBlackboard", Plain<ModelBlackboardVariable>());
    Add("ModelContextDataList", Plain<ModelContextDataListVariable>());
    Add("Component", Plain<ComponentScriptableVariable>());
    Add("SceneObject", Plain<SceneObjectScriptableVariable>());
    Add("TextAsset", Plain<TextAssetScriptableVariable>());
    Add("EngineObject", Plain<EngineObjectScriptableVariable>());
}

void ScriptableVariableKinds::Add(std::string kind, Factory factory)
{
    // Adding a kind that is already there replaces its factory, so the last registration counts.
    m_factories[std::move(kind)] = std::move(factory);
}

std::shared_ptr<ScriptableVariableDatabase> ScriptableVariableKinds::Build(const ScriptableVariableTable& table) const
{
    ScriptableVariableDatabase::Variables variables;
    variables.reserve(table.variables.size());
    // Names are compared together with their kind: "gold" as Int and "gold" as Object both pass,
    // while a second "gold" as Int is dropped and the first one stays.
    std::set<std::pair<std::string, std::string>> seen;
    for (const ScriptableVariableEntry& entry : table.variables)
    {
        // The kind must match exactly, letter case included: "int" does not find "Int".
        const auto factory = m_factories.find(entry.kind);
        if (entry.name.empty() || factory == m_factories.end())
        {
            Core::Debug::LogErrorF("The shared variable '{}' has no name or no known kind ('{}')", entry.name,
                                   entry.kind);
            continue;
        }
        if (!seen.emplace(entry.name, entry.kind).second)
        {
            Core::Debug::LogErrorF("The shared variable '{}' of kind '{}' is listed twice", entry.name, entry.kind);
            continue;
        }
        variables.push_back(factory->second(entry));
    }
    return std::make_shared<ScriptableVariableDatabase>(std::move(variables));
}

} // namespace EngineLib
