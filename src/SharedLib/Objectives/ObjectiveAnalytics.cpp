/*
 * Turns the rules context of an objective event into a flat map of names, levels and plain values.
 * ToAnalyticsPayload creates the map, has PutTarget, PutSource and PutEntity write the things
 * involved, and adds the remaining entries itself. Each step makes typed reads of a context key
 * and writes only when one matches. The source has to be written before the dungeon step, which
 * fills in a source when none was found.
 */
#include "SharedLib/Objectives/ObjectiveAnalytics.h"

#include <optional>
#include <string>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rewards/ChoiceBoxInstance.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::ObjectiveAnalytics
{

namespace
{

namespace Consts = Data::Consts;

void Put(ValueMap& payload, const char* key, Value value)
{
    payload.insert_or_assign(key, std::move(value));
}

// Gives null both when the key is absent and when its value does not read as a T, so callers can
// try one kind after another with a plain null test.
template <typename T>
std::shared_ptr<T> Read(const ContextContainer& context, StringId key)
{
    ContextRead<T> value;
    return context.TryGetValueAs<T>(key, value) ? value : nullptr;
}

/// The name of the display package of a thing's definition, or a placeholder with its id.
std::string PackageName(std::int32_t subType, const Data::IGameData& gameData)
{
    if (const auto package = gameData.GetData<Data::DisplayPackageData>(subType))
    {
        return package->name.str();
    }
    // The id stays visible: a subtype of 42 without a package gives "MissingName[42]".
    return "MissingName[" + std::to_string(subType) + "]";
}

/// "key" = the entity's definition name and "keyLevel" = its level.
bool PutEntity(ValueMap& payload, const ContextContainer& context, StringId key, const char* name,
               const char* levelName)
{
    const auto entity = Read<EntityInstance>(context, key);
    if (entity == nullptr)
    {
        return false;
    }
    // An entity without a data name still counts as found: an empty name is written with its
    // level, and the caller tries no other kind.
    Put(payload, name, Value(entity->GetDataName().value_or("")));
    Put(payload, levelName, Value(entity->level));
    return true;
}

// Only an entity target gets a level. An obtainable or an inventory row is named through its
// subtype instead, so an "ObjectiveComplete" event, whose target is the completed row, reports the
// display package name of that row.
void PutTarget(ValueMap& payload, const ContextContainer& context, const Data::IGameData& gameData)
{
    if (PutEntity(payload, context, Consts::Target, "target", "targetLevel"))
    {
        return;
    }
    if (const auto obtainable = Read<Data::Obtainable>(context, Consts::Target))
    {
        Put(payload, "target", Value(PackageName(obtainable->subType, gameData)));
    }
    else if (const auto row = Read<Storage::InventoryInstance>(context, Consts::Target))
    {
        Put(payload, "target", Value(PackageName(row->subType, gameData)));
    }
}

// The kinds are tried from entity down to choice box, and only entities and stores add
// "sourceLevel".
void PutSource(ValueMap& payload, const ContextContainer& context)
{
    if (PutEntity(payload, context, Consts::Source, "source", "sourceLevel"))
    {
        return;
    }
    if (const auto store = Read<StoreInstance>(context, Consts::Source))
    {
        Put(payload, "source", Value(store->GetDataName().value_or("")));
        Put(payload, "sourceLevel", Value(store->level));
        return;
    }
    // Text is read only from a value that holds no object, so an object source is not put down as
    // text and goes on to the typed reads below.
    if (const Value* stored = context.Find(Consts::Source); stored != nullptr && stored->GetObjectBase() == nullptr)
    {
        std::string text;
        if (context.TryGetValueAs<std::string>(Consts::Source, text))
        {
            Put(payload, "source", Value(text));
            return;
        }
    }
    if (const auto building = Read<BuildingInstance>(context, Consts::Source))
    {
        Put(payload, "source", Value(building->GetDataName().value_or("")));
    }
    else if (const auto leaderboard = Read<Data::LeaderboardDefinition>(context, Consts::Source))
    {
        Put(payload, "source", Value(leaderboard->name.str()));
    }
    else if (const auto box = Read<ChoiceBoxInstance>(context, Consts::Source))
    {
        Put(payload, "source", Value(box->GetDataName().value_or("")));
    }
}

} // namespace

std::shared_ptr<ValueMap> ToAnalyticsPayload(const ContextContainer& context, const Data::IGameData& gameData)
{
    auto payload = std::make_shared<ValueMap>();
    payload->reserve(4);
    PutTarget(*payload, context, gameData);
    PutSource(*payload, context);
    PutEntity(*payload, context, Consts::Origin, "origin", "originLevel");
    // This value and the next three are written only when the typed read succeeds. A key that is
    // present but does not read as its type leaves no entry, rather than the zero or empty
    // default.
    if (context.Contains(Consts::Value))
    {
        double value = 0.0;
        if (context.TryGetValueAs<double>(Consts::Value, value))
        {
            Put(*payload, "value", Value(value));
        }
    }
    if (context.Contains(Consts::Level))
    {
        std::int32_t level = 0;
        if (context.TryGetValueAs<std::int32_t>(Consts::Level, level))
        {
            Put(*payload, "level", Value(level));
        }
    }
    if (context.Contains(Consts::Token))
    {
        std::string token;
        if (context.TryGetValueAs<std::string>(Consts::Token, token))
        {
            Put(*payload, "token", Value(token));
        }
    }
    if (context.Contains(Consts::Success))
    {
        std::int32_t success = 0;
        if (context.TryGetValueAs<std::int32_t>(Consts::Success, success))
        {
            Put(*payload, "success", Value(success));
        }
    }
    // The Ability key is read as a status, and the entry names the active ability of its
    // definition. A status without a definition or an active ability adds nothing.
    if (const auto status = Read<StatusInstance>(context, Consts::Ability))
    {
        const auto definition = status->GetData();
        if (definition != nullptr && definition->activeAbility != nullptr)
        {
            Put(*payload, "ability", Value(definition->activeAbility->name.str()));
        }
    }
    std::optional<std::string> expedition;
    if (const auto map = Read<DungeonMap>(context, Consts::Dungeon))
    {
        expedition = map->dungeonDefinitionName();
    }
    else if (const auto record = Read<Data::Dungeon>(context, Consts::Dungeon))
    {
        expedition = record->dungeonDefinitionName.str();
    }
    if (expedition.has_value())
    {
        Put(*payload, "expedition", Value(*expedition));
        // PutSource has already run, so a source found in the context is kept and only an event
        // without one is put down to "Dungeon".
        if (!payload->contains("source"))
        {
            Put(*payload, "source", Value("Dungeon"));
        }
    }
    if (const auto room = Read<Data::SavedRoomInstance>(context, Consts::Room))
    {
        Put(*payload, "room", Value(room->definitionName.str()));
    }
    return payload;
}

} // namespace Core::ObjectiveAnalytics
