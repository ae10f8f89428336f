/*
 * Pins the arithmetic, bookkeeping, text and encoded form of a map that sums boosts by id. Boosts
 * are added or removed as sets of optional parts, and a value is then worked out for a list of ids
 * across the map and its chain of parents: flat part first, then percent, then reduction. Many
 * results are compared exactly, because the order of the floating point steps is part of what is
 * checked. Scaled boosts take their factor from a stat at the moment of the call, so adding and
 * removing at different levels do not cancel out.
 */
#include "CoreLib/Boosts/BoostMap.h"

#include <gtest/gtest.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Text/StringId.h"

namespace
{
using Core::BoostMap;
using Core::BoostParts;

// Worked out at compile time from the name, so using these ids runs no code that could record the
// names.
constexpr std::int32_t POWER = Core::GetID("PowerBoost");
constexpr std::int32_t ARMOR = Core::GetID("ArmorBoost");

// A part left out stays without a value, which is not the same as a part of zero.
BoostParts Boost(std::int32_t id, std::optional<std::int64_t> additive, std::optional<float> percent = {},
                 std::optional<float> reduction = {})
{
    BoostParts boost;
    boost.boostId = id;
    boost.additive = additive;
    boost.percent = percent;
    boost.reduction = reduction;
    return boost;
}

/// Shaped like the boostable number records of the game data.
struct Boostable
{
    double value = 0.0;
    std::vector<std::int32_t> ids;
    const std::vector<std::int32_t>& GetBoostIds() const { return ids; }
};

// Has the one stat the scaled boosts ask for; tests change the level between calls to see when it
// is read.
struct Stats : Core::IStatSource
{
    bool HasStat(std::string_view name) const override { return name == "Level"; }
    std::int64_t GetStat(std::string_view) const override { return level; }
    std::int64_t level = 1;
};

TEST(BoostMapTest, BoostedValuesFollowTheServersFormula)
{
    struct Case
    {
        const char* name;
        BoostParts boost;
        double expected;
        double percentOnly;
    };
    // The base is 100. With flat 20, percent 50 and reduction 25 the steps are (100 + 20) * 1.5 =
    // 180, then 180 * 1 / (25 * 0.01 + 1) = 144. The percent-only value leaves out the flat part
    // and the reduction, so it is 150.
    const Case CASES[] = {
        {"percent applies after the flat part", Boost(POWER, 20, 50.0f), 180, 150},
        {"reduction of 100 halves", Boost(POWER, {}, {}, 100.0f), 50, 100},
        {"negative reduction is ignored", Boost(POWER, {}, {}, -50.0f), 100, 100},
        {"all three parts", Boost(POWER, 20, 50.0f, 25.0f), 144, 150},
        {"a single-precision percent widens", Boost(POWER, {}, 0.1f), 100 + (static_cast<double>(0.1f) * 100) * 0.01,
         100 + (100 * static_cast<double>(0.1f)) * 0.01},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // A new map for each case, since boosts of the same id would add up from one case to the
        // next.
        BoostMap map;
        map.Add(c.boost);
        const Boostable number{100, {POWER}};
        // Exact equality on doubles: even a change in the order of the multiplications could fail
        // here.
        EXPECT_EQ(map.GetValue(number), c.expected);
        EXPECT_EQ(map.GetValuePercentOnly(number), c.percentOnly);
    }
}

TEST(BoostMapTest, ReductionMultipliesByTheReciprocal)
{
    BoostMap map;
    map.Add(Boost(ARMOR, {}, {}, 3.0f));
    // 3 * 0.01 + 1 is about 1.03. The value is multiplied by the rounded 1 / 1.03, so it is
    // rounded twice.
    const double divisor = static_cast<double>(3.0f) * 0.01 + 1.0;
    const double boosted = map.GetValue(7.0, std::vector<std::int32_t>{ARMOR});
    EXPECT_EQ(boosted, 7.0 * (1.0 / divisor));
    // Confirms that 7 and 1.03 are a pair for which the two ways differ; without it the check
    // above might pass for either.
    EXPECT_NE(boosted, 7.0 / divisor) << "a division rounds differently from the server";
}

TEST(BoostMapTest, ChainsAndRepeatedIdsAddUp)
{
    auto root = std::make_shared<BoostMap>();
    root->Add(Boost(POWER, 5, 10.0f));
    // The middle map stays empty, so the top one has to look past its direct parent to reach the
    // root.
    auto middle = std::make_shared<BoostMap>(root);
    auto top = std::make_shared<BoostMap>(middle);
    top->Add(Boost(POWER, 15));
    // Far larger than the other parts, so it would stand out if a boost that is not listed were
    // counted.
    top->Add(Boost(ARMOR, 1000));

    struct Case
    {
        const char* name;
        std::vector<std::int32_t> ids;
        double expected;
    };
    // POWER sums to flat 15 + 5 = 20 and percent 10 over the chain, which gives 120 * 1.1 = 132.
    // Listed twice, both sums double: 100 + 40 = 140, plus 20 percent of it, makes 168.
    const Case CASES[] = {
        {"both levels", {POWER}, (100 + 20) * 1.1},
        {"listed twice counts twice", {POWER, POWER}, (100 + 40) + (20.0 * 140) * 0.01},
        {"unlisted boosts do nothing", {}, 100},
        {"unknown id does nothing", {Core::GetID("Nothing")}, 100},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(top->GetValue(100, c.ids), c.expected);
    }

    // The totals start above zero to show that modifiers are added to what the caller passes in,
    // not written over it.
    std::int64_t add = 1;
    double percent = 0.5;
    double reduction = 0.0;
    top->ApplyModifiers(std::vector<std::int32_t>{POWER, ARMOR}, add, percent, reduction);
    EXPECT_EQ(add, 1 + 15 + 1000 + 5);
    EXPECT_EQ(percent, 10.5);
}

TEST(BoostMapTest, RemovingLeavesAZeroInstanceThatTheTextOmits)
{
    BoostMap empty;
    EXPECT_EQ(empty.ToString(), "Core.BoostMap");

    // The text shows the boost by name, so the name goes through this run-time call first; the
    // constant POWER alone does not do that.
    Core::StringExtensions::GetID("PowerBoost");
    BoostMap map;
    map.Add(Boost(POWER, 20, 50.0f));
    map.Add(Boost(ARMOR, 3));
    map.Remove(Boost(ARMOR, 3));
    // Removing subtracts the parts but keeps the key, so the size is still two.
    ASSERT_EQ(map.map.size(), 2u);
    EXPECT_TRUE(map.map.at(ARMOR)->IsZero());

    const std::string text = map.ToString();
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // beginning of the text.
    EXPECT_EQ(text.rfind("Boostmap\nPowerBoost(", 0), 0u) << text;
    EXPECT_NE(text.find("\"additive\":20"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(ARMOR)), std::string::npos) << text;

    map.parent = std::make_shared<BoostMap>();
    // The parent's text comes last, and an empty map prints its type name, so the last line is
    // that name.
    EXPECT_EQ(map.ToString().substr(map.ToString().rfind('\n') + 1), "Core.BoostMap");

    // An id that was not added is an error, unlike one whose parts have gone back to zero.
    EXPECT_THROW(map.Remove(Boost(Core::GetID("Never"), 1)), Core::BoostKeyError);
}

TEST(BoostMapTest, ScaledBoostsFollowTheLevelAtEachChange)
{
    Core::ContextContainer context;
    Stats stats;
    // At level 3 the flat part is 10 * 2 * 2 + 10 = 50 and the percent 4 * 2 * 2 + 4 = 20.
    stats.level = 3;
    BoostParts boost = Boost(POWER, 10, 4.0f);
    boost.valueScale = 2.0;
    boost.valueScaleType = "Linear";
    boost.valueScaleKey = "Level";

    BoostMap map;
    map.Add(boost, context, &stats);
    // Linear: part * 2 * (3 - 1) + part.
    EXPECT_EQ(map.map.at(POWER)->additive, 50);
    EXPECT_EQ(map.map.at(POWER)->percent, 20.0);

    // At level 2 the same boost is worth 10 * 2 * 1 + 10 = 30 flat and 4 * 2 * 1 + 4 = 12 percent.
    // Removing it leaves 50 - 30 = 20 and 20 - 12 = 8: the map does not remember what was added,
    // so a caller who wants zero must remove at the level of the add.
    stats.level = 2;
    map.Remove(boost, context, &stats);
    EXPECT_EQ(map.map.at(POWER)->additive, 20);
    EXPECT_EQ(map.map.at(POWER)->percent, 8.0);

    // A fractional scaled flat part is truncated toward zero.
    BoostParts fractional = Boost(ARMOR, -3);
    fractional.valueScale = 0.5;
    fractional.valueScaleType = "Compound";
    fractional.valueScaleKey = "Level";
    map.Add(fractional, context, &stats);
    // Rounding down would give -2 here.
    EXPECT_EQ(map.map.at(ARMOR)->additive, -1);

    // A boost with a part and no scale is refused, but only once its instance is in the map.
    BoostParts unscaled = Boost(Core::GetID("Unscaled"), 1);
    EXPECT_THROW(map.Add(unscaled, context, &stats), Core::BoostDataError);
    // The failed add still leaves its key behind, with a flat part of 0.
    ASSERT_EQ(map.map.size(), 3u);
    EXPECT_EQ(map.map.at(Core::GetID("Unscaled"))->additive, 0);
    EXPECT_THROW(map.Remove(unscaled, context, &stats), Core::BoostDataError);
}

TEST(BoostMapTest, AnInstanceReadWithoutItsValueCountsAsZero)
{
    BoostMap map;
    // A key with a null instance is a state the map must cope with: reading counts it as zero, and
    // adding puts a real instance in its place.
    map.map[POWER] = nullptr;
    EXPECT_EQ(map.GetValue(100, std::vector<std::int32_t>{POWER}), 100);
    map.Add(Boost(POWER, 1));
    EXPECT_EQ(map.GetValue(100, std::vector<std::int32_t>{POWER}), 101);
    map.map[ARMOR] = nullptr;
    map.Remove(Boost(ARMOR, 2));
    // The key was present, so removing does not throw; it starts from zero and goes to -2.
    EXPECT_EQ(map.map.at(ARMOR)->additive, -2);
}

TEST(BoostMapTest, RecordCarriesTheMapAndItsParent)
{
    const auto& type = BoostMap::StaticType();
    EXPECT_EQ(type.name, "Core.BoostMap");
    const auto* entries = type.FindField(1u);
    const auto* parent = type.FindField(2u);
    ASSERT_NE(entries, nullptr);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(entries->name, "map");
    EXPECT_EQ(entries->type->kind, Core::Fields::StorageKind::Map);
    EXPECT_EQ(parent->name, "parent");
    // Compares addresses: the parent field refers back to the very type it belongs to, so the
    // record is recursive.
    EXPECT_EQ(&parent->type->record(), &type);

    const auto& instance = BoostMap::BoostInstance::StaticType();
    EXPECT_EQ(instance.name, "Core.BoostMap.BoostInstance");
    const char* names[] = {"additive", "percent", "reduction"};
    for (std::uint32_t number = 1; number <= 3; ++number)
    {
        ASSERT_NE(instance.FindField(number), nullptr);
        // Field numbers start at 1 and array positions at 0, hence the shift by one.
        EXPECT_EQ(instance.FindField(number)->name, names[number - 1]);
    }

    BoostMap map;
    map.Add(Boost(POWER, 2));
    const Core::Value snapshot = map.ToDebugObject();
    const auto& entries2 = **(**snapshot.GetMap()).at("BoostMap").GetMap();
    // The snapshot is keyed by the id in decimal and holds the map's own instance, not a copy, so
    // later changes to the map would show in it.
    EXPECT_EQ(entries2.at(std::to_string(POWER)).GetObject<BoostMap::BoostInstance>(), map.map.at(POWER));
}

TEST(BoostMapTest, TravelsInItsWorkedBytes)
{
    namespace Wire = Core::Fields::Wire;
    using Bytes = std::vector<std::uint8_t>;

    BoostMap map;
    map.Add(Boost(5, 10));
    // Pins the complete encoding of one boost that has just a flat part, so the absent parts are
    // covered too.
    EXPECT_EQ(Wire::Encode(map), (Bytes{0x0A, 0x06, 0x08, 0x05, 0x12, 0x02, 0x08, 0x0A}));

    // An entry for key 0 has no key field, one without its instance no value field; both read back.
    BoostMap odd;
    odd.map[0] = std::make_shared<BoostMap::BoostInstance>();
    odd.map[0]->reduction = 1.5;
    odd.map[7] = nullptr;
    odd.parent = std::make_shared<BoostMap>();
    odd.parent->Add(Boost(9, {}, 2.0f));
    // Decoding returns a general record pointer, and a wrong type would turn into null here.
    const auto read = std::dynamic_pointer_cast<BoostMap>(Wire::Decode(BoostMap::StaticType(), Wire::Encode(odd)));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->map.size(), 2u);
    ASSERT_NE(read->map.at(0), nullptr);
    EXPECT_EQ(read->map.at(0)->reduction, 1.5);
    EXPECT_EQ(read->map.count(7), 1u);
    // Both forms are accepted, as a null instance and a zero one count the same when a value is
    // worked out.
    EXPECT_TRUE(read->map.at(7) == nullptr || read->map.at(7)->IsZero());
    ASSERT_NE(read->parent, nullptr);
    EXPECT_EQ(read->parent->map.at(9)->percent, 2.0);
    // Key 9 sits in the parent and gives 2 percent, so 102; key 0 brings the reduction of 1.5, and
    // key 7 adds nothing.
    EXPECT_EQ(read->GetValue(100, std::vector<std::int32_t>{0, 7, 9}), 102 * (1.0 / (1.5 * 0.01 + 1.0)));

    // No bytes at all decode to an empty map without a parent, not to a null pointer.
    const auto empty = std::dynamic_pointer_cast<BoostMap>(Wire::Decode(BoostMap::StaticType(), Bytes{}));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->map.empty());
    EXPECT_EQ(empty->parent, nullptr);
}

} // namespace
