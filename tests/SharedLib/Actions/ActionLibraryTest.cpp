/*
 * Checks the table that maps action names to handlers: adding, replacing, running and copying
 * entries, and the fixed set it starts with. Tests register handlers through ExtendedLibrary and
 * use a Recorder to see which arguments arrive. Order matters throughout, so entries are looked up
 * by position as well as by name.
 */
#include <gtest/gtest.h>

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
        // Keeps just the type name, which is enough to tell a plain value from a rule definition.
        seen.push_back(action.TypeName());
    }

    std::vector<std::string> seen;
};

// The using-declarations make the two registering calls public, so a test can call them from
// outside the class.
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

    // Names are matched by exact case, so "record" is unknown although "Record" exists.
    EXPECT_THROW(library.RunAction("record", ActionArgument(), context), UnknownActionError);
    // A taken name is refused even for the handler it already has; changing an entry goes through
    // ReplaceAction.
    EXPECT_THROW(library.AddAction("Record", recorder), DuplicateActionError);
}

TEST(ActionLibraryTest, AReplacedHandlerKeepsItsPlaceAndGetActionsIsACopy)
{
    Systems::GameSystems systems;
    ExtendedLibrary library(&systems);
    // A new library already holds the base actions, so the added entries are counted from this
    // offset: "First" at base, "Second" at base + 1.
    const std::size_t base = library.GetActions().size();
    library.AddAction("First", std::make_shared<Recorder>());
    library.AddAction("Second", std::make_shared<Recorder>());
    auto replacement = std::make_shared<Recorder>();
    library.ReplaceAction("First", replacement);

    ActionMap actions = library.GetActions();
    ASSERT_EQ(actions.size(), base + 2);
    EXPECT_EQ(actions.nth(base)->first, "First");
    EXPECT_EQ(actions.nth(base)->second, replacement);
    // Erasing from the returned map must leave the library's own count at base + 2.
    actions.erase("Second");
    EXPECT_EQ(library.GetActions().size(), base + 2);
}

TEST(ActionLibraryTest, TheBaseTableHoldsEveryNameInTheFixedOrder)
{
    const ActionLibrary library;
    const ActionMap actions = library.GetActions();
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(actions.size(), BASE_ACTION_NAMES.size());
    for (std::size_t i = 0; i < BASE_ACTION_NAMES.size(); ++i)
    {
        const auto entry = actions.nth(i);
        EXPECT_EQ(entry->first, BASE_ACTION_NAMES[i]) << "at " << i;
        EXPECT_NE(entry->second, nullptr) << entry->first;
    }
    EXPECT_TRUE(actions.contains("Conditional"));
    EXPECT_FALSE(actions.contains("conditional"));
}

TEST(ActionLibraryTest, LogErrorNamesTheArgumentType)
{
    // Declared before the call so that it is in place when the line is logged; an int32 value
    // appears as "Int32".
    const Testing::ExpectLog expected("Tried to run DebugLog with a bad action, please investigate, type: [Int32]");
    ActionLibrary::LogError(ActionArgument(Core::Value(std::int32_t{4})));
}

} // namespace
} // namespace Core::Actions
