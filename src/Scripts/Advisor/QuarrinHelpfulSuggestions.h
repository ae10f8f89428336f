#pragma once
/// The helpful-suggestions advisor: keeps one suggestion ready for the player,
/// the next useful thing to do, in its model context, which a widget shows; a
/// control bound to `DoHelpfulThing` carries it out, as a rule by opening the
/// screen where the player can act on it.
///
/// A run asks each strategy in a fixed order how much it wants to be suggested
/// (its desire) and picks by a weighted rule (`PickRule`); the picked strategy
/// then writes its display values. The advisor runs again whenever the
/// player's inventory changes, once a loadout exists; a run asked for while one
/// is under way is dropped. Strategies read the loadout and the game data anew
/// at every use.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{
class ModelContext;
}

namespace Scripts
{

class QuarrinHelpfulSuggestions;

class IHelpfulThing
{
public:
    virtual ~IHelpfulThing() = default;
    /// How much the strategy wants to be suggested now; 0 or less is not at all. It may remember what it found.
    virtual Core::Task<std::int32_t> GetDesire() = 0;
    /// Writes the suggestion into the model context: cleared first, "HelpfulName" last.
    virtual Core::Task<> PrepareHelpful(EngineLib::ModelContext& modelContext) = 0;
    /// Starts carrying the suggestion out.
    virtual void BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions) = 0;
};

/// The pick of one run over the desires in list order: the first positive desire is picked, and each later one
/// that is at least 40 % of the current pick's replaces it when a draw in [0, D + d) falls below d. `draw(n)` gives
/// an integer in [0, n); it is called only when the 40 % test passes. The index picked, or -1.
int PickRule(const std::vector<std::int32_t>& desires, const std::function<std::int32_t(std::int32_t)>& draw);

class QuarrinHelpfulSuggestions final : public Engine::Component
{
    QUARRIN_COMPONENT(QuarrinHelpfulSuggestions)

public:
    /// Set on the template: where the suggestion's display values go.
    Engine::Handle<EngineLib::ModelContext> modelContext;

    /// Starts a run; nothing while one is under way or before set-up.
    void Execute();
    /// Carries the picked suggestion out; nothing before the first pick.
    void DoHelpfulThing();
    /// For a look at every strategy's suggestion: prepares the strategies one after another, whatever they want.
    void ForceCycle();

    IHelpfulThing* Picked() const { return m_helpfulThing; }
    bool Running() const { return m_preparingHelpful; }
    /// The strategies, for tests that set up their own.
    void SetStrategies(std::vector<std::unique_ptr<IHelpfulThing>> strategies);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetUp();
    Core::Task<> Run();
    Engine::Routine ExecuteWhenLoadoutExists();

    /// Shared, so that a run under way keeps its strategies alive when the advisor goes.
    std::vector<std::shared_ptr<IHelpfulThing>> m_helpfulThings;
    IHelpfulThing* m_helpfulThing = nullptr;
    bool m_preparingHelpful = false;
    bool m_setUp = false;
    std::size_t m_currentIndex = 0;
    /// Counts the strategy lists set, so that a run on an earlier list picks nothing.
    std::uint64_t m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
