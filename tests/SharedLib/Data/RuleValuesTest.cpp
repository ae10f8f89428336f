/*
 * Checks how RuleValues computes a rule's value, rolls criticals and fills a context from a rule.
 * Fighter supplies the stats and FixedRoll the roll, so results follow from numbers set in the
 * test. Both reach RuleValues through the context under keys from Consts, and the critical flag,
 * source and origin are read back from a context as well.
 */
#include <gtest/gtest.h>

#include <map>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Data/RuleValues.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{

class Fighter : public Core::Object, public Core::IStatSource
{
public:
    explicit Fighter(std::map<std::string, std::int64_t, std::less<>> fighterStats) : stats(std::move(fighterStats)) {}

    bool HasStat(std::string_view statName) const override { return stats.find(statName) != stats.end(); }
    std::int64_t GetStat(std::string_view statName) const override
    {
        // A missing stat reads as 0, so HasStat is needed to tell an absent stat from a zero one.
        const auto found = stats.find(statName);
        return found != stats.end() ? found->second : 0;
    }

    // The transparent std::less<> lets find take a string_view without building a std::string
    // first.
    std::map<std::string, std::int64_t, std::less<>> stats;
};

// A generator whose integer draws are fixed, counting them.
class FixedRoll : public Core::CoreRandom
{
public:
    explicit FixedRoll(std::int32_t fixedRoll) : CoreRandom(1), roll(fixedRoll) {}

    std::int32_t roll;
    int draws = 0;

protected:
    // Ignores the range, so a test may fix any number; the seed given to the base has no influence
    // on it.
    std::int32_t RangeInt(std::int32_t, std::int32_t, std::string_view) override
    {
        ++draws;
        return roll;
    }
};

std::shared_ptr<RuleDefinition> CriticalRule()
{
    auto critical = std::make_shared<CriticalDefinition>();
    critical->chanceStat = "Crit";
    critical->bonusStat = "CritBonus";
    critical->bonusType = "Percent";
    auto rule = std::make_shared<RuleDefinition>();
    rule->value = 40.0;
    rule->valueScaleKey = "Power";
    rule->critical = critical;
    return rule;
}

TEST(RuleValuesTest, CriticalRollIsDrawnOnceAndMarksTheContext)
{
    // The chance is 25 and the comparison includes it: a roll of 25 is critical, 26 is not. With a
    // bonus of 50 percent, a critical turns 40 into 40 × 1.5 = 60.
    const struct
    {
        std::int32_t roll;
        double expected;
        bool critical;
    } CASES[] = {{25, 60.0, true}, {26, 40.0, false}, {0, 60.0, true}};
    const auto rule = CriticalRule();
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.roll);
        Core::ContextContainer context;
        // A braced list cannot be forwarded through make_shared, so a temporary Fighter is built
        // from it and handed on.
        context.Set(Consts::Origin,
                    std::make_shared<Fighter>(Fighter({{"Crit", 25}, {"CritBonus", 50}, {"Power", 3}})));
        const auto random = std::make_shared<FixedRoll>(testCase.roll);
        context.Set(Consts::Random, random);

        // Power is 3 here, yet 40 and 60 are expected, so GetValue leaves the rule's scale key out
        // of its result.
        EXPECT_DOUBLE_EQ(RuleValues::GetValue(*rule, context), testCase.expected);
        EXPECT_EQ(context.GetValueAs<bool>(Consts::Critical), testCase.critical);
        EXPECT_EQ(random->draws, 1);
    }
}

TEST(RuleValuesTest, NoDrawWithoutEverythingACriticalNeeds)
{
    const auto rule = CriticalRule();
    Core::ContextContainer context;
    context.Set(Consts::Source, std::make_shared<Fighter>(Fighter({{"Power", 3}})));
    const auto random = std::make_shared<FixedRoll>(0);
    context.Set(Consts::Random, random);

    EXPECT_DOUBLE_EQ(RuleValues::GetValue(*rule, context), 40.0) << "no chance stat on the source";
    EXPECT_EQ(random->draws, 0);
    // Without a roll the key is absent altogether, not set to false.
    EXPECT_FALSE(context.Contains(Consts::Critical));

    RuleDefinition plain;
    plain.value = 10.0;
    EXPECT_DOUBLE_EQ(RuleValues::GetValue(plain, context), 10.0);
    // A rule without a value counts as 1 here, although PopulateContext enters no Value for such a
    // rule.
    EXPECT_DOUBLE_EQ(RuleValues::GetValue(RuleDefinition(), context), 1.0);
    EXPECT_EQ(random->draws, 0);
}

// A rule's source and target are context keys: Caster and Victim are set only on the parent, and
// the child finds them there.
TEST(RuleValuesTest, PopulateTakesSourceTargetTagsAndValueFromTheParent)
{
    Core::ContextContainer parent;
    const auto caster = std::make_shared<Fighter>(Fighter({}));
    const auto victim = std::make_shared<Fighter>(Fighter({}));
    parent.Set("Caster", caster);
    parent.Set("Victim", victim);
    RuleDefinition rule;
    rule.source = "Caster";
    rule.target = "Victim";
    rule.tags = {"Fire"};
    rule.value = 2.0;

    auto child = parent.CreateChild();
    RuleValues::PopulateContext(rule, *child);

    EXPECT_EQ(child->GetValueAs<Core::Object>(Consts::Source), caster);
    EXPECT_EQ(child->GetValueAs<Core::Object>(Consts::Origin), caster);
    EXPECT_EQ(child->GetValueAs<Core::Object>(Consts::Target), victim);
    EXPECT_TRUE(child->GetValueAs<bool>("Fire"));
    EXPECT_DOUBLE_EQ(child->GetValueAs<double>(Consts::Value), 2.0);

    RuleDefinition missing;
    missing.source = "Nobody";
    // A fresh child, since the first one already holds Source, Origin and Value and would hide
    // that nothing was set.
    auto other = parent.CreateChild();
    RuleValues::PopulateContext(missing, *other);
    EXPECT_FALSE(other->Contains(Consts::Source));
    EXPECT_FALSE(other->Contains(Consts::Origin));
    EXPECT_FALSE(other->Contains(Consts::Value)) << "a rule without a value sets none";
}

TEST(RuleValuesTest, DefaultSourceBecomesTheOrigin)
{
    Core::ContextContainer context;
    const auto self = std::make_shared<Fighter>(Fighter({}));
    context.Set(Consts::Source, self);

    // A rule that names no source uses the context's own Source, which is then entered as the
    // origin.
    RuleValues::PopulateContext(RuleDefinition(), context);

    EXPECT_EQ(RuleValues::GetOrigin(context), self);
    const Testing::ExpectLog expected("source key: [Ally]");
    RuleDefinition rule;
    rule.source = "Ally";
    // A named source that is absent gives null and a log message; it does not fall back to the
    // Source that is present.
    EXPECT_EQ(RuleValues::GetSource(rule, context), nullptr);
}

} // namespace
} // namespace Core::Data
