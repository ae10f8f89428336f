#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Actions/RuleAction.h"
#include "Support/LogExpectations.h"

namespace Core::Actions
{
namespace
{

// Records the arguments it was run with.
class Recorder : public IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer&, Systems::IGameSystems&) override
    {
        seen.push_back(action.TypeName());
    }

    std::vector<std::string> seen;
};

class ExtendedLibrary : public ActionLibrary
{
public:
    explicit ExtendedLibrary(Systems::IGameSystems* systems) : ActionLibrary(systems) {}

    using ActionLibrary::AddAction;
    using ActionLibrary::ReplaceAction;
};

TEST(ActionLibraryTest, RunsAnAddedNameWithItsArgumentAndRefusesOthers)
{
    Systems::GameSystems systems;
    ExtendedLibrary library(&systems);
    auto recorder = std::make_shared<Recorder>();
    library.AddAction("Record", recorder);
    ContextContainer context;

    library.RunAction("Record", ActionArgument(Core::Value("text")), context);
    library.RunAction("Record", ActionArgument(Data::RuleDefinition{}), context);
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"String", "RuleDefinition"}));

    EXPECT_THROW(library.RunAction("record", ActionArgument(), context), UnknownActionError);
    EXPECT_THROW(library.AddAction("Record", recorder), DuplicateActionError);
}

TEST(ActionLibraryTest, AReplacedHandlerKeepsItsPlaceAndGetActionsIsACopy)
{
    Systems::GameSystems systems;
    ExtendedLibrary library(&systems);
    const std::size_t base = library.GetActions().size();
    library.AddAction("First", std::make_shared<Recorder>());
    library.AddAction("Second", std::make_shared<Recorder>());
    auto replacement = std::make_shared<Recorder>();
    library.ReplaceAction("First", replacement);

    ActionMap actions = library.GetActions();
    ASSERT_EQ(actions.size(), base + 2);
    EXPECT_EQ(actions.nth(base)->first, "First");
    EXPECT_EQ(actions.nth(base)->second, replacement);
    actions.erase("Second");
    EXPECT_EQ(library.GetActions().size(), base + 2);
}

TEST(ActionLibraryTest, TheBaseTableFollowsTheFixedOrder)
{
    const ActionLibrary library;
    const ActionMap actions = library.GetActions();
    std::size_t next = 0;
    for (const auto& [name, handler] : actions)
    {
        const auto* found =
            std::find(BASE_ACTION_NAMES.begin() + static_cast<std::ptrdiff_t>(next), BASE_ACTION_NAMES.end(), name);
        ASSERT_NE(found, BASE_ACTION_NAMES.end()) << name << " is out of order or not a base action";
        next = static_cast<std::size_t>(found - BASE_ACTION_NAMES.begin()) + 1;
        EXPECT_NE(handler, nullptr);
    }
    EXPECT_TRUE(actions.contains("Conditional"));
    EXPECT_FALSE(actions.contains("conditional"));
}

TEST(ActionLibraryTest, LogErrorNamesTheArgumentType)
{
    const Testing::ExpectLog expected("Tried to run DebugLog with a bad action, please investigate, type: [Int32]");
    ActionLibrary::LogError(ActionArgument(Core::Value(std::int32_t{4})));
}

} // namespace
} // namespace Core::Actions
