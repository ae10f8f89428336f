/*
 * Keeps the player's objective rows indexed and adds the progress of each event to the rows that
 * listen. StartSystem fills the index through LoadFromInventory and Track, and ListFor picks the
 * one list a row belongs to. An event passes from Event through ProgressAll to Progress and, once
 * a target is met, to Complete, which tells the owning manager and raises an event of its own. The
 * path can thus run again inside itself, and the index may change in the middle of a walk. The
 * inventory must be set before the first event, and the game data before a row is tracked.
 */
#include "SharedLib/Objectives/ObjectiveSystem.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "TypeModel/Progression/ObjectiveEvents.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

void ObjectiveSystem::Describe(Systems::SystemDescription& description)
{
    description.Inject(&ObjectiveSystem::m_conditionLibrary);
    description.Inject(&ObjectiveSystem::m_gameDataRef);
    description.Inject(&ObjectiveSystem::m_gameSystems);
    description.Inject(&ObjectiveSystem::m_inventory);
    description.InjectOptional(&ObjectiveSystem::m_syncManager);
    description.Start("StartSystem", &ObjectiveSystem::StartSystem, {.jobName = "ObjectiveSystem.StartSystem"});
}

namespace
{

constexpr StringId OBJECTIVE = GetID("Objective");

/// How deep completions may raise further completions on one thread. Real chains (an objective that counts
/// the completions of others) are a few levels deep; one that counts its own completions with a target it
/// always meets would otherwise recurse until the stack ran out.
constexpr int MAX_COMPLETION_DEPTH = 32;
// Counted per thread, because events come from several threads and one thread's chain must not use
// up the levels of another.
thread_local int t_completionDepth = 0;

// Holds one level for as long as it lives, so the count falls again even when the nested event
// throws. A copy would take off a level it never added, hence no copying.
class CompletionDepth
{
public:
    CompletionDepth() { ++t_completionDepth; }
    ~CompletionDepth() { --t_completionDepth; }
    CompletionDepth(const CompletionDepth&) = delete;
    CompletionDepth& operator=(const CompletionDepth&) = delete;
};

/// The registry name of the manager that owns rows naming `managerId`, or empty for an unknown owner.
std::string_view ManagerName(std::int32_t managerId)
{
    if (managerId == GetID("Quest"))
    {
        return "QuestManager";
    }
    if (managerId == GetID("Achievement"))
    {
        return "AchievementObjectiveManager";
    }
    if (managerId == GetID("Leaderboard"))
    {
        return "LeaderboardObjectives";
    }
    // An unknown owner is no error: Complete then skips the manager but still raises the
    // completion event.
    return {};
}

} // namespace

ObjectiveSystem::ObjectiveSystem(IDataCenter* dataCenter) : ObjectiveSystem(dataCenter, Services{}) {}

ObjectiveSystem::ObjectiveSystem(IDataCenter* dataCenter, const Services& services)
    : m_conditionLibrary(services.conditionLibrary), m_gameDataRef(services.gameDataRef),
      m_gameSystems(services.gameSystems), m_inventory(services.inventory)
{
    auto data = std::make_shared<ObjectiveSessionData>();
    m_sessionData = dataCenter != nullptr ? dataCenter->CreateData<IObjectiveSessionData>(std::move(data))
                                          : std::make_shared<DataRef<ObjectiveSessionData>>(std::move(data));
}

std::shared_ptr<Dependency::JobExecutionState> ObjectiveSystem::StartSystem()
{
    if (m_inventory != nullptr)
    {
        LoadFromInventory(*m_inventory);
    }
    return Dependency::JobExecutionState::Completed();
}

void ObjectiveSystem::LoadFromInventory(IInventoryManager& inventory)
{
    // Track does not look for duplicates, so without this reset a second load would list every row
    // twice and double its progress.
    Index().Reset();
    for (const InventoryRow& row : inventory.GetInstances(OBJECTIVE))
    {
        Track(row);
    }
}

IInventoryManager& ObjectiveSystem::Inventory() const
{
    if (m_inventory == nullptr)
    {
        throw std::logic_error("An objective event came before the objective system was given the inventory");
    }
    return *m_inventory;
}

Data::DefinitionPtr<Data::ObjectiveDefinition>
ObjectiveSystem::DefinitionOf(const Storage::InventoryInstance& row) const
{
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        throw std::logic_error("Objectives were used before the game data was given");
    }
    return gameData->GetData<Data::ObjectiveDefinition>(row.subType);
}

// A definition without a subtype leads to `byEvent`, one with a subtype to `bySubTypeByEvent`, so
// a row sits in one of the two and gets the progress of an event once. Without `create` a failed
// lookup leaves no empty entries behind.
ObjectiveSessionData::RowList ObjectiveSystem::ListFor(const Data::ObjectiveDefinition& definition, bool create)
{
    ObjectiveSessionData& index = Index();
    const std::string& eventName = definition.type.str();
    if (!definition.subType.has_value())
    {
        auto found = index.byEvent.find(eventName);
        if (found == index.byEvent.end())
        {
            if (!create)
            {
                return nullptr;
            }
            found = index.byEvent.emplace(eventName, std::make_shared<InventoryRows>()).first;
        }
        return found->second;
    }

    auto bySubType = index.bySubTypeByEvent.find(eventName);
    if (bySubType == index.bySubTypeByEvent.end())
    {
        if (!create)
        {
            return nullptr;
        }
        bySubType =
            index.bySubTypeByEvent.emplace(eventName, tsl::ordered_map<std::int32_t, ObjectiveSessionData::RowList>())
                .first;
    }
    // The iterators of tsl::ordered_map give only const access through `->second`; `value()` is
    // what allows the inner map to be changed.
    auto& lists = bySubType.value();
    auto found = lists.find(*definition.subType);
    if (found == lists.end())
    {
        if (!create)
        {
            return nullptr;
        }
        found = lists.emplace(*definition.subType, std::make_shared<InventoryRows>()).first;
    }
    return found->second;
}

void ObjectiveSystem::Track(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem)
{
    if (objectiveItem == nullptr)
    {
        return;
    }
    const auto definition = DefinitionOf(*objectiveItem);
    if (definition == nullptr)
    {
        return;
    }
    ListFor(*definition, true)->push_back(objectiveItem);
}

void ObjectiveSystem::UnTrack(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem)
{
    if (objectiveItem == nullptr)
    {
        return;
    }
    const auto definition = DefinitionOf(*objectiveItem);
    if (definition == nullptr)
    {
        return;
    }
    const auto rows = ListFor(*definition, false);
    if (rows == nullptr)
    {
        return;
    }
    // Rows are matched by id, not by pointer, and only the last match goes: of the ids 7, 8, 7 the
    // final 7 is erased and the first stays.
    const auto last = std::find_if(rows->rbegin(), rows->rend(), [&](const InventoryRow& row)
                                   { return row != nullptr && row->id == objectiveItem->id; });
    if (last != rows->rend())
    {
        // The base of a reverse iterator points one element past it, so it is advanced once to
        // make the base name the found row itself.
        rows->erase(std::next(last).base());
    }
}

void ObjectiveSystem::Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
                            std::int32_t eventSubType)
{
    // Taken before the index is read and held until the return, so the row updates and nested
    // completions of this event all fall within it. A missing inventory throws here even when no
    // row is tracked.
    const InventoryContext saveScope = Inventory().GetContext();
    if (Index().IsEmpty())
    {
        return;
    }
    const std::string name(eventName);
    if (const auto rows = Index().byEvent.find(name); rows != Index().byEvent.end())
    {
        ProgressAll(rows->second, eventName, progress, context);
    }
    // Looked up only now: a completion above may have tracked rows under new names.
    const auto bySubType = Index().bySubTypeByEvent.find(name);
    if (bySubType == Index().bySubTypeByEvent.end())
    {
        return;
    }
    const auto rows = bySubType->second.find(eventSubType);
    if (rows != bySubType->second.end())
    {
        ProgressAll(rows->second, eventName, progress, context);
    }
}

void ObjectiveSystem::Event(std::string_view eventName, std::int64_t progress, ContextContainer* context)
{
    const InventoryContext saveScope = Inventory().GetContext();
    if (Index().IsEmpty())
    {
        return;
    }
    if (const auto rows = Index().byEvent.find(std::string(eventName)); rows != Index().byEvent.end())
    {
        ProgressAll(rows->second, eventName, progress, context);
    }
}

void ObjectiveSystem::ProgressAll(const ObjectiveSessionData::RowList& rows, std::string_view eventName,
                                  std::int64_t progress, ContextContainer* context)
{
    // Holding the list keeps it alive whatever the completions do to the index.
    const ObjectiveSessionData::RowList held = rows;
    // The size is read once, so a row that a completion merely appends gets nothing from this
    // event. The test comes before the decrement, which lets index 0 be visited and ends the walk
    // on an empty list at once.
    for (std::size_t i = held->size(); i-- > 0;)
    {
        // A completion takes out its own row, which the backward walk allows for; one that completes others
        // of this list in turn (through "ObjectiveComplete") can take out rows not yet reached. The walk then
        // goes on from the new end rather than reading past it.
        if (i >= held->size())
        {
            // With `i` at 4 and two rows left, for example, the walk goes on at index 1.
            Debug::LogErrorF("The objectives of the event [{}] shrank by {} while they were progressed", eventName,
                             i + 1 - held->size());
            if (held->empty())
            {
                return;
            }
            i = held->size() - 1;
        }
        // Copied rather than referenced, because a completion may erase this element or make the
        // list reallocate while the row is still in use.
        const InventoryRow row = (*held)[i];
        if (row != nullptr)
        {
            Progress(row, progress, context);
        }
    }
}

void ObjectiveSystem::Progress(const InventoryRow& row, std::int64_t progress, ContextContainer* context)
{
    const auto definition = DefinitionOf(*row);
    if (definition == nullptr)
    {
        Debug::LogError("An objective didn't exist?! please investigate");
        return;
    }
    // An unmet condition drops the progress altogether: the row is neither changed nor saved.
    // Without a context the condition is evaluated against an empty one.
    if (!definition->condition.empty())
    {
        ContextContainer none;
        if (!m_conditionLibrary->Evaluate(std::string_view(definition->condition),
                                          context != nullptr ? *context : none))
        {
            return;
        }
    }

    row->value = Math::WrappingAdd(row->value, progress);
    // A definition without a target number keeps 0 here and so ends in the branch that logs and
    // does not complete.
    std::int64_t target = definition->targetNumber.value_or(0);
    if (context != nullptr && definition->targetNumber.has_value())
    {
        const double scale = definition->targetScaleValue.value_or(1.0);
        target = Math::Saturate<std::int64_t>(
            ContextContainer::CalculateValueDirect(static_cast<double>(*definition->targetNumber), scale,
                                                   static_cast<double>(row->level), definition->targetScaleType.str()));
    }

    std::int32_t completions = 0;
    if (target <= 0)
    {
        // The completion count divides by the target. The progress is kept, but an objective that can never
        // be reached does not complete.
        Debug::LogErrorF("The objective [{}] has no target above 0 and cannot complete", definition->name.str());
    }
    else if (row->value >= target)
    {
        // The count is kept in 32 bits, and what is taken off is that count times the target, as on the server.
        completions = static_cast<std::int32_t>(row->value / target);
        // With a target of 4, a row at 3 that receives 6 stands at 9, completes twice and keeps 1.
        row->value = Math::WrappingSub(row->value, Math::WrappingMul(std::int64_t{completions}, target));
    }
    // Saved whether or not the row completes, and before Complete runs. The completions are
    // already taken off by then, so a nested event that reaches this row again does not count the
    // same progress twice.
    Inventory().Update(row);

    if (completions != 0)
    {
        Complete(row, completions, context);
    }
}

// The manager is told first, so rows it tracks or untracks in response are already in or out of
// the index when the completion event looks for listeners. The event is raised even when no
// manager was found.
void ObjectiveSystem::Complete(const InventoryRow& row, std::int32_t completions, ContextContainer* context)
{
    ContextContainer none;
    ContextContainer& parent = context != nullptr ? *context : none;
    if (const auto stored = row->GetMetaData<Storage::ObjectiveStoredData>())
    {
        const std::string_view managerName = ManagerName(stored->managerId);
        if (!managerName.empty() && m_gameSystems != nullptr)
        {
            if (const auto manager =
                    std::dynamic_pointer_cast<IObjectiveManager>(m_gameSystems->GetSystemObject(managerName)))
            {
                manager->ObjectiveCompleted(row, completions, stored->id, parent);
            }
        }
    }

    // The outermost completion sees a depth of 0 and the 32nd nested level sees 32, where the
    // chain stops. Its manager has been told by then, so only the further event is left out.
    if (t_completionDepth >= MAX_COMPLETION_DEPTH)
    {
        Debug::LogErrorF("Objective completions nest deeper than {} levels; the completion of [{}] raises no "
                         "further event",
                         MAX_COMPLETION_DEPTH, row->subType);
        return;
    }
    const CompletionDepth depth;
    ContextHandle child = parent.CreateChild();
    // Set on a child context, so the target the caller put in its own context stays as it was for
    // the rows still to be progressed.
    child->Set(Data::Consts::Target, Value(row));
    // Several completions raise one event with their count as its progress, under the row's own
    // subtype, so another objective can count the completions of this one alone.
    Event(Data::ObjectiveEvents::ObjectiveComplete, completions, child.Get(), row->subType);
}

} // namespace Core
