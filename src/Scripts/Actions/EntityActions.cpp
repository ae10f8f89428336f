// Changing the player's entities: equipping one into a slot of another, taking
// it out again, and buying an entity's next level.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Actions/TestAffordability.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts::Actions
{

namespace
{

using Core::ContextContainer;
using Core::EntityPtr;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;
using ContextHandle = Engine::Handle<EngineLib::ModelContext>;

// A null context gives an empty handle. Code that goes on after a wait holds an item this way and
// asks for it again, instead of keeping a raw pointer.
ContextHandle HandleOf(EngineLib::ModelContext* context)
{
    return context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : ContextHandle();
}

// Used for log text only. A null entity reads as "nothing", so a failure message can be built even
// when the entity is the very thing that was missing.
std::string NameOf(const EntityPtr& entity)
{
    return entity != nullptr ? entity->DefinitionName() : std::string("nothing");
}

/// Shows the entity's new values in the item that shows it; an item gone meanwhile is skipped.
Core::Task<> Refresh(EntityPtr entity, ContextHandle item)
{
    if (entity == nullptr)
    {
        co_return;
    }
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(entity);
    // The handle is resolved only after the wait above; a pointer taken before it could already
    // dangle when the values arrive.
    if (EngineLib::ModelContext* context = item.Get(); context != nullptr && values != nullptr)
    {
        context->SetValues(*values);
    }
}

/// The display refresh, the rows and the request of an equip or an unequip.
template <typename Request>
Core::Task<> Finish(IGameSystems* systems, EntityPtr holder, EntityPtr equipee, ContextHandle source,
                    ContextHandle target)
{
    // The holder is shown in the source item and the equipee in the target item. Both entities are
    // by-value parameters, so the coroutine frame owns its copies across the waits; `systems` is a
    // plain pointer and must outlive them.
    co_await Refresh(holder, source);
    co_await Refresh(equipee, target);
    const auto inventory = systems->GetSystem<Core::IInventoryManager>();
    if (inventory != nullptr)
    {
        // Lives to the end of this block, so both row updates and the request are made while it
        // exists.
        const Core::InventoryContext scope(*inventory);
        // Each side is tested by itself: a holder without a persistent id does not keep the
        // equipee's row from being updated, nor the other way round.
        if (holder != nullptr && holder->persententId.has_value())
        {
            inventory->Update(holder->ConvertToInventory());
        }
        if (equipee != nullptr && equipee->persententId.has_value())
        {
            inventory->Update(equipee->ConvertToInventory());
        }
        // A display-only entity has no row the server could name.
        if (holder != nullptr && equipee != nullptr && holder->persententId.has_value() &&
            equipee->persententId.has_value())
        {
            // Any message type used for `Request` must have `sourceId` and `targetId`: the first
            // names the holder, the second the equipee.
            auto request = std::make_shared<Request>();
            request->sourceId = *holder->persententId;
            request->targetId = *equipee->persententId;
            static_cast<void>(Send(*systems, request));
        }
    }
    // Runs even when no row was updated and no request was sent, because the entities themselves
    // were changed before Finish was started.
    RefreshInventoryViews(*systems);
}

/// The two items an equip or unequip acts on, and the entities they show.
struct EquipPair
{
    // Plain pointers, meant for use within Execute only; they are turned into handles before
    // anything waits.
    EngineLib::ModelContext* source = nullptr;
    EngineLib::ModelContext* target = nullptr;
    EntityPtr holder;
    EntityPtr equipee;
};

/// The pair of "Source" and "Target"; none, logged with `missing`, when either item is gone.
std::optional<EquipPair> ReadEquipPair(ContextContainer& context, std::string_view missing)
{
    EquipPair pair{ItemContext(context, SOURCE), ItemContext(context, TARGET), nullptr, nullptr};
    if (pair.source == nullptr || pair.target == nullptr)
    {
        Core::Debug::LogError(std::string(missing));
        return std::nullopt;
    }
    // A returned pair promises two items, not two entities. Holder or equipee can still be null
    // here, so both callers test them before use.
    Search(pair.source, std::string(INSTANCE), pair.holder);
    Search(pair.target, std::string(INSTANCE), pair.equipee);
    return pair;
}

// Equips the target's entity into the source's. The local entities change at once, and Finish then
// takes care of the display, the rows and the request. A refused equip is logged and stops before
// Finish, so nothing is sent for it.
class EntityEquip final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        std::optional<EquipPair> pair =
            ReadEquipPair(context, "EngineEntityEquip needs both a Target and a Source! Missing one. Could not equip");
        if (!pair.has_value())
        {
            return;
        }
        const auto entities = systems.GetSystem<Core::IEntityManager>();
        // The order of the tests matters: Equip comes last because it dereferences the manager and
        // the holder, and because it is the step that changes something.
        if (entities == nullptr || pair->holder == nullptr || pair->equipee == nullptr ||
            !entities->Equip(*pair->holder, pair->equipee))
        {
            Core::Debug::LogError(NameOf(pair->holder) + " tried to equip a [" + NameOf(pair->equipee) +
                                  "] but failed, it was invalid");
            return;
        }
        // Execute does not wait for this task. Items go in as handles and entities by value, since
        // Finish can resume after `pair` is gone.
        static_cast<void>(
            Finish<Shared::NetMessages::EntityEquipRequest>(&systems, std::move(pair->holder), std::move(pair->equipee),
                                                            HandleOf(pair->source), HandleOf(pair->target)));
    }
};

// Takes the target's entity out of the source's. Finish follows whenever the manager and both
// entities are present, and it is the same routine as for an equip, only with another message
// type.
class EntityUnEquip final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        std::optional<EquipPair> pair = ReadEquipPair(context, "Can't unequip without a source and a target");
        if (!pair.has_value())
        {
            return;
        }
        const auto entities = systems.GetSystem<Core::IEntityManager>();
        if (entities == nullptr || pair->holder == nullptr || pair->equipee == nullptr)
        {
            Core::Debug::LogError("Can't unequip " + NameOf(pair->equipee) + " from " + NameOf(pair->holder));
            return;
        }
        entities->UnEquip(*pair->holder, *pair->equipee);
        static_cast<void>(Finish<Shared::NetMessages::EntityUnEquipRequest>(
            &systems, std::move(pair->holder), std::move(pair->equipee), HandleOf(pair->source),
            HandleOf(pair->target)));
    }
};

// Buys the next level of the target entity. A next level must exist, its cost must be affordable
// and its condition must hold, tested in that order; only then is the level applied locally and
// the request sent.
class PaidEntityLevel final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EntityPtr entity;
        // The target may be the entity itself or a screen item that shows it. The direct value is
        // tried first, and the item is searched only when that gives no entity.
        if (const Core::Value* value = context.Find(Core::Data::Consts::Target))
        {
            entity = value->GetObject<Core::EntityInstance>();
        }
        if (entity == nullptr)
        {
            Search(ItemContext(context, TARGET), std::string(INSTANCE), entity);
        }
        const auto entities = systems.GetSystem<Core::IEntityManager>();
        // An entity without a next level ends here quietly; the logged case below is for level
        // data that is absent or has no cost.
        if (entity == nullptr || entities == nullptr || !entities->HasNextLevelData(*entity))
        {
            return;
        }
        const auto next = entities->GetNextLevelData(*entity);
        if (next == nullptr || next->cost == nullptr)
        {
            Core::Debug::LogError("Attempted to Paid Level something that either had no Level data or is already at "
                                  "Maximum Level");
            return;
        }
        // Takes the place of a missing boost map, so the costs are converted the same way with or
        // without boosts.
        const Core::BoostMap unboosted;
        const auto costs = Core::Data::DictionaryExtensions::Convert(
            next->cost->obtainables, entity->boostMap != nullptr ? *entity->boostMap : unboosted);
        if (!TestAffordability(systems, costs, nullptr, std::string()))
        {
            return;
        }
        // The level-up refuses a level whose condition fails; the server would refuse it too, so it is not sent.
        if (!next->condition.str().empty())
        {
            const auto conditions = Optional<Core::IConditionLibrary>(systems);
            // A child context lets the condition see the entity as its target without overwriting
            // what the caller's context holds, which PaidLevel still receives below.
            Core::ContextHandle entityContext = context.CreateChild();
            entityContext->Set(Core::Data::Consts::Target, Core::Value(entity));
            // Without a condition library the condition cannot be tested, and the level is refused
            // rather than let through.
            if (conditions == nullptr || !conditions->Evaluate(next->condition.str(), *entityContext))
            {
                return;
            }
        }
        // The level is applied on the client before the request is built. The request names just
        // the entity, not the level or the price.
        entities->PaidLevel(entity, context);
        auto request = std::make_shared<Shared::NetMessages::EntityPaidLevelRequest>();
        request->entityId = entity->persententId.value_or(0);
        static_cast<void>(Send(systems, request));
        RefreshInventoryViews(systems);
    }
};

} // namespace

// These names must match entries of the table in QuarrinActionLibrary, whose constructor passes
// over handlers it does not find there. The actions have no fields, so one shared object can serve
// repeated calls.
std::vector<NamedAction> EntityActions()
{
    return {
        {"EngineEntityEquip", std::make_shared<EntityEquip>()},
        {"EngineEntityUnEquip", std::make_shared<EntityUnEquip>()},
        {"EnginePaidEntityLevel", std::make_shared<PaidEntityLevel>()},
    };
}

} // namespace Scripts::Actions
