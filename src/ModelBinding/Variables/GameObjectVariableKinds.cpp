/*
 * Registers one factory per kind name, each making a variable from a table entry and copying the
 * settings that this kind uses, and builds the registry of a pack's table with them. The factories
 * only configure: the filters and the context setting take effect later, when a variable is asked
 * for its value. An absent context setting means conversion to display data, except for a single
 * entity.
 */
#include "ModelBinding/Variables/GameObjectVariableKinds.h"

#include "CoreLib/Log/Debug.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Stores/StoreInstance.h"

namespace ModelBinding
{

namespace
{
using Entry = EngineLib::ScriptableVariableEntry;

// Matches the names exactly, so "upgrades" in lower case is logged as unknown and read as
// Everything, just as an empty setting is read, but without a log.
ContextType ReadContextType(const Entry& entry)
{
    if (entry.contextType.empty() || entry.contextType == "Everything")
    {
        return ContextType::Everything;
    }
    if (entry.contextType == "Upgrades")
    {
        return ContextType::Upgrades;
    }
    if (entry.contextType == "Collections")
    {
        return ContextType::Collections;
    }
    Core::Debug::LogErrorF("The building list '{}' has an unknown context type '{}'", entry.name, entry.contextType);
    return ContextType::Everything;
}

/// A kind whose variable takes the entry through `settle`, with the variable's own defaults for what is absent.
template <typename V, typename Settle>
EngineLib::ScriptableVariableKinds::Factory Kind(Settle settle)
{
    // The factory is called after this function has returned, so it holds its own copy of settle.
    // Each call makes a new variable, named after the entry and configured before it is handed
    // out.
    return [settle](const Entry& entry)
    {
        auto variable = std::make_shared<V>(entry.name);
        settle(*variable, entry);
        return variable;
    };
}
} // namespace

// The strings are the kind names that table entries refer to, so renaming one cuts off the tables
// that use it. A setting that a kind does not copy here has no effect: tags on an "Obtainable"
// entry are ignored, for example.
void AddGameObjectVariableKinds(EngineLib::ScriptableVariableKinds& kinds)
{
    // Only an explicit false turns the conversion off and makes the variable hand on the
    // definition itself.
    kinds.Add("NamedResource",
              Kind<NamedResourceVariable>([](auto& variable, const Entry& entry)
                                          { variable.m_contextFriendly = entry.contextFriendly.value_or(true); }));
    // The tags become the filter for PassesTagFilter. Leaving them out does not mean that
    // everything passes: an empty filter lets through untagged definitions only.
    kinds.Add("NamedResourceList", Kind<NamedResourceListVariable>(
                                       [](auto& variable, const Entry& entry)
                                       {
                                           variable.m_contextFriendly = entry.contextFriendly.value_or(true);
                                           variable.m_tags = entry.tags;
                                       }));
    // Takes no filter, so the rows are converted as one whole list.
    kinds.Add("InventoryInstanceList", Kind<InventoryInstanceListVariable>(
                                           [](auto& variable, const Entry& entry)
                                           { variable.contextFriendly = entry.contextFriendly.value_or(true); }));
    kinds.Add("Obtainable",
              Kind<ObtainableVariable>([](auto& variable, const Entry& entry)
                                       { variable.m_contextFriendly = entry.contextFriendly.value_or(true); }));
    // The sub type settings count only when major types are given; without those the whole list is
    // shown. The exclusion flag turns the sub type filter from a list of what to show into a list
    // of what to leave out.
    kinds.Add("ObtainableList", Kind<ObtainableListVariable>(
                                    [](auto& variable, const Entry& entry)
                                    {
                                        variable.contextFriendly = entry.contextFriendly.value_or(true);
                                        variable.majorTypes = entry.majorTypes;
                                        variable.subTypeFilter = entry.subTypeFilter;
                                        variable.m_subTypeExclusion = entry.subTypeExclusion;
                                    }));
    // Besides the tags, a status must have display data under its own name to be listed, which the
    // variable checks itself.
    kinds.Add("StatusDefinitionList", Kind<StatusDefinitionListVariable>(
                                          [](auto& variable, const Entry& entry)
                                          {
                                              variable.m_contextFriendly = entry.contextFriendly.value_or(true);
                                              variable.m_tags = entry.tags;
                                          }));
    kinds.Add("StoreInstance",
              Kind<StoreInstanceVariable>([](auto& variable, const Entry& entry)
                                          { variable.m_contextFriendly = entry.contextFriendly.value_or(true); }));
    // The tags are compared with those of each store's definition, as a store has its tags from
    // there.
    kinds.Add("StoreInstanceList", Kind<StoreInstanceListVariable>(
                                       [](auto& variable, const Entry& entry)
                                       {
                                           variable.contextFriendly = entry.contextFriendly.value_or(true);
                                           variable.tags = entry.tags;
                                       }));
    kinds.Add("BuildingInstance",
              Kind<BuildingInstanceVariable>([](auto& variable, const Entry& entry)
                                             { variable.contextFriendly = entry.contextFriendly.value_or(true); }));
    // The context type is read once, when the variable is made, so an unknown name is logged then
    // and not on every display.
    kinds.Add("BuildingInstanceList", Kind<BuildingInstanceListVariable>(
                                          [](auto& variable, const Entry& entry)
                                          {
                                              variable.contextFriendly = entry.contextFriendly.value_or(true);
                                              variable.contextType = ReadContextType(entry);
                                          }));
    // The minimum is compared with the boosted amount after its fraction is cut off, so 2.9 does
    // not reach a minimum of 3.
    kinds.Add("PlayerVariableList", Kind<PlayerVariableListVariable>(
                                        [](auto& variable, const Entry& entry)
                                        {
                                            variable.m_contextFriendly = entry.contextFriendly.value_or(true);
                                            variable.m_tags = entry.tags;
                                            variable.minimumAmount = entry.minimumAmount;
                                        }));
    // An entity variable hands on the entity itself unless the table asks for its display data.
    kinds.Add("EntityInstance", Kind<EntityInstanceVariable>(
                                    [](auto& variable, const Entry& entry)
                                    { variable.m_modelContextFriendly = entry.contextFriendly.value_or(false); }));
    // Unlike the single entity above, a list converts its entities unless the table says
    // otherwise.
    kinds.Add("EntityInstanceList", Kind<EntityInstanceListVariable>(
                                        [](auto& variable, const Entry& entry)
                                        {
                                            variable.contextFriendly = entry.contextFriendly.value_or(true);
                                            variable.tags = entry.tags;
                                        }));
}

std::shared_ptr<EngineLib::ScriptableVariableDatabase> ReadScriptableVariables(const std::filesystem::path& pack)
{
    EngineLib::ScriptableVariableKinds kinds;
    // Must come before Build, which can make only the kinds registered by then.
    AddGameObjectVariableKinds(kinds);
    // The loaded table is a temporary that lasts until Build returns; the variables keep their own
    // copies of its settings.
    return kinds.Build(
        *EngineLib::ScriptableVariableTable::LoadFile(pack / EngineLib::ScriptableVariableTable::FILE_NAME));
}

} // namespace ModelBinding
