/*
 * Drives the advisor from set-up to a suggestion carried out. Set-up, enabling and inventory
 * changes all lead to Execute, which lets one Run go at a time. Run asks the strategies in turn,
 * settles on m_helpfulThing through PickRule and has it write its display values; DoHelpfulThing
 * later acts on that same pointer. m_alive expires with the component, and deferred work holds it
 * weakly to learn whether `this` may still be used.
 */
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Values/Value.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Advisor/HelpfulThings.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(QuarrinHelpfulSuggestions, "Scripts.QuarrinHelpfulSuggestions", Engine::Component,
                         QUARRIN_FIELDS(Field<&QuarrinHelpfulSuggestions::modelContext>("modelContext", 0)),
                         QUARRIN_OPERATIONS(Operation<&QuarrinHelpfulSuggestions::DoHelpfulThing>("DoHelpfulThing"),
                                            Operation<&QuarrinHelpfulSuggestions::ForceCycle>("ForceCycle")))

namespace
{
constexpr std::int32_t THRESHOLD_PERCENT = 40;
constexpr std::uint64_t INVENTORY_LISTENER = 1;

std::shared_ptr<ModelBinding::SessionData> Session()
{
    std::shared_ptr<ModelBinding::SessionData> session;
    return Core::Systems::GameSystems::TryGet(session) ? session : nullptr;
}
} // namespace

// One pass that keeps just the current pick's index and desire. With {10, 18}, 10 is taken at
// once; 18 is 180 % of it, so draw(28) is called and 18 wins on 0 to 17. With {150, 25}, 25 is 16
// % and is passed over without a draw.
int PickRule(const std::vector<std::int32_t>& desires, const std::function<std::int32_t(std::int32_t)>& draw)
{
    int picked = -1;
    // Zero marks that nothing is picked yet. Desires below 1 are skipped, so a real pick never
    // stores 0 and the division below never sees it.
    std::int32_t current = 0;
    for (size_t i = 0; i < desires.size(); ++i)
    {
        const std::int32_t desire = desires[i];
        if (desire < 1)
        {
            continue;
        }
        // The later strategy is compared with the current pick, not with the largest desire seen.
        const bool take = current == 0 || ((static_cast<std::int64_t>(desire) * 100) / current >= THRESHOLD_PERCENT &&
                                           draw(current + desire) < desire);
        if (take)
        {
            picked = static_cast<int>(i);
            // A smaller desire that wins also lowers the bar: in {100, 40, 16}, once 40 has
            // replaced 100, 16 reaches the 40 % test, which it would fail against 100.
            current = desire;
        }
    }
    return picked;
}

void QuarrinHelpfulSuggestions::OnCreate()
{
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            if (!alive.expired())
            {
                SetUp();
            }
        });
}

// If this callback comes before SetUp has run, Execute returns at its m_setUp test; SetUp then
// starts the first run itself.
void QuarrinHelpfulSuggestions::OnEnable()
{
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            if (!alive.expired())
            {
                Execute();
            }
        });
}

void QuarrinHelpfulSuggestions::OnDestroy()
{
    if (auto session = Session())
    {
        // The owner and the listener number are the same pair SetUp registered with; the callback
        // body plays no part here and is left empty.
        session->playerInventory.Unregister(
            Core::Delegate<void(const ModelBinding::SessionData::List<Core::Data::Obtainable>&)>(
                this, INVENTORY_LISTENER, [](const auto&) {}));
    }
}

void QuarrinHelpfulSuggestions::SetUp()
{
    if (m_setUp)
    {
        return;
    }
    // Set before anything else, so a second call cannot register the inventory listener twice.
    m_setUp = true;
    // Strategies given through SetStrategies before set-up are kept.
    if (m_helpfulThings.empty())
    {
        SetStrategies(MakeHelpfulThings());
    }
    if (auto session = Session())
    {
        std::weak_ptr<bool> alive = m_alive;
        session->playerInventory.Register(
            Core::Delegate<void(const ModelBinding::SessionData::List<Core::Data::Obtainable>&)>(
                this, INVENTORY_LISTENER,
                [this, alive](const auto&)
                {
                    std::shared_ptr<Core::IBehaviourUtility> utility;
                    if (!Core::Systems::GameSystems::TryGet(utility) || utility == nullptr)
                    {
                        // No shared scheduler: the component runs the routine itself.
                        if (IsActiveAndEnabled())
                        {
                            StartRoutine(ExecuteWhenLoadoutExists());
                        }
                        return;
                    }
                    // The inventory may change on a worker; the advisor lives on the main thread. The routine
                    // runs on the component, so that it ends with the advisor rather than outliving it on the
                    // shared scheduler.
                    utility->RunOnMainThread(
                        [this, alive]
                        {
                            // The order matters: IsActiveAndEnabled reads the component, so it may
                            // be called only once `alive` shows that it still exists.
                            if (!alive.expired() && IsActiveAndEnabled())
                            {
                                StartRoutine(ExecuteWhenLoadoutExists());
                            }
                        });
                }));
    }
    if (IsActiveAndEnabled())
    {
        StartRoutine(ExecuteWhenLoadoutExists());
    }
}

void QuarrinHelpfulSuggestions::SetStrategies(std::vector<std::unique_ptr<IHelpfulThing>> strategies)
{
    // A run under way holds its own shared copies, so clearing the list does not destroy a
    // strategy that is suspended in GetDesire or PrepareHelpful.
    m_helpfulThings.clear();
    for (std::unique_ptr<IHelpfulThing>& strategy : strategies)
    {
        m_helpfulThings.push_back(std::move(strategy));
    }
    // The pick is a bare pointer into the old list and must not outlast it.
    m_helpfulThing = nullptr;
    m_currentIndex = 0;
    ++m_generation;
}

// Several inventory changes before the loadout arrives each start a routine; once it exists they
// all call Execute, where those that meet a run under way are dropped.
Engine::Routine QuarrinHelpfulSuggestions::ExecuteWhenLoadoutExists()
{
    co_yield Engine::Waits::Until{[]
                                  {
                                      auto session = Session();
                                      return session != nullptr && session->playerLoadout.Value() != nullptr;
                                  }};
    Execute();
}

void QuarrinHelpfulSuggestions::Execute()
{
    // Nothing while the game restarts or stops: the systems a run reads are going.
    if (m_preparingHelpful || !m_setUp || modelContext.Get() == nullptr || !EngineLib::PostLoad::IsLoaded())
    {
        return;
    }
    // Raised before Run is called and lowered only in the callback below, so the flag spans the
    // whole run, including its suspensions and a failure.
    m_preparingHelpful = true;
    Core::Task<> run = Run();
    std::weak_ptr<bool> alive = m_alive;
    run.OnEnded(
        [this, alive, run]
        {
            // Taken even when the advisor has gone: a run cut short by the client's stop has nothing to report.
            const std::exception_ptr error = run.IsFaulted() ? run.Exception() : nullptr;
            if (alive.expired())
            {
                return;
            }
            m_preparingHelpful = false;
            if (error != nullptr)
            {
                try
                {
                    std::rethrow_exception(error);
                }
                catch (const std::exception& error)
                {
                    Core::Debug::LogError(std::string("The helpful suggestions could not be made: ") + error.what());
                }
            }
        });
}

// Applies PickRule pair by pair as the desires come in, which gives the same result as one call
// over the whole list. When no strategy has a positive desire, m_helpfulThing keeps the earlier
// run's pick, and that one is prepared again.
Core::Task<> QuarrinHelpfulSuggestions::Run()
{
    // These three are copied into the coroutine so that they stay readable across each wait, even
    // when the component has gone or its list has been replaced.
    const std::weak_ptr<bool> alive = m_alive;
    const std::vector<std::shared_ptr<IHelpfulThing>> strategies = m_helpfulThings;
    const std::uint64_t generation = m_generation;
    std::int32_t current = 0;
    try
    {
        for (const std::shared_ptr<IHelpfulThing>& strategy : strategies)
        {
            const std::int32_t desire = co_await strategy->GetDesire();
            // Gone, or given other strategies meanwhile: this run's pick would be one the advisor no longer has.
            if (alive.expired() || generation != m_generation || !EngineLib::PostLoad::IsLoaded())
            {
                co_return;
            }
            // Index 1 means the newcomer won. On the first positive desire `current` is still 0,
            // so PickRule skips index 0 and takes the newcomer without a draw.
            if (PickRule({current, desire}, [](std::int32_t n) { return Engine::PresentationRandom::Range(0, n); }) ==
                1)
            {
                current = desire;
                m_helpfulThing = strategy.get();
            }
        }
        EngineLib::ModelContext* context = modelContext.Get();
        for (const std::shared_ptr<IHelpfulThing>& strategy : strategies)
        {
            // Found again through the local list, whose shared pointer keeps the strategy alive
            // while it prepares.
            if (strategy.get() == m_helpfulThing && context != nullptr)
            {
                co_await strategy->PrepareHelpful(*context);
                break;
            }
        }
    }
    catch (...)
    {
        // A run that outlives its advisor fails as the client stops under it (its systems go first); nobody is
        // left to tell.
        if (alive.expired())
        {
            co_return;
        }
        throw;
    }
}

void QuarrinHelpfulSuggestions::DoHelpfulThing()
{
    if (m_helpfulThing != nullptr)
    {
        m_helpfulThing->BeHelpfulAsync(*this);
    }
}

// Leaves m_helpfulThing alone, so DoHelpfulThing still carries out the last run's pick and not the
// one displayed here. GetDesire is not asked first, so a strategy may have nothing remembered to
// show.
void QuarrinHelpfulSuggestions::ForceCycle()
{
    EngineLib::ModelContext* context = modelContext.Get();
    if (m_helpfulThings.empty() || context == nullptr)
    {
        return;
    }
    if (m_currentIndex >= m_helpfulThings.size())
    {
        m_currentIndex = 0;
    }
    IHelpfulThing& strategy = *m_helpfulThings[m_currentIndex++];
    Core::Task<> prepared = strategy.PrepareHelpful(*context);
    // The type name is taken now because the strategy may be gone when the task ends; the callback
    // uses neither it nor the component.
    prepared.OnEnded(
        [prepared, name = Core::ShortTypeName(typeid(strategy))]
        {
            if (!prepared.IsFaulted())
            {
                return;
            }
            std::string reason = "unknown error";
            try
            {
                std::rethrow_exception(prepared.Exception());
            }
            catch (const std::exception& error)
            {
                reason = error.what();
            }
            catch (...)
            {
            }
            Core::Debug::LogError("Helpful thing [" + name +
                                  "] could not prepare, had an error - this can be expected, it isn't meant "
                                  "to be forced, debug purposes only\n" +
                                  reason);
        });
}

} // namespace Scripts
