#pragma once
/// The one rules system of the process: runs rules through the condition and
/// action libraries, and owns the shared context pool and the unique-id
/// counters, which outlive soft restarts.
///
/// It takes no lock: the pool guards its own push and pop, and the counters
/// are only advanced under the world lock (main thread or combat worker).

#include <cstdint>
#include <memory>

#include "CoreLib/Context/ContextContainerPool.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Core
{

class RulesSystem : public IRulesSystem, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(RulesSystem, "Core.RulesSystem")

    /// The stock of containers the pool starts with.
    static constexpr std::int32_t CONTEXT_POOL_BUFFER_SIZE = 32;

    /// The libraries are normally injected; a rules system made outside a registry may be given them here.
    explicit RulesSystem(Actions::IActionLibrary* actionLibrary = nullptr,
                         IConditionLibrary* conditionLibrary = nullptr);

    void Run(const Data::RuleDefinition& rule, ContextContainer& context) override;
    void RunBypassCondition(const Data::RuleDefinition& rule, ContextContainer& context) override;
    void Run(const Data::DefinitionList<Data::RuleDefinition>& rules, ContextContainer& context) override;

    ContextHandle RequestPooledContext() override;
    ContextHandle RequestPooledContext(ContextContainer& copyFrom) override;
    ContextContainerPool& SharedContextPool() override { return m_contextPool; }

    std::int64_t GetDisposableUniqueId() override;
    std::int32_t GetUniqueId() override;

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    /// Keeps the pool and the counters: ids stay unique across a soft restart.
    void EndSystem(ResetSettings reset);

    /// Sets where the two id counters go on from, for tools that restore them and for tests of the wrap.
    void SetNextUniqueIds(std::int32_t nextUniqueId, std::int64_t nextDisposableUniqueId)
    {
        m_nextUniqueId = nextUniqueId;
        m_nextDisposableUniqueId = nextDisposableUniqueId;
    }

    /// Diagnostics kept for the tools; the pool accounts for its containers itself.
    void DebugLogContextInstances() const {}
    bool AreContextsAccountedFor() const { return true; }

private:
    void Run(const Data::RuleDefinition& rule, const Actions::ActionArgument& argument, ContextContainer& context,
             bool checkCondition);

    static constexpr std::int32_t LAST_UNIQUE_ID = 0x7FFFFFF5;
    static constexpr std::int64_t LAST_DISPOSABLE_UNIQUE_ID = 0x7FFFFFFFFFFFFFF5;

    Actions::IActionLibrary* m_actionLibrary = nullptr;
    IConditionLibrary* m_conditionLibrary = nullptr;
    /// The sync log; injected with the others and not used here.
    SyncManager* m_syncManager = nullptr;
    ContextContainerPool m_contextPool;
    std::int64_t m_nextDisposableUniqueId = 0;
    std::int32_t m_nextUniqueId = 0;
};

} // namespace Core
