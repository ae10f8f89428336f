/*
 * Holds a set of statuses and drives them from being added, through events, to removal. AddStatus
 * either refreshes a status already in a full stack or files a new one under the keys its
 * definition names. Event then uses those index lists in a fixed order: cooldowns, rules,
 * durations, instant removals. Remove takes a status out of the main and ability lists but only
 * marks it deleted for the index lists, so a walk over an index has to skip marked entries until a
 * sweep drops them.
 */
#include "SharedLib/Statuses/StatusContainer.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextHandle.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "SharedLib/Statuses/StatusHistory.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;

// Compared with a definition's ruleEvent: "Expired" rules run from Remove, whatever led to it, and
// "NaturalExpiry" rules run from Event when a duration runs out.
constexpr std::string_view EXPIRED = "Expired";
constexpr std::string_view NATURAL_EXPIRY = "NaturalExpiry";

template <typename T>
std::shared_ptr<T> ObjectIn(const ContextContainer* context, StringId key)
{
    if (context == nullptr)
    {
        return nullptr;
    }
    const Value* stored = context->Find(key);
    return stored != nullptr ? stored->GetObject<T>() : nullptr;
}

// The aesthetic comes from the context and is not held by the container, so a context without one
// makes the notifications below do nothing.
std::shared_ptr<ICombatAesthetic> AestheticIn(const ContextContainer* context)
{
    return ObjectIn<ICombatAesthetic>(context, Keys::Aesthetic);
}

void NotifyAdded(const ContextContainer* context, StatusInstance& status)
{
    if (const auto aesthetic = AestheticIn(context))
    {
        aesthetic->OnStatusAdded(status);
    }
}

void NotifyDestroyed(const ContextContainer* context, StatusInstance& status)
{
    if (const auto aesthetic = AestheticIn(context))
    {
        aesthetic->OnStatusDestroyed(status);
    }
}

void NotifyChanged(const ContextContainer* context, StatusInstance& status)
{
    if (const auto aesthetic = AestheticIn(context))
    {
        aesthetic->OnStatusChanged(status);
    }
}

/// The boost map of the entity the status sits on, or none when "Target" holds no entity.
BoostMap* TargetBoostMap(const ContextContainer& statusContext)
{
    // The returned pointer outlasts this local reference, so the context entry must keep the
    // entity alive while the map is used.
    const auto target = ObjectIn<EntityInstance>(&statusContext, Keys::Target);
    return target != nullptr ? target->boostMap.get() : nullptr;
}

void AddBoosts(const Data::StatusDefinition& data, ContextContainer& statusContext, const Value& origin)
{
    BoostMap* boostMap = TargetBoostMap(statusContext);
    if (boostMap == nullptr)
    {
        return;
    }
    const auto originEntity = origin.GetObject<EntityInstance>();
    for (const auto& boost : data.boosts)
    {
        if (boost != nullptr)
        {
            boostMap->Add(boost->Parts(), statusContext, originEntity.get());
        }
    }
}

void RemoveBoosts(const Data::StatusDefinition& data, ContextContainer& statusContext)
{
    const auto target = ObjectIn<EntityInstance>(&statusContext, Keys::Target);
    if (target == nullptr || target->boostMap == nullptr)
    {
        return;
    }
    // Scaled towards the target, not towards the origin the boost was added with: a boost scaled by a stat
    // that differs between the two does not cancel exactly, and the server keeps that difference.
    for (const auto& boost : data.boosts)
    {
        if (boost != nullptr)
        {
            target->boostMap->Remove(boost->Parts(), statusContext, target.get());
        }
    }
}

bool IsSet(const RecordText& text)
{
    return !text.IsAbsent();
}

/// Whether two context entries hold the very same object.
bool SameObject(const Value& left, const Value* right)
{
    // Compares addresses, not contents. Two entries that hold no object do not match, so they
    // never count as one origin.
    const std::shared_ptr<Core::Object>* leftObject = left.GetObjectBase();
    const std::shared_ptr<Core::Object>* rightObject = right != nullptr ? right->GetObjectBase() : nullptr;
    return leftObject != nullptr && rightObject != nullptr && *leftObject != nullptr &&
           leftObject->get() == rightObject->get();
}

IRulesSystem& RulesOf(Systems::IGameSystems& gameSystems)
{
    const std::shared_ptr<IRulesSystem> rules = gameSystems.GetSystem<IRulesSystem>();
    if (rules == nullptr)
    {
        throw std::logic_error("Statuses need the rules system, and none is registered");
    }
    // The registry owns its systems for the life of the process.
    return *rules;
}

// The order of the remaining entries is kept, which the newest-first walks rely on.
void EraseDeleted(std::vector<StatusPtr>& list)
{
    std::erase_if(list, [](const StatusPtr& status) { return status->deleted; });
}

} // namespace

StatusContainer::StatusContainer()
{
    m_allStatuses.reserve(LIST_CAPACITY);
    m_abilities.reserve(LIST_CAPACITY);
}

StatusContainer::~StatusContainer()
{
    Clear();
}

std::vector<StatusPtr>& StatusContainer::ListOf(Index& index, std::string_view key)
{
    auto found = index.find(key);
    if (found == index.end())
    {
        found = index.emplace(std::string(key), std::vector<StatusPtr>{}).first;
        found->second.reserve(INDEX_LIST_CAPACITY);
    }
    return found->second;
}

// Unlike ListOf, adds no list for an unknown key, so raising an event that no status uses leaves
// the index as it was.
const std::vector<StatusPtr>* StatusContainer::FindList(const Index& index, std::string_view key)
{
    const auto found = index.find(key);
    return found != index.end() ? &found->second : nullptr;
}

// Returns the status now in force: the new instance, or the stack entry that a reached limit
// picked. In the second case the new instance has entered no list.
StatusPtr StatusContainer::AddStatus(const Data::StatusDefinition& data, ContextContainer& context,
                                     Systems::IGameSystems& gameSystems)
{
    // Fetched first, so that a missing rules system throws before a list or context has changed.
    IRulesSystem& rules = RulesOf(gameSystems);
    // The status's context is its own, never pooled: it lives as long as the status does.
    auto own = std::make_unique<ContextContainer>();
    context.CopyTo(*own);
    auto instance =
        std::make_shared<StatusInstance>(data.name.str(), std::move(own), rules.GetDisposableUniqueId(), gameSystems);
    ContextContainer& statusContext = *instance->Context();
    // Set after the copy, which may bring the caller's own OriginStatus. The status now refers to
    // itself through its context, a cycle that lasts until DisposeContext; the merge below, Remove
    // and Clear each call it.
    statusContext.Set(Keys::OriginStatus, Value(instance));

    // Source stands in for a missing Origin and is stored as Origin, so that later stack checks
    // and Event find it under one key.
    const Value* originEntry = context.Find(Keys::Origin);
    if (originEntry == nullptr)
    {
        originEntry = context.Find(Keys::Source);
    }
    const Value origin = originEntry != nullptr ? *originEntry : Value();
    if (originEntry != nullptr)
    {
        statusContext.Set(Keys::Origin, origin);
    }

    if (data.stackData != nullptr && IsSet(data.stackData->category))
    {
        const Data::StackDefinition& stack = *data.stackData;
        std::vector<StatusPtr>& stacked = ListOf(m_statusesByStack, stack.category.str());
        // The smaller of the two limits: with 3 per source and 5 in all, two entries cannot reach
        // either, and the new one goes straight in. Without a source limit the bound is at most 0
        // and the walk always decides.
        std::int64_t quickBound = stack.sourceLimit.value_or(0);
        if (stack.globalLimit.has_value() && *stack.globalLimit < quickBound)
        {
            quickBound = *stack.globalLimit;
        }
        // Removed entries still count here: the quick bound is only a shortcut past the walk below.
        if (static_cast<std::int64_t>(stacked.size()) < quickBound)
        {
            stacked.push_back(instance);
        }
        else
        {
            const std::int64_t perOrigin = stack.sourceLimit.value_or(INT_MAX);
            const std::int64_t global = stack.globalLimit.value_or(INT_MAX);
            StatusPtr found;
            std::int64_t live = 0;
            std::int64_t fromOrigin = 0;
            // Runs from newest to oldest, so the entry that reaches the limit is the oldest of the
            // last ones counted: with a global limit of 3 and A B C in the list, C counts 1, B 2
            // and A 3, and A is refreshed. Going backwards also lets an erase leave the unvisited
            // indexes alone.
            for (std::size_t i = stacked.size(); i-- > 0;)
            {
                const StatusPtr& entry = stacked[i];
                if (entry->deleted)
                {
                    // `entry` refers into the vector and is stale after this, hence the immediate
                    // continue.
                    stacked.erase(stacked.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                // The counts reach a limit by equalling it: a limit of 0 or below is never reached, and the
                // stack grows, as the server's does.
                if (++live == global)
                {
                    found = entry;
                    break;
                }
                // The count rises only for a matching origin. For a source limit of 2 and X1 Y1 X2
                // in the list, a new status from X counts X2, passes Y1 and picks X1.
                if (originEntry != nullptr && SameObject(origin, entry->Context()->Find(Keys::Origin)) &&
                    ++fromOrigin == perOrigin)
                {
                    found = entry;
                    break;
                }
            }
            if (found == nullptr)
            {
                stacked.push_back(instance);
            }
            else
            {
                // Points the caller's context at the refreshed status. A newly filed status is not
                // written there.
                context.Set(Keys::OriginStatus, Value(found));
                const std::optional<std::int64_t>& duration = data.duration;
                const std::string_view limitAction = stack.limitAction;
                bool mergeValue = false;
                // Only ever lengthens: 5 left and a new 3 stays 5, a new 8 becomes 8. An action
                // that matches no branch changes nothing, yet the entry is still announced and
                // returned.
                if (limitAction == "SetDuration")
                {
                    if (duration.has_value() && *duration > found->duration)
                    {
                        found->duration = *duration;
                    }
                }
                else if (limitAction == "AddDuration")
                {
                    if (duration.has_value())
                    {
                        found->duration = Math::WrappingAdd(found->duration, *duration);
                    }
                }
                else if (limitAction == "SetDurationAddValue")
                {
                    // Replaces the duration even with a shorter one: 5 left and a new 3 becomes 3.
                    if (duration.has_value())
                    {
                        found->duration = *duration;
                    }
                    mergeValue = true;
                }
                else if (limitAction == "AddDurationAddValue")
                {
                    if (duration.has_value())
                    {
                        found->duration = Math::WrappingAdd(found->duration, *duration);
                    }
                    mergeValue = true;
                }
                ContextContainer& foundContext = *found->Context();
                // A status without a Value does not gain one by merging. With one, 10 and an
                // incoming 4 are stored as the double 14.
                if (mergeValue && foundContext.Contains(Keys::Value))
                {
                    const double former = foundContext.GetValueAs<double>(Keys::Value);
                    foundContext.Set(Keys::Value, context.GetValueAs<double>(Keys::Value) + former);
                }
                // Must precede the dispose, because statusContext belongs to the new instance.
                NotifyAdded(&statusContext, *found);
                // The new instance never lived; its context goes with it, and its unique id stays used.
                instance->DisposeContext();
                return found;
            }
        }
    }

    if (IsSet(data.ruleEvent))
    {
        ListOf(m_statusesByEvent, data.ruleEvent.str()).push_back(instance);
    }
    // Needs both parts: a duration without a remove event is neither copied to the instance nor
    // counted down.
    if (IsSet(data.removeEvent) && data.duration.has_value())
    {
        instance->duration = *data.duration;
        ListOf(m_statusesByRemove, data.removeEvent.str()).push_back(instance);
    }
    for (const std::string& eventName : data.instantRemoveEvents)
    {
        ListOf(m_statusesByInstantRemove, eventName).push_back(instance);
    }
    // Files the status for the countdown without starting it; Event sets the cooldown when the
    // rules run.
    if (IsSet(data.cooldownEvent) && data.cooldown.has_value())
    {
        ListOf(m_statusesByCooldown, data.cooldownEvent.str()).push_back(instance);
    }
    for (const std::string& tag : data.tags)
    {
        ListOf(m_statusesByTag, tag).push_back(instance);
    }

    // A merge has returned by now, so refreshing a stack adds no second set of boosts that Remove
    // would not take back.
    if (!data.boosts.empty())
    {
        AddBoosts(data, statusContext, origin);
    }

    if (data.activeAbility != nullptr)
    {
        m_abilities.push_back(instance);
    }
    m_allStatuses.push_back(instance);
    NotifyAdded(&statusContext, *instance);
    return instance;
}

void StatusContainer::Remove(StatusInstance& instance, Systems::IGameSystems& gameSystems)
{
    // The "Expired" rules below can come back here for the same status; m_removing ends that inner
    // call at once.
    if (instance.deleted || instance.m_removing)
    {
        return;
    }
    // Held until the end: the lists below and the status's own context may hold the last other references.
    const StatusPtr keep = instance.shared_from_this();
    instance.m_removing = true;
    ContextContainer* statusContext = instance.Context();
    const Data::DefinitionPtr<Data::StatusDefinition> data = instance.GetData();

    try
    {
        if (data != nullptr && statusContext != nullptr)
        {
            if (!data->boosts.empty())
            {
                // Withdrawn before the rules run, so "Expired" rules see the target without these
                // boosts.
                RemoveBoosts(*data, *statusContext);
            }
            if (!data->rules.empty() && data->ruleEvent == EXPIRED)
            {
                RulesOf(gameSystems).Run(data->rules, *statusContext);
            }
        }
    }
    catch (...)
    {
        // A failing "Expired" rule leaves the status live, its boosts already withdrawn, as the server leaves it;
        // a later removal starts again from the top.
        instance.m_removing = false;
        throw;
    }
    // Delisted only after the rules have succeeded. The index lists keep the entry, told apart by
    // the flag set next.
    std::erase(m_allStatuses, keep);
    std::erase(m_abilities, keep);
    instance.deleted = true;
    instance.m_removing = false;
    // Comes before the dispose, because the aesthetic is looked up in the status's own context.
    NotifyDestroyed(statusContext, instance);
    instance.DisposeContext();
}

void StatusContainer::RemoveAll(Systems::IGameSystems& gameSystems)
{
    // A copy, since Remove erases from m_allStatuses. Statuses that "Expired" rules add meanwhile
    // are not in it and stay.
    const std::vector<StatusPtr> statuses = m_allStatuses;
    for (const StatusPtr& status : statuses)
    {
        Remove(*status, gameSystems);
    }
}

void StatusContainer::Event(std::string_view eventName, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    // Taken first: statuses that this event's rules add to the list do not count down on it.
    std::vector<StatusPtr> expiring;
    if (const auto* list = FindList(m_statusesByRemove, eventName))
    {
        expiring = *list;
    }

    // Counted down before the rules are tried: if one event drives both, a cooldown of 2 set on
    // the first event is 1 and blocks on the second, then 0 on the third, where the status runs
    // again.
    if (const auto* list = FindList(m_statusesByCooldown, eventName))
    {
        const std::vector<StatusPtr> cooling = *list;
        for (std::size_t i = cooling.size(); i-- > 0;)
        {
            StatusInstance& status = *cooling[i];
            if (status.deleted)
            {
                continue;
            }
            // Goes below 0 as well: the rule step sets it again when the status runs.
            status.cooldown = Math::WrappingSub(status.cooldown, std::int64_t{1});
            NotifyChanged(&context, status);
        }
    }

    if (const auto* list = FindList(m_statusesByEvent, eventName))
    {
        // A copy, because rules may add to this list; what they add does not run in this pass. The
        // newest status runs first.
        const std::vector<StatusPtr> running = *list;
        IRulesSystem& rules = RulesOf(gameSystems);
        for (std::size_t i = running.size(); i-- > 0;)
        {
            StatusInstance& status = *running[i];
            if (status.deleted || status.cooldown > 0)
            {
                continue;
            }
            const Data::DefinitionPtr<Data::StatusDefinition> data = status.GetData();
            if (data == nullptr)
            {
                continue;
            }
            ContextHandle child = context.CreateChild(&rules.SharedContextPool());
            // Rules that raise further events with the child context hand this history on. Without
            // an inherited one each status starts its own, set on the child, so it is not shared
            // with the others in this loop.
            std::shared_ptr<StatusHistory> history = ObjectIn<StatusHistory>(&context, Keys::StatusHistory);
            if (history == nullptr)
            {
                history = std::make_shared<StatusHistory>();
                child->Set(Keys::StatusHistory, Value(history));
            }
            if (!history->Add(status.uniqueId))
            {
                // Skipped before the cooldown is touched, so a refused status does not start a new
                // one.
                continue;
            }
            child->Set(Keys::OriginStatus, Value(running[i]));
            const Value* origin = status.Context() != nullptr ? status.Context()->Find(Keys::Origin) : nullptr;
            // Set even when empty, so that the rules do not take an origin of the event for the
            // status's own.
            child->Set(Keys::Origin, origin != nullptr ? *origin : Value());
            if (data->cooldown.has_value())
            {
                // Started before the rules, so an event they raise already finds the status
                // cooling down.
                status.cooldown = *data->cooldown;
            }
            rules.Run(data->rules, *child);
        }
    }

    for (std::size_t i = expiring.size(); i-- > 0;)
    {
        StatusInstance& status = *expiring[i];
        if (status.deleted)
        {
            continue;
        }
        // A duration of 2 drops to 1 and stays; 1 drops to 0 and expires. A duration refreshed by
        // this event's rules is still counted down here if the status was listed at the start.
        status.duration = Math::WrappingSub(status.duration, std::int64_t{1});
        if (status.duration > 0)
        {
            continue;
        }
        const Data::DefinitionPtr<Data::StatusDefinition> data = status.GetData();
        // Runs in the event's context, unlike the "Expired" rules, and before Remove, so the
        // status is still live and its boosts still apply.
        if (data != nullptr && data->ruleEvent == NATURAL_EXPIRY)
        {
            RulesOf(gameSystems).Run(data->rules, context);
        }
        Remove(status, gameSystems);
    }

    // Looked up only now, so a status that this event's rules have just added under this name is
    // removed in the same call.
    if (const auto* list = FindList(m_statusesByInstantRemove, eventName))
    {
        const std::vector<StatusPtr> removing = *list;
        for (std::size_t i = removing.size(); i-- > 0;)
        {
            if (!removing[i]->deleted)
            {
                Remove(*removing[i], gameSystems);
            }
        }
    }
}

std::vector<StatusPtr> StatusContainer::GetFromTag(std::string_view tag)
{
    std::vector<StatusPtr> found;
    const auto list = m_statusesByTag.find(tag);
    if (list == m_statusesByTag.end())
    {
        return found;
    }
    // Swept first, so the reversed copy holds only live statuses, newest first.
    EraseDeleted(list->second);
    found.assign(list->second.rbegin(), list->second.rend());
    return found;
}

bool StatusContainer::RemoveFromTag(std::string_view tag, std::int32_t numToRemove, Systems::IGameSystems& gameSystems)
{
    const auto list = m_statusesByTag.find(tag);
    if (list == m_statusesByTag.end())
    {
        return false;
    }
    // A copy: the "Expired" rules of a removed status may walk or change this very list.
    const std::vector<StatusPtr> tagged = list->second;
    std::int32_t removed = 0;
    for (std::size_t i = tagged.size(); i-- > 0;)
    {
        if (tagged[i]->deleted)
        {
            continue;
        }
        Remove(*tagged[i], gameSystems);
        // Tested after a removal, so a live status goes even when numToRemove is 0.
        if (++removed >= numToRemove)
        {
            break;
        }
    }
    // Looked up again, because rules run during the removals may have changed the index and left
    // the first iterator stale.
    if (const auto after = m_statusesByTag.find(tag); after != m_statusesByTag.end())
    {
        EraseDeleted(after->second);
    }
    return removed > 0;
}

std::vector<StatusPtr> StatusContainer::GetAvailableAbilities(IConditionLibrary* conditionLibrary,
                                                              ContextContainer* context) const
{
    std::vector<StatusPtr> available;
    for (const StatusPtr& status : m_abilities)
    {
        if (status->cooldown > 0)
        {
            continue;
        }
        // Conditions count only when both a library and a context are given; otherwise the
        // cooldown alone decides.
        if (conditionLibrary != nullptr && context != nullptr)
        {
            const Data::DefinitionPtr<Data::StatusDefinition> data = status->GetData();
            const Data::ConditionData* condition =
                data != nullptr && data->activeAbility != nullptr ? data->activeAbility->condition.get() : nullptr;
            if (condition != nullptr && !conditionLibrary->Evaluate(condition, *context))
            {
                continue;
            }
        }
        available.push_back(status);
    }
    return available;
}

void StatusContainer::ResetAbilityInstances()
{
    for (const StatusPtr& status : m_abilities)
    {
        status->Reset();
    }
}

// Drops the marked entries that Remove leaves behind. Emptied lists keep their keys, ready for
// reuse.
void StatusContainer::ClearDeletedStatuses()
{
    for (Index* index : {&m_statusesByEvent, &m_statusesByTag, &m_statusesByStack, &m_statusesByRemove,
                         &m_statusesByCooldown, &m_statusesByInstantRemove})
    {
        for (auto& [key, list] : *index)
        {
            EraseDeleted(list);
        }
    }
}

// Ends the statuses without running "Expired" rules, taking back boosts or notifying an aesthetic,
// which RemoveAll does through Remove.
void StatusContainer::Clear()
{
    // Emptied before the contexts go, so that whatever their disposal releases finds no status
    // listed here.
    const std::vector<StatusPtr> statuses = std::exchange(m_allStatuses, {});
    m_abilities.clear();
    for (Index* index : {&m_statusesByEvent, &m_statusesByTag, &m_statusesByStack, &m_statusesByRemove,
                         &m_statusesByCooldown, &m_statusesByInstantRemove})
    {
        index->clear();
    }
    for (const StatusPtr& status : statuses)
    {
        // Tells holders of a StatusPtr outside the container that the status is over.
        status->deleted = true;
        status->DisposeContext();
    }
}

} // namespace Core
