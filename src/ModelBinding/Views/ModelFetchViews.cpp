/*
 * Three views that turn a key's value or an id into display data and write it to a context. The
 * entity view converts an entity, an inventory row or an obtainable and spreads the result over
 * its target context, keeping the entities it had to create in m_made until they are no longer
 * shown. The player and leaderboard views ask a manager or the server for an id's data, convert
 * the answer in a second wait and store it under their own key. All their waits use slot 0 of
 * AwaitLatest, so a newer request takes the place of an older one at either step.
 */
#include "ModelBinding/Views/ModelFetchViews.h"

#include <fmt/format.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace ModelBinding
{

using Core::Systems::GameSystems;
using Convert = ToModeContextConversions;

namespace
{
// Inventory rows and obtainables carry their kind as an id; comparing it with this one picks out
// those that stand for entities.
constexpr std::int32_t ENTITY_KIND = Core::GetID("Entity");

// The result for values that cannot be shown as an entity. Write still runs on its null and
// releases the entities made earlier.
Core::Task<DisplayDictionary> Nothing()
{
    co_return nullptr;
}

/// An entity made only to be shown: of the obtainable's definition at its amount as level, with what its level
/// bonuses and its definition give it on acquisition.
Core::EntityPtr DisplayOnlyEntity(const Core::Data::Obtainable& obtainable)
{
    const auto gameData = Conversions::LoadedGameData();
    const auto definition =
        gameData != nullptr ? gameData->GetData<Core::Data::EntityDefinition>(obtainable.subType) : nullptr;
    const auto rules = GameSystems::Get<Core::IRulesSystem>();
    const auto entities = GameSystems::Get<Core::IEntityManager>();
    const auto player = Conversions::PlayerEntity();
    // The player is needed as well as the definition: the new entity takes the player's context
    // and boost map.
    if (definition == nullptr || rules == nullptr || entities == nullptr || player == nullptr || !player->context)
    {
        return nullptr;
    }
    const auto level = static_cast<std::int32_t>(obtainable.amount);
    // Shared by the entity and its equipment, so each piece is created at the same level and gets
    // its own level bonuses. With an amount of 12 and two names in onAcquireEquipment, three
    // entities are made, all asked for at level 12.
    auto make = [&](std::int32_t id)
    {
        Core::EntityPtr made = entities->CreateEntityInstance(id, rules->GetDisposableUniqueId(), level,
                                                              *player->context, level, player->boostMap);
        // A child context takes the three entries, so the player's own context is not written to.
        // The made entity is both source and target of its bonuses.
        Core::ContextHandle bonuses = player->context->CreateChild();
        bonuses->Set("Source", Core::Value(made));
        bonuses->Set("Target", Core::Value(made));
        bonuses->Set("Level", Core::Value(made->level));
        entities->EquipEntityLevelBonuses(*made, *bonuses, false);
        return made;
    };
    Core::EntityPtr entity = make(definition->id);
    for (const std::string& name : definition->onAcquireEquipment)
    {
        // The pieces are not returned separately: the caller gets only the entity they are
        // equipped on.
        entities->Equip(*entity, make(Core::GetID(name)));
    }
    return entity;
}

// Tries the value as an entity, then as an inventory row, then as an obtainable; a row or
// obtainable of another kind ends in Nothing. Only the obtainable branch adds to `made`, so the
// view never releases an entity it was handed or got from the inventory manager. This is a plain
// function, so the reference to `made` is used only before it returns and is not kept by the task.
Core::Task<DisplayDictionary> ConvertShown(Core::Value value, std::vector<Core::EntityPtr>& made)
{
    if (auto entity = value.GetObject<Core::EntityInstance>())
    {
        return Convert::ToModelContext(entity);
    }
    if (auto row = value.GetObject<Core::Storage::InventoryInstance>(); row != nullptr && row->type == ENTITY_KIND)
    {
        const auto inventory = GameSystems::Get<Core::IInventoryManager>();
        const auto player = Conversions::PlayerEntity();
        if (inventory == nullptr || player == nullptr || !player->context)
        {
            return Nothing();
        }
        auto entity = inventory->GetPersistentEntity(row, GameSystems::StaticInstance().get(), *player->context,
                                                     player->boostMap, true);
        return entity != nullptr ? Convert::ToModelContext(entity) : Nothing();
    }
    if (auto obtainable = value.GetObject<Core::Data::Obtainable>();
        obtainable != nullptr && obtainable->type == ENTITY_KIND)
    {
        auto entity = DisplayOnlyEntity(*obtainable);
        if (entity == nullptr)
        {
            return Nothing();
        }
        // Recorded before the conversion starts. If a newer value overtakes that conversion, its
        // callback does not write, but the entity is still listed for a later ReleaseMade.
        made.push_back(entity);
        return Convert::ToModelContext(entity);
    }
    return Nothing();
}

/// One entry per boost of the map and of every map above it.
Core::Value BoostsOf(const Core::BoostMap* map)
{
    const auto gameData = Conversions::LoadedGameData();
    DisplayList boosts = NewList();
    // Climbs from the entity's map through its parents without merging: a boost id found in both a
    // map and its parent gives two entries. A null map gives an empty list.
    for (; map != nullptr; map = map->parent.get())
    {
        for (const auto& [id, instance] : map->map)
        {
            const auto package =
                gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(id, false) : nullptr;
            // Stands in for an id stored with a null instance, so that the boost is still listed,
            // with default parts.
            const Core::BoostMap::BoostInstance zero;
            const Core::BoostMap::BoostInstance& parts = instance != nullptr ? *instance : zero;
            DisplayDictionary entry = NewDictionary(4);
            // The display package's name is preferred; without a package the text comes from the
            // id itself.
            Put(*entry, "boostName",
                Core::Value(package != nullptr ? package->name.str() : Core::StringExtensions::GetFromID(id)));
            // The signs are fixed text: parts of 5, 10 and 3 read "+5", "+ 10%" and "- 3%".
            Put(*entry, "boostAdd", Core::Value(fmt::format("+{}", parts.additive)));
            Put(*entry, "boostMult", Core::Value(fmt::format("+ {}%", parts.percent)));
            Put(*entry, "boostReduce", Core::Value(fmt::format("- {}%", parts.reduction)));
            boosts->push_back(Core::Value(std::move(entry)));
        }
    }
    return Core::Value(std::move(boosts));
}
} // namespace

// ---------------------------------------------------------------------------
// Entity

void ModelContextEntityView::StartView()
{
    KeepBinding();
    // Settled before the base starts, so that an update delivered during the start already has a
    // target to write to.
    OwnContextUnlessSet(targetModelContext);
    ModelKeySearchView::StartView();
}

void ModelContextEntityView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        // Without this, a conversion still under way could fill the target again after it has been
        // cleared.
        CancelPending(0);
        // Clears once per absence. For the updates value, missing, missing, the target is cleared
        // at the second and left alone at the third, so entries put there in the meantime survive.
        if (!m_cleared)
        {
            if (ModelContext* target = targetModelContext.Get())
            {
                target->ClearValues(true);
            }
            m_cleared = true;
        }
        return;
    }
    m_cleared = false;
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // ConvertShown runs while the arguments are evaluated, so a newly
                                // made entity is in m_made before the wait begins. The callback
                                // keeps its own copy of the value, which Write needs for the debug
                                // data.
                                AwaitLatest<DisplayDictionary>(0, ConvertShown(value, m_made),
                                                               [this, value](DisplayDictionary values)
                                                               { Write(values, value); });
                            });
}

void ModelContextEntityView::ReleaseMade(const Core::EntityInstance* kept)
{
    // The predicate does the releasing as well as the choosing; erase_if applies it once to each
    // entity, so none is released twice. If A and B were made in quick succession and B is now
    // shown, A is released and B stays. A null `kept` releases them all.
    std::erase_if(m_made,
                  [kept](const Core::EntityPtr& entity)
                  {
                      if (entity.get() == kept)
                      {
                          return false;
                      }
                      entity->ReleaseTree();
                      return true;
                  });
}

void ModelContextEntityView::OnDestroy()
{
    ReleaseMade(nullptr);
    ModelKeySearchView::OnDestroy();
}

void ModelContextEntityView::Write(const DisplayDictionary& values, const Core::Value& shown)
{
    ModelContext* target = targetModelContext.Get();
    // The display data names the entity it was built from. That one must outlive this call,
    // because the target is about to show it.
    const Core::Value* instance = values != nullptr ? Find(*values, ModelBinding::DisplayKeys::INSTANCE) : nullptr;
    // Comes before the early return, so entities are released even when the conversion gave
    // nothing or the target is gone. If the shown entity was not made here, it matches none in the
    // list and all of them go.
    ReleaseMade(instance != nullptr ? instance->GetObject<Core::EntityInstance>().get() : nullptr);
    if (target == nullptr || values == nullptr)
    {
        return;
    }
    target->SetValues(*values);
    if (!isDebug)
    {
        return;
    }
    auto entity = shown.GetObject<Core::EntityInstance>();
    // For a row or an obtainable the shown value is not itself an entity, so the one in the
    // display data is used.
    if (entity == nullptr && instance != nullptr)
    {
        entity = instance->GetObject<Core::EntityInstance>();
    }
    if (entity != nullptr)
    {
        DisplayDictionary debug = NewDictionary(1);
        Put(*debug, "Boosts", BoostsOf(entity->boostMap.get()));
        target->SetValue("Debug", Core::Value(std::move(debug)));
    }
}

// ---------------------------------------------------------------------------
// Player info

void ModelPlayerInfoView::StartView()
{
    ModelKeySearchView::StartView();
    // Chooses between two modes: with a key set, the id comes from the context through OnPlayerId;
    // without one, the main key's handler fetches the local user.
    if (!playerIdKey.empty())
    {
        RegisterKeyChangeListener(playerIdKey, PlayerIdCallback(), true);
    }
}

void ModelPlayerInfoView::EndView()
{
    // The id listener goes first, so a changing id cannot start a fetch while the view is closing.
    UnregisterKeyChangeListener(playerIdKey, PlayerIdCallback());
    if (ModelContext* context = GetModelContext())
    {
        context->ClearValue(m_key);
    }
    ModelKeySearchView::EndView();
}

void ModelPlayerInfoView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // Acts only while the view's own key has no value, so the value stored by Fetch does not set
    // off another fetch.
    if (eventData.IsModified() || !playerIdKey.empty())
    {
        return;
    }
    if (const auto connection = GameSystems::Get<Core::IConnectionManager>())
    {
        Fetch(connection->storageData().userId.Value());
    }
}

void ModelPlayerInfoView::OnPlayerId(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        UnBoxValue<std::int64_t>(eventData, [this](std::int64_t playerId) { Fetch(playerId); }, false, 1);
    }
}

void ModelPlayerInfoView::Fetch(std::int64_t playerId)
{
    const auto users = GameSystems::Get<Core::IUserManager>();
    if (users == nullptr)
    {
        return;
    }
    // Two waits in a row, first for the user and then for the display data. The second starts
    // inside the first one's callback and uses the same slot, so a Fetch for another player
    // overtakes whichever is pending.
    AwaitLatest<Core::UserPtr>(0, users->GetUser(playerId, true),
                               [this](Core::UserPtr user)
                               {
                                   // An unknown user leaves the key as it is.
                                   if (user == nullptr)
                                   {
                                       return;
                                   }
                                   AwaitLatest<DisplayDictionary>(0, Convert::ToModelContext(user),
                                                                  [this](DisplayDictionary values)
                                                                  {
                                                                      // The context is asked for again here because it may
                                                                      // have gone during the two waits.
                                                                      if (ModelContext* context = GetModelContext();
                                                                          context != nullptr && values != nullptr)
                                                                      {
                                                                          context->SetValue(m_key, Core::Value(values));
                                                                      }
                                                                  });
                               });
}

// ---------------------------------------------------------------------------
// Leaderboard participant

void ModelLeaderboardParticipantView::StartView()
{
    ModelKeySearchView::StartView();
    if (!playerIdKey.empty())
    {
        RegisterKeyChangeListener(playerIdKey, PlayerIdCallback(), true);
    }
    // No request can be built without a leaderboard id, so a missing key is reported as a setup
    // error instead of leaving the view silently empty.
    if (leaderboardIdKey.empty())
    {
        Core::Debug::LogError("ModelLeaderboardParticipantView has no Leaderboard ID Key set, it can't do its job");
        return;
    }
    RegisterKeyChangeListener(leaderboardIdKey, LeaderboardIdCallback(), true);
}

void ModelLeaderboardParticipantView::EndView()
{
    UnregisterKeyChangeListener(playerIdKey, PlayerIdCallback());
    UnregisterKeyChangeListener(leaderboardIdKey, LeaderboardIdCallback());
    if (ModelContext* context = GetModelContext())
    {
        context->ClearValue(m_key);
    }
    ModelKeySearchView::EndView();
}

void ModelLeaderboardParticipantView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    ModelContext* context = GetModelContext();
    std::int32_t leaderboardId = 0;
    // Serves only the local user's own entry. If the leaderboard id is not in the context yet,
    // nothing is fetched here and OnLeaderboardId does it when the id arrives.
    if (eventData.IsModified() || !playerIdKey.empty() || context == nullptr ||
        !context->SearchWithKey(leaderboardIdKey, leaderboardId))
    {
        return;
    }
    if (const auto connection = GameSystems::Get<Core::IConnectionManager>())
    {
        Fetch(connection->storageData().userId.Value(), leaderboardId);
    }
}

// Together with OnPlayerId this fetches once both ids are known, in whichever order they come. If
// player 7 arrives first, OnPlayerId finds no leaderboard and stops; when leaderboard 3 arrives,
// this method finds the 7 and calls Fetch(7, 3). Later changes of either id fetch again with the
// other's current value.
void ModelLeaderboardParticipantView::OnLeaderboardId(const BlackboardValueEventData& eventData)
{
    ModelContext* context = GetModelContext();
    if (!eventData.IsModified() || context == nullptr)
    {
        return;
    }
    std::int64_t playerId = 0;
    // Without a player key the entry is the local user's, whose id comes from the connection.
    if (playerIdKey.empty())
    {
        const auto connection = GameSystems::Get<Core::IConnectionManager>();
        if (connection == nullptr)
        {
            return;
        }
        playerId = connection->storageData().userId.Value();
    }
    else if (!context->SearchWithKey(playerIdKey, playerId))
    {
        return;
    }
    UnBoxValue<std::int32_t>(
        eventData, [this, playerId](std::int32_t leaderboardId) { Fetch(playerId, leaderboardId); }, false, 1);
}

void ModelLeaderboardParticipantView::OnPlayerId(const BlackboardValueEventData& eventData)
{
    ModelContext* context = GetModelContext();
    std::int32_t leaderboardId = 0;
    if (!eventData.IsModified() || context == nullptr || !context->SearchWithKey(leaderboardIdKey, leaderboardId))
    {
        return;
    }
    UnBoxValue<std::int64_t>(
        eventData, [this, leaderboardId](std::int64_t playerId) { Fetch(playerId, leaderboardId); }, false, 2);
}

void ModelLeaderboardParticipantView::Fetch(std::int64_t playerId, std::int32_t leaderboardId)
{
    const auto connection = GameSystems::Get<Core::IConnectionManager>();
    if (connection == nullptr)
    {
        return;
    }
    auto request = std::make_shared<Shared::NetMessages::LeaderboardParticipantRequest>();
    request->participantId = static_cast<std::int32_t>(playerId);
    request->leaderboardId = leaderboardId;
    AwaitLatest<Core::ResponsePtr>(
        0, connection->SendRequest(request),
        [this](Core::ResponsePtr response)
        {
            // The cast gives null for a missing response as well as for one of another type, so
            // both end here and leave the key untouched.
            auto reply = std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipantResponse>(response);
            if (reply == nullptr || reply->participant == nullptr)
            {
                return;
            }
            // Looked up when the reply is in, so the conversion uses the player of that moment;
            // without one it gets a null context.
            const auto player = Conversions::PlayerEntity();
            AwaitLatest<DisplayDictionary>(
                0, Convert::ToModelContext(reply->participant, player != nullptr ? player->context.Get() : nullptr),
                [this](DisplayDictionary values)
                {
                    if (ModelContext* context = GetModelContext(); context != nullptr && values != nullptr)
                    {
                        context->SetValue(m_key, Core::Value(values));
                    }
                });
        });
}

QUARRIN_DEFINE_COMPONENT(ModelContextEntityView, "ModelBinding.ModelContextEntityView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelContextEntityView::targetModelContext>("targetModelContext", 0),
                                        Field<&ModelContextEntityView::isDebug>("isDebug", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelPlayerInfoView, "ModelBinding.ModelPlayerInfoView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelPlayerInfoView::playerIdKey>("playerIdKey", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelLeaderboardParticipantView, "ModelBinding.ModelLeaderboardParticipantView",
                         ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelLeaderboardParticipantView::playerIdKey>("playerIdKey", 0),
                                        Field<&ModelLeaderboardParticipantView::leaderboardIdKey>("leaderboardIdKey",
                                                                                                  0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
