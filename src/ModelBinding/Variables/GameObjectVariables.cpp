/*
 * Turns the game objects held by shared variables into display dictionaries and lists on request.
 * Each GetVariableValue first decides whether to convert; if not, Held passes on the held value as
 * it is. Single objects go through one conversion wrapped by AsValue, and filtered lists through
 * ConvertEach, which awaits one entry after another. As a conversion can be suspended while the
 * game goes on, the list walks own their variable through a shared pointer, and the filters work
 * on copies of the settings.
 */
#include "ModelBinding/Variables/GameObjectVariables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "CoreLib/Text/StringId.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Stores/StoreInstance.h"

namespace ModelBinding
{

using Convert = ToModeContextConversions;

namespace
{
// The variable must already be owned by a shared pointer, or shared_from_this throws. The cast is
// unchecked, so V has to be the variable's real type.
template <typename V>
std::shared_ptr<V> Self(V& variable)
{
    return std::static_pointer_cast<V>(variable.shared_from_this());
}

// Takes the value by copy, which the coroutine keeps for itself, so nothing depends on the
// caller's variable.
template <typename T>
Core::Task<Core::Value> Held(T value)
{
    co_return EngineLib::ToValue(value);
}

/// Converts the entries of the held list that `take` accepts, one after another, up to the length the list had
/// at the start. A write made meanwhile hands the variable a new list; this walk keeps the one it began with.
template <typename V, typename Take, typename Convert>
Core::Task<Core::Value> ConvertEach(std::shared_ptr<V> variable, Take take, Convert convert)
{
    DisplayList result = NewList();
    const auto list = variable->value();
    const std::size_t count = list != nullptr ? list->size() : 0;
    // Both bounds are needed, as the list may be changed in place during an await: of 5 entries at
    // the start, a list cut to 3 ends the walk at 3, and one grown to 7 still ends it after 5.
    for (std::size_t index = 0; index < count && index < list->size(); ++index)
    {
        // A copy, because a reference into the list could dangle once the conversion below
        // suspends.
        const auto item = (*list)[index];
        // The index is the position in the held list, not in the result, so messages built from it
        // point at the right entry.
        if (!take(item, index))
        {
            continue;
        }
        DisplayDictionary dictionary = co_await convert(item);
        result->push_back(Core::Value(std::move(dictionary)));
    }
    co_return Core::Value(std::move(result));
}

// Taking the task by value keeps it alive in this coroutine for as long as it is awaited.
Core::Task<Core::Value> AsValue(Core::Task<DisplayDictionary> conversion)
{
    DisplayDictionary dictionary = co_await conversion;
    co_return Core::Value(std::move(dictionary));
}

Core::Task<Core::Value> AsValue(Core::Task<DisplayList> conversion)
{
    DisplayList list = co_await conversion;
    co_return Core::Value(std::move(list));
}

const std::vector<std::string>& TagsOf(const Core::Data::NamedResource* definition)
{
    // Static, since a reference is returned. An object without a definition thus counts as
    // untagged.
    static const std::vector<std::string> NONE;
    return definition != nullptr ? static_cast<const std::vector<std::string>&>(definition->tags) : NONE;
}
} // namespace

// One shared tag is enough: tags {a, b} pass the filter {b, c}. An empty filter accepts only what
// has no tags, so tags {a} fail it, and untagged things fail any filter that names a tag.
bool PassesTagFilter(const std::vector<std::string>& tags, const std::vector<std::string>& filter)
{
    if (tags.empty())
    {
        return filter.empty();
    }
    for (const std::string& wanted : filter)
    {
        if (std::find(tags.begin(), tags.end(), wanted) != tags.end())
        {
            return true;
        }
    }
    return false;
}

Core::Task<Core::Value> NamedResourceVariable::GetVariableValue()
{
    // Read once, so that the check and the conversion see the same definition.
    const auto definition = value();
    if (!m_contextFriendly || definition == nullptr)
    {
        return Held(definition);
    }
    return AsValue(Convert::ToModelContext(definition, nullptr));
}

Core::Task<Core::Value> NamedResourceListVariable::GetVariableValue()
{
    if (!m_contextFriendly || value() == nullptr)
    {
        return Held(value());
    }
    return ConvertEach(
        Self(*this),
        [tags = m_tags](const Definition<Core::Data::NamedResource>& definition, std::size_t index)
        {
            // A missing definition ends the whole conversion with an exception, whereas the
            // status, store, player variable and entity lists skip such an entry.
            if (definition == nullptr)
            {
                throw std::runtime_error("A list of definitions holds none at index " + std::to_string(index));
            }
            return PassesTagFilter(definition->tags, tags);
        },
        [](const Definition<Core::Data::NamedResource>& definition)
        { return Convert::ToModelContext(definition, nullptr); });
}

Core::Task<Core::Value> InventoryInstanceListVariable::GetVariableValue()
{
    const auto rows = value();
    if (!contextFriendly || rows == nullptr)
    {
        return Held(rows);
    }
    // No entry is filtered out here; the rows go to one conversion as a whole.
    return AsValue(Convert::ToModelContext(*rows));
}

Core::Task<Core::Value> ObtainableVariable::GetVariableValue()
{
    // The setting alone decides here; the held value is not looked at first.
    if (!m_contextFriendly)
    {
        return Held(value());
    }
    return AsValue(Convert::ToModelContext(value()));
}

Core::Task<Core::Value> ObtainableListVariable::GetVariableValue()
{
    const auto held = value();
    if (!contextFriendly || held == nullptr)
    {
        return Held(held);
    }
    // The working sets only grow, as the settings are read into them on every display.
    for (const std::string& name : majorTypes)
    {
        // Names become ids because obtainables carry ids. A name taken out of the settings later
        // still counts through its id, as long as majorTypes is not empty.
        m_majorTypeIds.insert(Core::GetID(name));
    }
    for (const std::string& name : subTypeFilter)
    {
        m_subType.insert(Core::GetID(name));
    }
    // Without major types nothing is filtered, and the sub type settings are not consulted.
    if (majorTypes.empty())
    {
        return AsValue(Convert::ToModelContext(*held));
    }
    return ConvertEach(
        Self(*this),
        [majors = m_majorTypeIds, subTypes = m_subType,
         exclude = m_subTypeExclusion](const Core::Data::Obtainable& obtainable, std::size_t)
        {
            if (!majors.contains(obtainable.type))
            {
                return false;
            }
            // With sub types {A}, exclude false keeps only A and exclude true keeps all but A.
            // With no sub types, false keeps nothing and true keeps everything of the major types.
            return subTypes.contains(obtainable.subType) != exclude;
        },
        [](const Core::Data::Obtainable& obtainable) { return Convert::ToModelContext(obtainable); });
}

Core::Task<Core::Value> StatusDefinitionListVariable::GetVariableValue()
{
    if (!m_contextFriendly || value() == nullptr)
    {
        return Held(value());
    }
    return ConvertEach(
        Self(*this),
        [tags = m_tags](const Definition<Core::Data::StatusDefinition>& status, std::size_t)
        {
            // Looked up for each entry, as loading may change between awaits; without loaded game
            // data no status is listed.
            const auto gameData = Conversions::LoadedGameData();
            // The null test must stay ahead of the reads of tags and name. The last test drops
            // statuses that have no display package under their name.
            return status != nullptr && gameData != nullptr && PassesTagFilter(status->tags, tags) &&
                   gameData->GetData<Core::Data::DisplayPackageData>(status->name.str(), false) != nullptr;
        },
        [](const Definition<Core::Data::StatusDefinition>& status)
        { return Convert::ToModelContext(Definition<Core::Data::NamedResource>(status), nullptr); });
}

Core::Task<Core::Value> StoreInstanceVariable::GetVariableValue()
{
    const auto store = value();
    if (!m_contextFriendly || store == nullptr)
    {
        return Held(store);
    }
    return AsValue(Convert::ToModelContext(store));
}

Core::Task<Core::Value> StoreInstanceListVariable::GetVariableValue()
{
    if (!contextFriendly || value() == nullptr)
    {
        return Held(value());
    }
    // Missing stores are skipped silently, and a store without a definition passes only an empty
    // filter.
    return ConvertEach(
        Self(*this), [filter = tags](const std::shared_ptr<Core::StoreInstance>& store, std::size_t)
        { return store != nullptr && PassesTagFilter(TagsOf(store->GetData().get()), filter); },
        [](const std::shared_ptr<Core::StoreInstance>& store) { return Convert::ToModelContext(store); });
}

Core::Task<Core::Value> BuildingInstanceVariable::GetVariableValue()
{
    const auto building = value();
    if (!contextFriendly || building == nullptr)
    {
        return Held(building);
    }
    // The same conversion, with the same arguments, as a building list uses for Everything, so
    // both show a building alike.
    return AsValue(Convert::ToModelContext(building, true));
}

namespace
{
/// The whole number "SortPriority" of a dictionary's "Aesthetic"; 0 when either is missing.
std::int64_t SortPriority(const Core::Value& entry)
{
    const auto* map = entry.GetMap();
    const DisplayDictionary aesthetic =
        map != nullptr && *map != nullptr ? FindDictionary(**map, "Aesthetic") : nullptr;
    const Core::Value* priority = aesthetic != nullptr ? Find(*aesthetic, "SortPriority") : nullptr;
    if (priority == nullptr)
    {
        return 0;
    }
    // Read as a double and cut towards zero: 12.9 gives 12 and -1.5 gives -1. A value that does
    // not convert counts as 0, so it sorts after positive priorities and before negative ones.
    const Core::Converted<double> number = Core::ConvertValue<double>(*priority);
    return number.Ok() ? static_cast<std::int64_t>(std::trunc(number.value)) : 0;
}

// Expects a held list, which GetVariableValue checks before starting it. The local pointer keeps
// that list alive across the awaits, even if the variable is given another one.
Core::Task<Core::Value> BuildingsAsList(std::shared_ptr<BuildingInstanceListVariable> variable)
{
    DisplayList result = NewList();
    const auto buildings = variable->value();
    for (const auto& building : *buildings)
    {
        switch (variable->contextType)
        {
        case ContextType::Everything:
            result->push_back(Core::Value(co_await Convert::ToModelContext(building, true)));
            break;
        case ContextType::Collections:
        {
            DisplayList collections = co_await Convert::ToModelContext(building->collections, building);
            // The collections of all buildings end up in one flat list, in the order of the
            // buildings.
            result->insert(result->end(), collections->begin(), collections->end());
            break;
        }
        case ContextType::Upgrades:
            for (const auto& upgrade : building->upgrades)
            {
                result->push_back(Core::Value(co_await Convert::ToModelContext(upgrade, building)));
            }
            // Sorts the whole result so far, not just this building's share, so the order holds
            // across buildings: priorities 5 and 1 followed by a building with 3 end as 5, 3, 1.
            // Upgrades of equal priority have no fixed order, as std::sort is not stable.
            std::sort(result->begin(), result->end(),
                      [](const Core::Value& a, const Core::Value& b) { return SortPriority(a) > SortPriority(b); });
            break;
        }
    }
    co_return Core::Value(std::move(result));
}
} // namespace

Core::Task<Core::Value> BuildingInstanceListVariable::GetVariableValue()
{
    if (!contextFriendly || value() == nullptr)
    {
        return Held(value());
    }
    return BuildingsAsList(Self(*this));
}

Core::Task<Core::Value> PlayerVariableListVariable::GetVariableValue()
{
    const std::shared_ptr<SessionData> session = Core::Systems::GameSystems::Get<SessionData>();
    const std::shared_ptr<Core::BoostMap> boosts = session != nullptr ? session->globalBoostMap.Value() : nullptr;
    // Without a session or its boosts the amounts cannot be worked out, so the held list is passed
    // on unconverted and unfiltered.
    if (!m_contextFriendly || value() == nullptr || boosts == nullptr)
    {
        return Held(value());
    }
    return ConvertEach(
        Self(*this),
        [filter = m_tags, boosts, minimum = minimumAmount](const Definition<Core::Data::PlayerVariable>& variable,
                                                           std::size_t)
        {
            if (variable == nullptr || !PassesTagFilter(variable->tags, filter))
            {
                return false;
            }
            // A variable without a number counts as 0, so it is listed only when the minimum is 0
            // or less.
            const double boosted = variable->Number.has_value() ? boosts->GetValue(*variable->Number) : 0.0;
            return std::trunc(boosted) >= static_cast<double>(minimum);
        },
        [](const Definition<Core::Data::PlayerVariable>& variable) { return Convert::ToModelContext(variable); });
}

Core::Task<Core::Value> EntityInstanceVariable::GetVariableValue()
{
    const auto entity = value();
    if (!m_modelContextFriendly || entity == nullptr)
    {
        return Held(entity);
    }
    return AsValue(Convert::ToModelContext(entity));
}

Core::Task<Core::Value> EntityInstanceListVariable::GetVariableValue()
{
    if (!contextFriendly || value() == nullptr)
    {
        return Held(value());
    }
    // The variable's name is copied into the filter for the log message. A null entity is reported
    // with its index and left out, and the rest of the list is still shown.
    return ConvertEach(
        Self(*this),
        [filter = tags, name = Name()](const std::shared_ptr<Core::EntityInstance>& entity, std::size_t index)
        {
            if (entity == nullptr)
            {
                Core::Debug::LogErrorF("Null EntityInstance at index [{}] for variable {}", index, name);
                return false;
            }
            return PassesTagFilter(TagsOf(entity->GetData().get()), filter);
        },
        [](const std::shared_ptr<Core::EntityInstance>& entity) { return Convert::ToModelContext(entity); });
}

} // namespace ModelBinding
