#pragma once
/// Scriptable variables that hold game objects or lists of them. Their value
/// for a context is display data when their friendly flag is set: one display
/// dictionary for an object, a list of them for a list, filtered by the
/// variable's settings and converted one object after another in the list's
/// order. With the flag clear, or no value, they hand on the value itself.
///
/// The tag filter of the lists: an object whose definition has no tags is
/// taken only by a variable without tags; a tagged one is taken once when any
/// of the variable's tags is among its own, so a variable without tags takes
/// no tagged object at all, which the screens rely on to list untagged
/// definitions only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineLib/Variables/ScriptableVariable.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
class BuildingInstance;
class EntityInstance;
class StoreInstance;
} // namespace Core

namespace ModelBinding
{

template <typename T>
using SharedList = std::shared_ptr<std::vector<T>>;
template <typename T>
using Definition = std::shared_ptr<const T>;

/// Whether a definition with `tags` passes a filter of `filter` (see above).
bool PassesTagFilter(const std::vector<std::string>& tags, const std::vector<std::string>& filter);

class NamedResourceVariable final : public EngineLib::ScriptableVariable<Definition<Core::Data::NamedResource>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    Core::Task<Core::Value> GetVariableValue() override;
};

class NamedResourceListVariable final
    : public EngineLib::ScriptableVariable<SharedList<Definition<Core::Data::NamedResource>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    std::vector<std::string> m_tags;
    Core::Task<Core::Value> GetVariableValue() override;
};

class InventoryInstanceListVariable final
    : public EngineLib::ScriptableVariable<SharedList<std::shared_ptr<Core::Storage::InventoryInstance>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    Core::Task<Core::Value> GetVariableValue() override;
};

class ObtainableVariable final : public EngineLib::ScriptableVariable<Core::Data::Obtainable>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    Core::Task<Core::Value> GetVariableValue() override;
};

class ObtainableListVariable final : public EngineLib::ScriptableVariable<SharedList<Core::Data::Obtainable>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    /// Kind names; none takes every obtainable.
    std::vector<std::string> majorTypes;
    /// Definition names left out, or (without `m_subTypeExclusion`) the only ones taken.
    std::vector<std::string> subTypeFilter;
    bool m_subTypeExclusion = true;
    Core::Task<Core::Value> GetVariableValue() override;

private:
    std::set<std::int32_t> m_majorTypeIds;
    std::set<std::int32_t> m_subType;
};

class StatusDefinitionListVariable final
    : public EngineLib::ScriptableVariable<SharedList<Definition<Core::Data::StatusDefinition>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    std::vector<std::string> m_tags;
    Core::Task<Core::Value> GetVariableValue() override;
};

class StoreInstanceVariable final : public EngineLib::ScriptableVariable<std::shared_ptr<Core::StoreInstance>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    Core::Task<Core::Value> GetVariableValue() override;
};

class StoreInstanceListVariable final
    : public EngineLib::ScriptableVariable<SharedList<std::shared_ptr<Core::StoreInstance>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    std::vector<std::string> tags;
    Core::Task<Core::Value> GetVariableValue() override;
};

class BuildingInstanceVariable final : public EngineLib::ScriptableVariable<std::shared_ptr<Core::BuildingInstance>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    /// With its children: collections and upgrades.
    Core::Task<Core::Value> GetVariableValue() override;
};

enum class ContextType : std::int32_t
{
    Everything = 0,
    Upgrades = 1,
    Collections = 2,
};

class BuildingInstanceListVariable final
    : public EngineLib::ScriptableVariable<SharedList<std::shared_ptr<Core::BuildingInstance>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    /// Each building whole, each building's collections, or every upgrade with the highest "SortPriority" first.
    ContextType contextType = ContextType::Everything;
    Core::Task<Core::Value> GetVariableValue() override;
};

class PlayerVariableListVariable final
    : public EngineLib::ScriptableVariable<SharedList<Definition<Core::Data::PlayerVariable>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_contextFriendly = true;
    std::vector<std::string> m_tags;
    /// The boosted value, cut to a whole number, that a variable must reach to be shown.
    std::int64_t minimumAmount = 0;
    Core::Task<Core::Value> GetVariableValue() override;
};

class EntityInstanceVariable final : public EngineLib::ScriptableVariable<std::shared_ptr<Core::EntityInstance>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool m_modelContextFriendly = false;
    Core::Task<Core::Value> GetVariableValue() override;
};

class EntityInstanceListVariable final
    : public EngineLib::ScriptableVariable<SharedList<std::shared_ptr<Core::EntityInstance>>>
{
public:
    using ScriptableVariable::ScriptableVariable;
    bool contextFriendly = true;
    std::vector<std::string> tags;
    Core::Task<Core::Value> GetVariableValue() override;
};

} // namespace ModelBinding
