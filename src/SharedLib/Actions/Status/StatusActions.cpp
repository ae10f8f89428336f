/*
 * Carries out the rules that add, remove, prolong and copy statuses on entities. The actions take
 * their entities from the context, check them before changing anything, turn the rule's value into
 * a count where they need one, work through the entity's statusContainer and play the aesthetic
 * once the main change is made. Contexts matter as much as entities here, because AddStatus
 * receives one and the resulting status carries its own, where "Origin" and "Value" can be
 * written. MakeStatusAction maps names to classes, some of which serve two names through a
 * constructor flag.
 */
#include "SharedLib/Actions/Status/StatusActions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Actions/Value/ValueActions.h"
#include "SharedLib/Data/RuleValues.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core::Actions
{
namespace
{

constexpr const char* ADD_FAILED = "AddStatus Action failed, breakpoint here";
constexpr const char* TEMPORARY_FAILED = "TemporaryStatusRules Action failed, breakpoint here";
// The duration actions share the copy actions' message; logs are matched on it.
constexpr const char* COPY_FAILED = "CopyStatus Action failed, breakpoint here";

// The status definition named by the rule; the game data logs a name it does not know.
Data::DefinitionPtr<Data::StatusDefinition> DefinitionOf(const Data::RuleDefinition& rule,
                                                         Systems::IGameSystems& gameSystems)
{
    // No reference and no game data both come out as null, which the callers treat the same as a
    // missing definition.
    const auto reference = SharedGameDataReference(gameSystems);
    const auto gameData = reference != nullptr ? reference->Ref() : nullptr;
    if (gameData == nullptr)
    {
        return nullptr;
    }
    return gameData->GetData<Data::StatusDefinition>(rule.valueString.str());
}

EntityPtr EntityAt(const ContextContainer& context, StringId key)
{
    EntityPtr entity;
    context.TryGetValueAs<EntityInstance>(key, entity);
    return entity;
}

// The count, but none at all when the rule has a value below 1.
std::int32_t CountToAdd(const Data::RuleDefinition& rule, ContextContainer& context)
{
    // A number below 1, such as 0 or -2, is passed through as it is; the loop in AddTimes then
    // makes no pass.
    return rule.value.has_value() ? StatusCount(rule, context) : 1;
}

std::vector<StatusPtr> AddTimes(EntityInstance& entity, const Data::StatusDefinition& definition, std::int32_t count,
                                ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    std::vector<StatusPtr> added;
    for (std::int32_t i = 0; i < count; ++i)
    {
        added.push_back(entity.statusContainer.AddStatus(definition, context, gameSystems));
    }
    return added;
}

// Works from the instances that AddTimes returned and not from a tag or definition, so another
// status of the same kind is not picked by this call. Null entries come from adds that gave no
// status.
void RemoveAdded(EntityInstance& entity, const std::vector<StatusPtr>& added, Systems::IGameSystems& gameSystems)
{
    for (const StatusPtr& status : added)
    {
        if (status != nullptr)
        {
            entity.statusContainer.Remove(*status, gameSystems);
        }
    }
}

void AddToDuration(EntityInstance& entity, StatusInstance& status, std::int32_t change,
                   Systems::IGameSystems& gameSystems)
{
    // The duration wraps at 64 bits as the server's does, rather than overflowing.
    status.duration = Math::WrappingAdd(status.duration, static_cast<std::int64_t>(change));
    // With a duration of 3, a change of -2 leaves 1 and the status stays; a change of -3 gives 0
    // and removes it.
    if (status.duration <= 0)
    {
        entity.statusContainer.Remove(status, gameSystems);
    }
}

} // namespace

std::int32_t StatusCount(const Data::RuleDefinition& rule, ContextContainer& context)
{
    if (!rule.value.has_value())
    {
        return 1;
    }
    // Saturate keeps a number outside the 32-bit range at the nearest limit: 5000000000 becomes
    // 2147483647.
    return Math::Saturate<std::int32_t>(Data::RuleValues::GetValue(rule, context));
}

void AddStatus::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                            Systems::IGameSystems& gameSystems)
{
    const auto definition = DefinitionOf(rule, gameSystems);
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (definition == nullptr || target == nullptr)
    {
        Debug::LogError(ADD_FAILED);
        return;
    }
    // The count is worked out after the checks, so an action that fails them makes no draw through
    // GetValue.
    AddTimes(*target, *definition, CountToAdd(rule, context), context, gameSystems);
    PlayAesthetic(rule, context, gameSystems);
}

void AddStatusRelativeValue::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                         Systems::IGameSystems& gameSystems)
{
    const auto definition = DefinitionOf(rule, gameSystems);
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (definition == nullptr || target == nullptr)
    {
        Debug::LogError(ADD_FAILED);
        return;
    }
    // Both numbers are read before the status is added, so nothing that runs during the adding can
    // change the result. With a "Value" of 25 here and 80 on the parent, the status gets 20.
    const double share = context.GetValueAs<double>(Data::Consts::Value);
    const ContextContainer* parent = context.GetParent();
    const double whole = parent != nullptr ? parent->GetValueAs<double>(Data::Consts::Value) : 0.0;
    const StatusPtr status = target->statusContainer.AddStatus(*definition, context, gameSystems);
    if (status != nullptr && status->Context() != nullptr)
    {
        // Written after the adding, so it replaces a "Value" that the status already holds in its
        // context.
        status->Context()->Set(Data::Consts::Value, share * HUNDREDTH * whole);
    }
    PlayAesthetic(rule, context, gameSystems);
}

void EquipStatus::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                              Systems::IGameSystems& gameSystems)
{
    const auto definition = DefinitionOf(rule, gameSystems);
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    const EntityPtr source = EntityAt(context, Data::Consts::Source);
    if (definition == nullptr || target == nullptr || source == nullptr)
    {
        Debug::LogError(ADD_FAILED);
        return;
    }
    const bool writeOrigin = !rule.valueString.empty();
    if (writeOrigin && !m_originOnStatus)
    {
        // Put in the context before AddStatus receives it, so the origin can be read while the
        // status is being added.
        context.Set(Data::Consts::Origin, target);
    }
    const StatusPtr status = target->statusContainer.AddStatus(*definition, context, gameSystems);
    if (writeOrigin && m_originOnStatus && status != nullptr && status->Context() != nullptr)
    {
        // In this form the rule's context is left as it was, and the origin written here is not
        // there until the adding is over.
        status->Context()->Set(Data::Consts::Origin, target);
    }
    if (status != nullptr)
    {
        // The equipment remembers where its status went, so that taking it off takes the status with it.
        auto& given = source->equippedStatusInstances;
        // AddStatus may hand back an instance that is already recorded; then the entry's carrier
        // is updated and no second entry is made. An entry whose status is gone locks to null and
        // cannot match, since status is non-null here.
        const auto same = std::find_if(given.begin(), given.end(), [&status](const EquippedStatus& entry)
                                       { return entry.status.lock() == status; });
        if (same != given.end())
        {
            same->carrier = target;
        }
        else
        {
            given.push_back(EquippedStatus{status, target});
        }
    }
    PlayAesthetic(rule, context, gameSystems);
}

void TemporaryStatusRules::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                       Systems::IGameSystems& gameSystems)
{
    const auto definition = DefinitionOf(rule, gameSystems);
    const EntityPtr holder = EntityAt(context, m_onSelf ? Data::Consts::Source : Data::Consts::Target);
    if (definition == nullptr || holder == nullptr)
    {
        Debug::LogError(TEMPORARY_FAILED);
        return;
    }
    // On the source, the statuses act with the source as their target; the children still run under the
    // action's own context. A failing child leaves the statuses in place, as the server does.
    ContextHandle self;
    if (m_onSelf)
    {
        // The handle is declared outside this block because statusContext refers to its context
        // until the action ends.
        self = context.CreateChild();
        self->Set(Data::Consts::Target, holder);
    }
    ContextContainer& statusContext = m_onSelf ? *self : context;
    // The count is read from the action's own context even when the statuses are added under the
    // self context, so it is worked out with the original target in place.
    const std::vector<StatusPtr> added =
        AddTimes(*holder, *definition, CountToAdd(rule, context), statusContext, gameSystems);
    PlayAesthetic(rule, statusContext, gameSystems);
    if (!rule.rules.empty())
    {
        // The children have to run between the adding and the removal, as that is the span in
        // which the statuses are in force. They get a further child context, so what they write
        // directly into it is gone when this block ends.
        const ContextHandle children = context.CreateChild();
        RulesOf(gameSystems).Run(rule.rules, *children);
    }
    RemoveAdded(*holder, added, gameSystems);
}

void RemoveStatus::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                               Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (target == nullptr || rule.valueString.empty())
    {
        Debug::LogError("RemoveStatus failed, rule [" + rule.name.str() + "]");
        return;
    }
    target->statusContainer.RemoveFromTag(rule.valueString.str(), StatusCount(rule, context), gameSystems);
    PlayAesthetic(rule, context, gameSystems);
}

void StatusDuration::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                 Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    std::shared_ptr<CoreRandom> random;
    if (m_drawOne)
    {
        context.TryGetValueAs<CoreRandom>(Data::Consts::Random, random);
    }
    if (target == nullptr || (m_drawOne && random == nullptr))
    {
        Debug::LogError(COPY_FAILED);
        return;
    }
    // Worked out even when nothing carries the tag, so a draw made by GetValue happens either way.
    const std::int32_t change = StatusCount(rule, context);
    // The vector holds its own shared pointers, so removals from the container neither disturb the
    // loop below nor destroy a status whose deleted flag is still to be read.
    const std::vector<StatusPtr> tagged = target->statusContainer.GetFromTag(rule.valueString.str());
    if (m_drawOne)
    {
        // No draw at all when nothing carries the tag.
        if (!tagged.empty())
        {
            // The result is used as an index, so the upper bound has to be exclusive: with 3
            // tagged statuses the possible picks are 0, 1 and 2.
            const std::int32_t pick = random->Range(0, static_cast<std::int32_t>(tagged.size()), "RuleExecute");
            AddToDuration(*target, *tagged[static_cast<std::size_t>(pick)], change, gameSystems);
        }
    }
    else
    {
        for (const StatusPtr& status : tagged)
        {
            // An earlier removal may have run rules that removed this one.
            if (!status->deleted)
            {
                AddToDuration(*target, *status, change, gameSystems);
            }
        }
    }
    PlayAesthetic(rule, context, gameSystems);
}

void CopyStatus::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                             Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    const EntityPtr source = EntityAt(context, Data::Consts::Source);
    if (target == nullptr || source == nullptr)
    {
        Debug::LogError(COPY_FAILED);
        return;
    }
    const EntityPtr& from = m_toTarget ? source : target;
    const EntityPtr& to = m_toTarget ? target : source;
    const std::int32_t wanted = StatusCount(rule, context);
    const std::vector<StatusPtr> tagged = from->statusContainer.GetFromTag(rule.valueString.str());
    // Asking for 5 when 3 statuses carry the tag copies 3; a count of 0 or less makes the loop
    // below do nothing.
    const std::int32_t count = std::min(wanted, static_cast<std::int32_t>(tagged.size()));
    if (m_toTarget)
    {
        context.Set(Data::Consts::Value, static_cast<double>(count));
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        const StatusInstance& original = *tagged[static_cast<std::size_t>(i)];
        const auto definition = original.GetData();
        if (definition == nullptr)
        {
            // Ends the whole action; copies made in earlier passes stay in place.
            throw std::invalid_argument("CopyStatus found a status without its definition");
        }
        // A child for each copy keeps the changed "Source" and "Target" out of the action's own
        // context, which PlayAesthetic still uses after the loop.
        const ContextHandle copyContext = context.CreateChild();
        const ContextContainer* originalContext = original.Context();
        EntityPtr origin;
        if (originalContext != nullptr)
        {
            originalContext->TryGetValueAs<EntityInstance>(Data::Consts::Origin, origin);
        }
        // The copy acts for the entity recorded as the original's origin; when there is none, the
        // entity it is copied from takes that place.
        copyContext->Set(Data::Consts::Source, origin != nullptr ? origin : from);
        copyContext->Set(Data::Consts::Target, to);
        const StatusPtr copy = to->statusContainer.AddStatus(*definition, *copyContext, gameSystems);
        if (copy == nullptr)
        {
            continue;
        }
        // Replaces what AddStatus gave the copy, so it goes on from the original's present numbers
        // and not from a fresh start.
        copy->duration = original.duration;
        copy->cooldown = original.cooldown;
        double value = 0.0;
        if (originalContext != nullptr && copy->Context() != nullptr &&
            originalContext->TryGetValueAs<double>(Data::Consts::Value, value))
        {
            // When the original has no "Value", the copy keeps whatever the adding left in its
            // context.
            copy->Context()->Set(Data::Consts::Value, value);
        }
    }
    PlayAesthetic(rule, context, gameSystems);
}

// A known name gives a new instance on each call, with the flag choosing between the two forms of
// a class: StatusDuration(false) changes the tagged statuses together, StatusDuration(true)
// changes one drawn from them. An unknown name gives null and logs nothing.
std::shared_ptr<IAction> MakeStatusAction(std::string_view name)
{
    if (name == "AddStatus")
    {
        return std::make_shared<AddStatus>();
    }
    if (name == "AddStatusRelativeValue")
    {
        return std::make_shared<AddStatusRelativeValue>();
    }
    if (name == "EquipStatus")
    {
        return std::make_shared<EquipStatus>(false);
    }
    if (name == "EquipStatusPlayEvent")
    {
        return std::make_shared<EquipStatus>(true);
    }
    if (name == "TemporaryStatusRules")
    {
        return std::make_shared<TemporaryStatusRules>(false);
    }
    if (name == "TemporarySelfStatusRules")
    {
        return std::make_shared<TemporaryStatusRules>(true);
    }
    if (name == "RemoveStatus")
    {
        return std::make_shared<RemoveStatus>();
    }
    if (name == "StatusDuration")
    {
        return std::make_shared<StatusDuration>(false);
    }
    if (name == "RandomStatusDuration")
    {
        return std::make_shared<StatusDuration>(true);
    }
    if (name == "CopyStatus")
    {
        return std::make_shared<CopyStatus>(false);
    }
    if (name == "CopyStatusTo")
    {
        return std::make_shared<CopyStatus>(true);
    }
    return nullptr;
}

} // namespace Core::Actions
