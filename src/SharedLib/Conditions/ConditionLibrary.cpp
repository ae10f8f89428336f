/*
 * Decides whether condition sets hold, using a table that maps kind names to condition objects. A
 * set, given directly or by name, goes through EvaluateAll or EvaluateAny, which hand each
 * condition to the single-condition overload; that one finds the kind, gets an integer from it and
 * compares it with the condition's Value. The table is built from the services, so these have to
 * be known before BuildTable runs. A thread-local stack records the sets in progress, which lets a
 * kind that evaluates further sets detect a loop.
 */
#include "SharedLib/Conditions/ConditionLibrary.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Conditions/CalendarConditions.h"
#include "SharedLib/Conditions/CombatantConditions.h"
#include "SharedLib/Conditions/ContextConditions.h"
#include "SharedLib/Conditions/DataConditions.h"
#include "SharedLib/Conditions/OwnershipConditions.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rewards/IRewardContainer.h"

namespace Core
{
namespace
{

// The sets being evaluated on this thread, innermost last. Only `ConditionPassed` asks, so that a set
// reaching itself again is refused instead of recursing until the stack runs out.
thread_local std::vector<const Data::ConditionData*> t_evaluating;

// Keeps the stack balanced on each way out, exceptions included. It stores the address of the set,
// which must therefore outlive the scope. Copying is forbidden because a second destructor would
// pop an entry belonging to another set.
class EvaluatingScope
{
public:
    explicit EvaluatingScope(const Data::ConditionData& set) { t_evaluating.push_back(&set); }
    ~EvaluatingScope() { t_evaluating.pop_back(); }
    EvaluatingScope(const EvaluatingScope&) = delete;
    EvaluatingScope& operator=(const EvaluatingScope&) = delete;
};

enum class Comparison : std::uint8_t
{
    Equal,
    GreaterThan,
    GreaterThanOrEqual,
    LessThan,
    LessThanOrEqual,
    // Stands for any text that ComparisonOf does not recognise; the caller reports it and the
    // condition fails.
    Unknown,
};

// The spelling must match exactly, including upper and lower case.
Comparison ComparisonOf(std::string_view operation)
{
    if (operation == "Equal")
    {
        return Comparison::Equal;
    }
    if (operation == "GreaterThan")
    {
        return Comparison::GreaterThan;
    }
    if (operation == "GreaterThanOrEqual")
    {
        return Comparison::GreaterThanOrEqual;
    }
    if (operation == "LessThan")
    {
        return Comparison::LessThan;
    }
    if (operation == "LessThanOrEqual")
    {
        return Comparison::LessThanOrEqual;
    }
    return Comparison::Unknown;
}

// An empty entry is an error in the data and throws instead of being skipped, since skipping would
// quietly change the result of the set. It is noticed only when evaluation reaches it.
const Data::Condition& Checked(const Data::DefinitionPtr<Data::Condition>& condition, const Data::ConditionData& set)
{
    if (condition == nullptr)
    {
        throw ConditionDataError("The condition set [" + set.name.str() + "] holds an empty condition");
    }
    return *condition;
}

} // namespace

void ConditionLibrary::Describe(Systems::SystemDescription& description)
{
    // Each service is optional, so the library also starts where some are absent, and the code
    // that uses them has to cope with null.
    description.InjectOptional(&ConditionLibrary::m_gameDataRef);
    description.InjectOptional(&ConditionLibrary::m_inventoryManager);
    description.InjectOptional(&ConditionLibrary::m_rewardContainer);
    description.InjectOptional(&ConditionLibrary::m_gameSystems);
    description.InjectOptional(&ConditionLibrary::m_calendarService);
    description.Start("StartSystem", &ConditionLibrary::StartSystem);
    description.Stop("EndSystem", &ConditionLibrary::EndSystem);
    // The table has to wait for the injection: the kinds receive the service pointers when they
    // are constructed, and built any earlier they would be given null ones.
    description.PostInjection(&ConditionLibrary::BuildTable);
}

// Leaves the table empty until the injection has finished; evaluating a condition before that
// throws UnknownConditionError.
ConditionLibrary::ConditionLibrary()
{
    m_conditionsByName.reserve(64);
}

// For use without injection: the services are passed in, so the table can be built at once.
ConditionLibrary::ConditionLibrary(const Services& services)
    : m_gameDataRef(services.gameDataRef), m_inventoryManager(services.inventoryManager),
      m_rewardContainer(services.rewardContainer), m_gameSystems(services.gameSystems),
      m_calendarService(services.calendarService)
{
    m_conditionsByName.reserve(64);
    BuildTable();
}

// Null and empty sets hold before anything else is looked at, so such a set may leave SucceedOnAny
// unset without an error. A set that does have conditions must state it.
bool ConditionLibrary::Evaluate(const Data::ConditionData* condition, ContextContainer& context)
{
    // A list that the data leaves out decodes empty, so an empty list is read as no list: the set holds.
    if (condition == nullptr || condition->conditions.empty())
    {
        return true;
    }
    if (!condition->SucceedOnAny.has_value())
    {
        throw ConditionDataError("The condition set [" + condition->name.str() +
                                 "] does not say whether one condition is enough (SucceedOnAny is unset)");
    }
    // Entered before the first condition runs, so that a condition leading back to this set finds
    // it on the stack.
    const EvaluatingScope scope(*condition);
    return *condition->SucceedOnAny ? EvaluateAny(*condition, context) : EvaluateAll(*condition, context);
}

// Evaluates a set by name. Here a set that cannot be found fails, whereas a null pointer given to
// the other overload holds.
bool ConditionLibrary::Evaluate(std::string_view conditionName, ContextContainer& context)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        Debug::LogError("The condition set [" + std::string(conditionName) + "] was asked for without game data");
        return false;
    }
    const Data::DefinitionPtr<Data::ConditionData> set = gameData->GetData<Data::ConditionData>(conditionName, true);
    // This return must stay: passing the null on would turn an unknown name into a set that holds.
    if (set == nullptr)
    {
        return false;
    }
    return Evaluate(set.get(), context);
}

// Gets the kind's number and compares it, with the number on the left: a kind that yields 7 under
// GreaterThanOrEqual with a Value of 5 passes. An unregistered kind throws, while an unknown
// comparison is logged and fails.
bool ConditionLibrary::Evaluate(const Data::Condition& condition, ContextContainer& context)
{
    const auto found = m_conditionsByName.find(condition.type.str());
    if (found == m_conditionsByName.end())
    {
        throw UnknownConditionError("No condition kind is registered under the name [" + condition.type.str() +
                                    "] (condition [" + condition.name.str() + "])");
    }
    // The kind runs first whatever the comparison, since some kinds log or create what they look at.
    const std::int32_t number = found->second->Evaluate(condition, context);

    const Comparison comparison = ComparisonOf(condition.ValueOperation.str());
    if (comparison == Comparison::Unknown)
    {
        Debug::LogError(Format("Could not evaluate {0} as a condition value operation for {1}",
                               condition.ValueOperation.str(), condition.name.str()));
        return false;
    }
    // An unset Value fails the condition under each comparison; it is not read as 0.
    if (!condition.Value.has_value())
    {
        return false;
    }
    const std::int32_t value = *condition.Value;
    switch (comparison)
    {
    case Comparison::Equal:
        return number == value;
    case Comparison::GreaterThan:
        return number > value;
    case Comparison::GreaterThanOrEqual:
        return number >= value;
    case Comparison::LessThan:
        return number < value;
    case Comparison::LessThanOrEqual:
        return number <= value;
    default:
        return false;
    }
}

// Stops at the first condition that fails. The ones behind it do not run, so the order in the data
// decides which kinds get to log or create anything.
bool ConditionLibrary::EvaluateAll(const Data::ConditionData& conditionData, ContextContainer& context)
{
    for (const auto& condition : conditionData.conditions)
    {
        if (!Evaluate(Checked(condition, conditionData), context))
        {
            return false;
        }
    }
    return true;
}

// Stops at the first condition that passes, and the rest do not run. Evaluate has already answered
// for an empty list, which would fail here.
bool ConditionLibrary::EvaluateAny(const Data::ConditionData& conditionData, ContextContainer& context)
{
    for (const auto& condition : conditionData.conditions)
    {
        if (Evaluate(Checked(condition, conditionData), context))
        {
            return true;
        }
    }
    return false;
}

// Compares addresses, not names, and sees only the sets in progress on the calling thread, so the
// same set running on another thread does not count as a loop.
bool ConditionLibrary::IsBeingEvaluated(const Data::ConditionData& conditionData)
{
    return std::find(t_evaluating.begin(), t_evaluating.end(), &conditionData) != t_evaluating.end();
}

// The names come in the iteration order of the table, which callers should not take for the order
// of registration.
std::vector<std::string> ConditionLibrary::KindNames() const
{
    std::vector<std::string> names;
    names.reserve(m_conditionsByName.size());
    for (const auto& [name, kind] : m_conditionsByName)
    {
        names.push_back(name);
    }
    return names;
}

// There is nothing to load or wait for, so the start reports itself as completed at once.
std::shared_ptr<Dependency::JobExecutionState> ConditionLibrary::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

// Leaves the table as it is; only BuildTable empties it.
void ConditionLibrary::EndSystem(ResetSettings) {}

// A name registered twice keeps the later kind, which replaces the earlier one.
void ConditionLibrary::Register(std::string name, std::shared_ptr<ICondition> kind)
{
    m_conditionsByName.insert_or_assign(std::move(name), std::move(kind));
}

// Starts from an empty table, so a repeated call rebuilds it with the current services instead of
// mixing old and new kinds. The names are what the type field of a condition is matched against,
// so renaming one breaks the data that uses it.
void ConditionLibrary::BuildTable()
{
    using namespace Conditions;
    m_conditionsByName.clear();
    // Bundles the services that the ownership and objective kinds have in common.
    const OwnershipServices owned{m_inventoryManager, m_rewardContainer, m_gameDataRef, m_gameSystems};
    // The registration order is the one the tools and the server list; kinds whose services are not built in
    // this layer yet are left out until they are.
    Register("True", std::make_shared<True>());
    Register("False", std::make_shared<False>());
    Register("Tag", std::make_shared<Tag>(m_gameDataRef));
    Register("SourceTag", std::make_shared<SourceTag>(m_gameDataRef));
    Register("PlayerVariable", std::make_shared<PlayerVariableCondition>(m_gameDataRef));
    Register("TargetType", std::make_shared<TargetType>());
    Register("DungeonTag", std::make_shared<DungeonTag>(m_gameDataRef));
    // Receives the library itself, because it evaluates other sets through it.
    Register("ConditionPassed", std::make_shared<ConditionPassed>(m_gameDataRef, *this));
    Register("EntityResources", std::make_shared<EntityResources>());
    Register("Health", std::make_shared<Health>());
    Register("HealthSelf", std::make_shared<HealthSelf>());
    Register("Statuses", std::make_shared<Statuses>());
    Register("StatusDuration", std::make_shared<StatusDuration>());
    Register("SourceStatusDuration", std::make_shared<SourceStatusDuration>());
    Register("SourceStatuses", std::make_shared<SourceStatuses>());
    Register("EquipmentWithHealthPercent", std::make_shared<EquipmentWithHealthPercent>());
    Register("EquipmentTags", std::make_shared<EquipmentTags>());
    Register("EquipmentTagsSource", std::make_shared<EquipmentTagsSource>());
    Register("HasEquipment", std::make_shared<HasEquipment>());
    Register("Level", std::make_shared<Level>());
    // Qualified because Core has a Value of its own, and the using directive above would make the
    // bare name ambiguous.
    Register("Value", std::make_shared<Conditions::Value>());
    Register("ValueCritical", std::make_shared<ValueCritical>());
    Register("CraftTag", std::make_shared<CraftTag>());
    Register("CraftSubType", std::make_shared<CraftSubType>());
    Register("NearEntry", std::make_shared<NearEntry>());
    Register("NearExit", std::make_shared<NearExit>());
    Register("Success", std::make_shared<Success>());
    Register("ContextFlag", std::make_shared<ContextFlag>());
    Register("EntityOwned", std::make_shared<EntityOwned>(owned));
    Register("EntityTagOwned", std::make_shared<EntityTagOwned>(owned));
    Register("EntityIsEquipped", std::make_shared<EntityIsEquipped>(owned));
    Register("TokenOwned", std::make_shared<TokenOwned>(owned));
    Register("ResourceOwned", std::make_shared<ResourceOwned>(owned));
    Register("BuildingOwned", std::make_shared<BuildingOwned>(owned));
    Register("ScrollOwned", std::make_shared<ScrollOwned>(owned));
    Register("AdTicketOwned", std::make_shared<AdTicketOwned>(owned));
    Register("UpgradeLevel", std::make_shared<UpgradeLevel>(owned));
    Register("EntityHighestLevel", std::make_shared<EntityHighestLevel>(owned));
    Register("RewardMultiplierPercent", std::make_shared<RewardMultiplierPercent>());
    Register("HasObjective", std::make_shared<HasObjective>(owned));
    Register("HasObjectiveTag", std::make_shared<HasObjectiveTag>(owned));
    Register("QuestInsecureAcquired", std::make_shared<QuestInsecureAcquired>(owned));
    Register("IsType", std::make_shared<IsType>());
    Register("IsSubType", std::make_shared<IsSubType>());
    Register("SlotDataSize", std::make_shared<SlotDataSize>(m_gameDataRef));
    Register("ShareParent", std::make_shared<ShareParent>());
    // Either pointer may be null here; the kind checks both and then answers 0.
    Register("CalendarActive", std::make_shared<CalendarActive>(m_gameDataRef, m_calendarService));
}

} // namespace Core
