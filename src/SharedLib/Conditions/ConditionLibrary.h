#pragma once
/// The condition library of the rules: the registered condition kinds by
/// name, and the evaluation of sets, lists and single conditions.
///
/// The kinds are created once, after the services are injected, in a fixed
/// order, and only read afterwards; they keep no state, so the library may
/// be used from the main thread and from worker tasks alike. A condition set
/// that reaches itself again through `ConditionPassed` would never finish:
/// such a cycle is logged and the inner `ConditionPassed` gives 0.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Conditions/ICondition.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class IInventoryManager;
class IRewardContainer;
namespace Calendar
{
class ICalendarService;
}

class ConditionLibrary : public IConditionLibrary, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ConditionLibrary, "Core.ConditionLibrary")

    /// The services the kinds are created with; any may be null for a library that never meets the kinds
    /// that need it (such a kind then gives 0).
    struct Services
    {
        DataRef<Data::IGameData>* gameDataRef = nullptr;
        Systems::IGameSystems* gameSystems = nullptr;
        IInventoryManager* inventoryManager = nullptr;
        IRewardContainer* rewardContainer = nullptr;
        Calendar::ICalendarService* calendarService = nullptr;
    };

    /// A library that builds its table once its services are injected.
    ConditionLibrary();
    /// A library given its services at once, its table built.
    explicit ConditionLibrary(const Services& services);

    bool Evaluate(const Data::ConditionData* condition, ContextContainer& context) override;
    bool Evaluate(std::string_view conditionName, ContextContainer& context) override;
    /// One condition: its kind's number compared with its `Value` by its `ValueOperation`.
    bool Evaluate(const Data::Condition& condition, ContextContainer& context);
    /// True when every condition passes, stopping at the first that fails.
    bool EvaluateAll(const Data::ConditionData& conditionData, ContextContainer& context);
    /// True when one condition passes, stopping at the first that does.
    bool EvaluateAny(const Data::ConditionData& conditionData, ContextContainer& context);

    /// Whether `conditionData` is being evaluated further up on this thread.
    static bool IsBeingEvaluated(const Data::ConditionData& conditionData);

    /// The registered kind names in registration order.
    std::vector<std::string> KindNames() const;

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void EndSystem(ResetSettings reset);

private:
    void BuildTable();
    void Register(std::string name, std::shared_ptr<ICondition> kind);

    tsl::ordered_map<std::string, std::shared_ptr<ICondition>> m_conditionsByName;
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    IRewardContainer* m_rewardContainer = nullptr;
    Systems::IGameSystems* m_gameSystems = nullptr;
    Calendar::ICalendarService* m_calendarService = nullptr;
};

} // namespace Core
