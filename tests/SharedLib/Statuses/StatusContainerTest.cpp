/*
 * Drives StatusContainer through whole status lifetimes: applying under stack limits, reacting to
 * named events, running rules and being removed. A test builds definitions in memory, hands them
 * to a StatusWorld that supplies the systems, then compares the StatusPtr handles it gets back,
 * where an equal pointer means a refresh and a different one a new entry. Rules lead back into the
 * test through world.actions.scripts, keyed by the rule's function name, so a script has to be
 * registered before its rule runs. Handles are kept past removal so that the deleted flag and the
 * released context can still be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Statuses/StatusContainer.h"
#include "SharedLib/Statuses/StatusWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/StackDefinition.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;
using Testing::MemoryGameData;
using Testing::StatusWorld;

std::shared_ptr<Data::StatusDefinition> Status(std::string name)
{
    return MemoryGameData::Named<Data::StatusDefinition>(std::move(name));
}

// A limit left empty is not counted at all, which lets a test exercise the source limit or the
// global limit alone.
std::shared_ptr<Data::StackDefinition> Stack(std::optional<std::int32_t> sourceLimit,
                                             std::optional<std::int32_t> globalLimit, std::string limitAction)
{
    auto stack = MemoryGameData::Named<Data::StackDefinition>("Stack");
    stack->category = RecordText("Bleed");
    stack->sourceLimit = sourceLimit;
    stack->globalLimit = globalLimit;
    stack->limitAction = RecordText(std::move(limitAction));
    return stack;
}

// Adds `definition` with `origin` as the context's "Origin" (none when null) and "Value" = value.
StatusPtr AddFrom(StatusContainer& statuses, StatusWorld& world, const Data::StatusDefinition& definition,
                  const std::shared_ptr<Core::Object>& origin, double value = 0.0)
{
    ContextContainer context;
    // A null origin leaves the key out altogether instead of storing a null reference under it.
    if (origin != nullptr)
    {
        context.Set(Keys::Origin, Value(origin));
    }
    context.Set(Keys::Value, value);
    return statuses.AddStatus(definition, context, world.Systems());
}

// Needs two definitions because the limits count differently: a source limit counts the entries of
// the applying origin, a global limit counts them whoever applied them.
TEST(StatusContainerTest, StackLimitsRefreshTheStatusTheyPickAndAddOtherwise)
{
    auto perSource = Status("PerSource");
    perSource->stackData = Stack(1, std::nullopt, "AddDuration");
    perSource->removeEvent = RecordText("EndTurn");
    // The duration counts occurrences of removeEvent. EndTurn is not raised in this test, so a
    // change can come only from a refresh.
    perSource->duration = 2;
    auto global = Status("Global");
    global->stackData = Stack(std::nullopt, 3, "None");
    StatusWorld world({perSource, global});
    const auto first = std::make_shared<Core::Object>();
    const auto second = std::make_shared<Core::Object>();

    StatusContainer statuses;
    const StatusPtr mine = AddFrom(statuses, world, *perSource, first);
    // Kept by the test, unlike the context inside AddFrom, so that the OriginStatus the refresh
    // writes into it can be read back.
    ContextContainer again;
    again.Set(Keys::Origin, Value(first));
    EXPECT_EQ(statuses.AddStatus(*perSource, again, world.Systems()), mine) << "same origin refreshes";
    // AddDuration adds the definition's 2 to the 2 still running.
    EXPECT_EQ(mine->duration, 4);
    EXPECT_EQ(again.GetValueAs<StatusInstance>(Keys::OriginStatus), mine);
    const StatusPtr theirs = AddFrom(statuses, world, *perSource, second);
    EXPECT_NE(theirs, mine) << "another origin adds";
    EXPECT_EQ(statuses.AllStatuses().size(), 2u);

    StatusContainer crowd;
    std::vector<StatusPtr> added;
    for (int i = 0; i < 3; ++i)
    {
        // Each entry gets an origin of its own, so a count per origin would stay at 1 and could
        // not cause the refresh below.
        added.push_back(AddFrom(crowd, world, *global, std::make_shared<Core::Object>()));
    }
    // Walking from the newest, added[2] counts 1, added[1] counts 2 and added[0] counts 3, which
    // equals the limit and picks added[0].
    EXPECT_EQ(AddFrom(crowd, world, *global, std::make_shared<Core::Object>()), added[0])
        << "the fourth refreshes the third-newest, whoever its origin";
    EXPECT_EQ(crowd.AllStatuses().size(), 3u);
    // Two live entries remain, so the count ends at 2 without meeting 3. The next application
    // adds, even without an origin, and the size is 3 again.
    crowd.Remove(*added[2], world.Systems());
    const StatusPtr room = AddFrom(crowd, world, *global, nullptr);
    EXPECT_NE(room, added[0]) << "a removed entry frees its place";
    EXPECT_EQ(crowd.AllStatuses().size(), 3u);
    statuses.Clear();
    crowd.Clear();
}

// Applies one definition four times per case. The first three must add; the fourth adds or
// refreshes, and comparing its pointer with the first three shows which.
TEST(StatusContainerTest, AStackLimitIsReachedOnlyByEqualCounts)
{
    // A limit counts the live statuses walked from the newest until the count equals it; a limit of 0 or below
    // is never equalled, so every application adds, and one of 3 makes the fourth refresh the third-newest.
    struct Case
    {
        const char* name;
        std::optional<std::int32_t> sourceLimit;
        std::optional<std::int32_t> globalLimit;
        std::size_t refreshedFromNewest; // 0: the fourth application adds
    };
    // In the -1 row the source limit of 5 stays out of reach with three live entries, so the
    // global limit alone decides.
    const Case cases[] = {
        {"source limit 0", 0, std::nullopt, 0}, {"global limit 0", std::nullopt, 0, 0}, {"global limit -1", 5, -1, 0},
        {"source limit 3", 3, std::nullopt, 3}, {"global limit 3", std::nullopt, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto definition = Status("Stacked");
        definition->stackData = Stack(c.sourceLimit, c.globalLimit, "None");
        StatusWorld world({definition});
        // One origin for all four applications makes the source count and the global count equal,
        // so the same expectations serve both kinds of limit.
        const auto origin = std::make_shared<Core::Object>();
        StatusContainer statuses;
        std::vector<StatusPtr> added;
        for (int i = 0; i < 3; ++i)
        {
            added.push_back(AddFrom(statuses, world, *definition, origin));
        }
        const StatusPtr fourth = AddFrom(statuses, world, *definition, origin);
        if (c.refreshedFromNewest == 0)
        {
            EXPECT_EQ(std::find(added.begin(), added.end(), fourth), added.end());
            EXPECT_EQ(statuses.AllStatuses().size(), 4u);
        }
        else
        {
            // With 3 this is added[3 - 3], the oldest of the three.
            EXPECT_EQ(fourth, added[added.size() - c.refreshedFromNewest]);
            EXPECT_EQ(statuses.AllStatuses().size(), 3u);
        }
        statuses.Clear();
    }
}

// Removal runs the Expired rules first; the status is marked deleted, loses its context and leaves
// the list only after they return. A throwing rule therefore leaves it whole, and it can be
// removed again.
TEST(StatusContainerTest, AFailingExpiredRuleLeavesTheStatusLive)
{
    auto fragile = Status("Fragile");
    fragile->ruleEvent = RecordText("Expired");
    fragile->rules.push_back(StatusWorld::Rule("Shatter"));
    StatusWorld world({fragile});
    // Both are captured by reference, so clearing fails below changes what the registered script
    // does on the second removal. The failed run is counted too.
    int runs = 0;
    bool fails = true;
    world.actions.scripts["Shatter"] = [&](const Data::RuleDefinition&, ContextContainer&)
    {
        ++runs;
        if (fails)
        {
            throw std::runtime_error("bad rule");
        }
    };
    StatusContainer statuses;
    ContextContainer context;
    const StatusPtr status = statuses.AddStatus(*fragile, context, world.Systems());

    EXPECT_THROW(statuses.Remove(*status, world.Systems()), std::runtime_error);
    EXPECT_FALSE(status->deleted);
    EXPECT_NE(status->Context(), nullptr);
    EXPECT_EQ(statuses.AllStatuses().size(), 1u) << "the removal stops where the rule failed";

    fails = false;
    statuses.Remove(*status, world.Systems());
    EXPECT_EQ(runs, 2) << "a later removal runs the rules again";
    EXPECT_TRUE(status->deleted);
    EXPECT_TRUE(statuses.AllStatuses().empty());
}

// Applies a status with value 2.0, sets its remaining duration to the case's number, then applies
// it again with value 7.0. The limit action has to combine that remainder with the definition's
// duration of 3.
TEST(StatusContainerTest, LimitActionsSetOrAddTheDurationAndMergeTheValue)
{
    struct Case
    {
        const char* action;
        std::int64_t running;
        std::int64_t expected;
        double expectedValue;
    };
    // SetDuration keeps the longer of the two: 5 against 3 stays 5, 1 against 3 becomes 3.
    // AddDuration gives 1 + 3 = 4. SetDurationAddValue takes 3 even over 5, and
    // AddDurationAddValue gives 5 + 3 = 8. The two AddValue actions sum 2.0 + 7.0 = 9.0; the
    // others keep the first value.
    const Case cases[] = {
        {"SetDuration", 5, 5, 2.0},         // never shortens
        {"SetDuration", 1, 3, 2.0},         // lengthens
        {"AddDuration", 1, 4, 2.0},         //
        {"SetDurationAddValue", 5, 3, 9.0}, // may shorten; the values add up
        {"AddDurationAddValue", 5, 8, 9.0}, //
        {"Unknown", 5, 5, 2.0},             // leaves the status alone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        auto definition = Status("Stacked");
        // A source limit of 1 with a single origin makes the second application meet the limit and
        // go through the action.
        definition->stackData = Stack(1, std::nullopt, c.action);
        definition->removeEvent = RecordText("EndTurn");
        definition->duration = 3;
        StatusWorld world({definition});
        const auto origin = std::make_shared<Core::Object>();
        StatusContainer statuses;
        const StatusPtr running = AddFrom(statuses, world, *definition, origin, 2.0);
        // Set directly, so the remaining time can differ from the definition's 3 without raising
        // events.
        running->duration = c.running;
        EXPECT_EQ(AddFrom(statuses, world, *definition, origin, 7.0), running);
        EXPECT_EQ(running->duration, c.expected);
        EXPECT_EQ(running->Context()->GetValueAs<double>(Keys::Value), c.expectedValue);
        statuses.Clear();
    }
}

TEST(StatusContainerTest, AnEventStepsCooldownsThenRunsRulesThenExpiresThenRemovesAtOnce)
{
    auto burn = Status("Burn");
    // Rule and removal share EndTurn and the duration is 1, so a single event must do both.
    // Expiring first would lose the run.
    burn->ruleEvent = RecordText("EndTurn");
    burn->removeEvent = RecordText("EndTurn");
    burn->duration = 1;
    burn->rules.push_back(StatusWorld::Rule("Record"));
    auto charge = Status("Charge");
    charge->ruleEvent = RecordText("OnTurn");
    charge->cooldownEvent = RecordText("OnTurn");
    charge->cooldown = 2;
    charge->rules.push_back(StatusWorld::Rule("Record"));
    auto shield = Status("Shield");
    shield->instantRemoveEvents.push_back("CombatEnd");
    StatusWorld world({burn, charge, shield});
    std::vector<std::string> ran;
    world.actions.scripts["Record"] = [&](const Data::RuleDefinition&, ContextContainer& context)
    {
        // The container puts the running status under OriginStatus, which is how one script shared
        // by two definitions can tell which of them it runs for.
        const auto status = context.GetValueAs<StatusInstance>(Keys::OriginStatus);
        ASSERT_NE(status, nullptr);
        EXPECT_FALSE(status->deleted);
        ran.push_back(status->DefinitionName());
    };

    StatusContainer statuses;
    ContextContainer event;
    const StatusPtr burning = statuses.AddStatus(*burn, event, world.Systems());
    statuses.Event("EndTurn", event, world.Systems());
    EXPECT_EQ(ran, std::vector<std::string>{"Burn"}) << "the rules run before the status expires";
    EXPECT_TRUE(burning->deleted);
    // The handle keeps the instance alive, but its context is released on removal, so code holding
    // an old StatusPtr has to expect null here.
    EXPECT_EQ(burning->Context(), nullptr);

    ran.clear();
    const StatusPtr charging = statuses.AddStatus(*charge, event, world.Systems());
    std::vector<std::int64_t> cooldowns;
    for (int turn = 0; turn < 3; ++turn)
    {
        statuses.Event("OnTurn", event, world.Systems());
        cooldowns.push_back(charging->cooldown);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"Charge", "Charge"})) << "first and third turn";
    // Turn one runs the rule and starts the cooldown at 2; turn two steps it to 1 and skips the
    // rule; turn three steps it to 0 first, so the rule runs and the cooldown is 2 again.
    EXPECT_EQ(cooldowns, (std::vector<std::int64_t>{2, 1, 2}));

    const StatusPtr shielded = statuses.AddStatus(*shield, event, world.Systems());
    // Shield has no duration set; naming the event in instantRemoveEvents is enough to end it.
    // Charge does not name CombatEnd and stays.
    statuses.Event("CombatEnd", event, world.Systems());
    EXPECT_TRUE(shielded->deleted);
    EXPECT_EQ(statuses.AllStatuses(), std::vector<StatusPtr>{charging});
    statuses.Clear();
}

TEST(StatusContainerTest, TagsListNewestFirstAndRemovingByTagTakesAtLeastOne)
{
    auto poison = Status("Poison");
    poison->tags.push_back("Poison");
    StatusWorld world({poison});
    StatusContainer statuses;
    ContextContainer context;
    std::vector<StatusPtr> added;
    for (int i = 0; i < 3; ++i)
    {
        // Poison has no stack data, so each application makes an entry of its own.
        added.push_back(statuses.AddStatus(*poison, context, world.Systems()));
    }
    EXPECT_EQ(statuses.GetFromTag("Poison"), (std::vector<StatusPtr>{added[2], added[1], added[0]}));
    EXPECT_TRUE(statuses.GetFromTag("Other").empty());

    // The newest goes first, so added[2] is removed and added[1] stays.
    EXPECT_TRUE(statuses.RemoveFromTag("Poison", 0, world.Systems())) << "a count of 0 removes one";
    EXPECT_TRUE(added[2]->deleted);
    EXPECT_FALSE(added[1]->deleted);
    EXPECT_FALSE(statuses.RemoveFromTag("Other", 1, world.Systems()));
    // Asking for 5 with two left removes both and still returns true: the result tells whether
    // something was removed, not whether the count was met.
    EXPECT_TRUE(statuses.RemoveFromTag("Poison", 5, world.Systems()));
    EXPECT_TRUE(statuses.AllStatuses().empty());
    EXPECT_FALSE(statuses.RemoveFromTag("Poison", 1, world.Systems())) << "nothing live is left";
}

// Contrasts two rule events: Expired runs however the status is removed, NaturalExpiry only when
// its duration runs out.
TEST(StatusContainerTest, ExpiredRulesRunOnEveryRemovalAndMayRemoveTheirOwnStatus)
{
    auto fragile = Status("Fragile");
    fragile->tags.push_back("Fragile");
    fragile->ruleEvent = RecordText("Expired");
    fragile->rules.push_back(StatusWorld::Rule("RemoveSelf"));
    auto fading = Status("Fading");
    fading->ruleEvent = RecordText("NaturalExpiry");
    fading->removeEvent = RecordText("EndTurn");
    fading->duration = 2;
    fading->rules.push_back(StatusWorld::Rule("Faded"));
    StatusWorld world({fragile, fading});
    StatusContainer statuses;
    int expired = 0;
    world.actions.scripts["RemoveSelf"] = [&](const Data::RuleDefinition&, ContextContainer& context)
    {
        ++expired;
        // Removes the status from inside its own removal. The nested call must not run the Expired
        // rules again, or the script would recurse without end; the count of 1 below shows that it
        // does not.
        statuses.Remove(*context.GetValueAs<StatusInstance>(Keys::OriginStatus), world.Systems());
    };
    int faded = 0;
    world.actions.scripts["Faded"] = [&](const Data::RuleDefinition&, ContextContainer& context)
    {
        ++faded;
        EXPECT_FALSE(context.Contains(Keys::OriginStatus)) << "runs in the event's own context";
    };

    ContextContainer context;
    const StatusPtr brittle = statuses.AddStatus(*fragile, context, world.Systems());
    EXPECT_TRUE(statuses.RemoveFromTag("Fragile", 1, world.Systems()));
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(brittle->deleted);

    statuses.AddStatus(*fading, context, world.Systems());
    // Takes the duration from 2 to 1, so nothing expires yet. The next EndTurn brings it to 0 and
    // runs the rule.
    statuses.Event("EndTurn", context, world.Systems());
    EXPECT_EQ(faded, 0);
    statuses.Event("EndTurn", context, world.Systems());
    EXPECT_EQ(faded, 1);
    EXPECT_TRUE(statuses.AllStatuses().empty());

    statuses.AddStatus(*fading, context, world.Systems());
    statuses.AddStatus(*fragile, context, world.Systems());
    // Fading still has its full duration of 2, so its NaturalExpiry rule stays silent, while
    // Fragile's Expired rule runs a second time.
    statuses.RemoveAll(world.Systems());
    EXPECT_EQ(faded, 1) << "only running out is a natural expiry";
    EXPECT_EQ(expired, 2);
    EXPECT_TRUE(statuses.AllStatuses().empty());
}

TEST(StatusContainerTest, AStatusDoesNotRunAgainInsideTheEventsItsRulesRaise)
{
    auto echo = Status("Echo");
    echo->ruleEvent = RecordText("Hit");
    echo->rules.push_back(StatusWorld::Rule("HitAgain"));
    StatusWorld world({echo});
    StatusContainer statuses;
    int runs = 0;
    world.actions.scripts["HitAgain"] = [&](const Data::RuleDefinition&, ContextContainer& context)
    {
        ++runs;
        // The child context ties the nested Hit to the rule already running. If Echo answered it
        // again, the script would call itself until the stack ran out.
        ContextHandle derived = context.CreateChild();
        statuses.Event("Hit", *derived, world.Systems());
    };
    ContextContainer context;
    statuses.AddStatus(*echo, context, world.Systems());
    statuses.Event("Hit", context, world.Systems());
    EXPECT_EQ(runs, 1);
    ContextContainer fresh;
    statuses.Event("Hit", fresh, world.Systems());
    EXPECT_EQ(runs, 2) << "a fresh context starts a fresh history";
    statuses.Clear();
}

// Calm is the older entry and Angry the newer, and both listen to Tick. Angry's rule runs first
// and throws, so neither Calm's rule nor its instant removal on the same event takes place.
TEST(StatusContainerTest, AFailingRuleEndsTheEventThere)
{
    auto calm = Status("Calm");
    calm->ruleEvent = RecordText("Tick");
    calm->rules.push_back(StatusWorld::Rule("Count"));
    calm->instantRemoveEvents.push_back("Tick");
    auto angry = Status("Angry");
    angry->ruleEvent = RecordText("Tick");
    angry->rules.push_back(StatusWorld::Rule("Fail"));
    StatusWorld world({calm, angry});
    int counted = 0;
    world.actions.scripts["Count"] = [&](const Data::RuleDefinition&, ContextContainer&) { ++counted; };
    world.actions.scripts["Fail"] = [](const Data::RuleDefinition&, ContextContainer&)
    { throw std::runtime_error("bad rule"); };
    StatusContainer statuses;
    ContextContainer context;
    const StatusPtr older = statuses.AddStatus(*calm, context, world.Systems());
    statuses.AddStatus(*angry, context, world.Systems());
    EXPECT_THROW(statuses.Event("Tick", context, world.Systems()), std::runtime_error);
    EXPECT_EQ(counted, 0) << "the newest runs first and its failure stops the older";
    EXPECT_FALSE(older->deleted) << "the instant step was not reached";
    statuses.Clear();
}

// A status is offered when its definition has an active ability and its cooldown is not running.
// Plain has no ability and stays out of the list.
TEST(StatusContainerTest, AbilitiesAreOfferedOffCooldownUntilRemoved)
{
    auto strike = Status("Strike");
    strike->activeAbility = std::make_shared<Data::AbilityDefinition>();
    strike->cooldown = 2;
    auto plain = Status("Plain");
    StatusWorld world({strike, plain});
    StatusContainer statuses;
    ContextContainer context;
    const StatusPtr ability = statuses.AddStatus(*strike, context, world.Systems());
    statuses.AddStatus(*plain, context, world.Systems());
    EXPECT_EQ(statuses.GetAvailableAbilities(nullptr, nullptr), std::vector<StatusPtr>{ability});
    // Starts the definition's cooldown of 2, which hides the ability although its status stays in
    // place until ResetAbilityInstances ends the cooldown.
    ability->Use();
    EXPECT_TRUE(statuses.GetAvailableAbilities(nullptr, nullptr).empty());
    statuses.ResetAbilityInstances();
    EXPECT_EQ(statuses.GetAvailableAbilities(nullptr, nullptr).size(), 1u);
    statuses.Remove(*ability, world.Systems());
    // Removal empties the ability list at once, before ClearDeletedStatuses is called.
    EXPECT_TRUE(statuses.Abilities().empty());
    statuses.ClearDeletedStatuses();
    statuses.Clear();
}

} // namespace
} // namespace Core
