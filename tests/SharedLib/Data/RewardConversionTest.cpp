/*
 * Checks the conversion of boostable rewards into whole amounts, their text form, and the choice
 * of item policy and mistrust for a type and subtype. Where a test needs a registry, Loaded
 * serializes its definitions into a FixedFile and loads them through GameData. The code under test
 * therefore reads decoded copies, and changing a test's own objects after Loaded has no effect.
 */
#include <gtest/gtest.h>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Data/ItemPolicies.h"
#include "SharedLib/Data/RewardConversion.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Core::Data
{
namespace
{

// A registry filled from one in-memory file.
class FixedFile : public IFileLoader
{
public:
    // Serializes once at construction, so later loads no longer depend on the definitions passed
    // in.
    explicit FixedFile(std::vector<std::shared_ptr<Core::Record>> definitions)
        : m_bytes(*Core::ProtobufSerializer::SerializeList(definitions))
    {
    }

    // Ignores the address, so the one Loaded passes is only a label.
    std::optional<std::vector<std::shared_ptr<NamedResource>>> LoadFile(const std::string&) override
    {
        return DecodeDataFile(m_bytes);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::unique_ptr<GameData> Loaded(std::vector<std::shared_ptr<Core::Record>> definitions)
{
    // The factory holds its own copy of the list, so calling it does not depend on this function's
    // parameter still being alive.
    auto data = std::make_unique<GameData>([definitions] { return std::make_unique<FixedFile>(definitions); },
                                           std::vector<std::string>{"Data.bytes"});
    data->LoadFromAllProtoFiles().Get();
    return data;
}

BoostableObtainable Reward(std::string type, std::string subType, double amount, std::vector<std::string> boosts = {})
{
    return BoostableObtainable(std::move(type), std::move(subType), BoostableNumber::Named(amount, std::move(boosts)));
}

// Haste adds 45 percent: 2 becomes 2.9 and is cut to 2, where rounding would give 3. The unboosted
// -2.9 becomes -2, which tells truncation from rounding down to -3.
TEST(RewardConversionTest, BoostedAmountsAreTruncatedTowardZero)
{
    Core::BoostMap boosts;
    Core::BoostParts haste;
    haste.boostId = Core::GetID("Haste");
    haste.percent = 45.0f;
    boosts.Add(haste);

    const auto converted = DictionaryExtensions::Convert(
        std::vector{Reward("Resource", "Gold", 2, {"Haste"}), Reward("Resource", "Gems", -2.9)}, boosts);

    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0], Obtainable(Core::GetID("Resource"), Core::GetID("Gold"), 2));
    EXPECT_EQ(converted[1].amount, -2);
    EXPECT_TRUE(DictionaryExtensions::Convert(std::vector<BoostableObtainable>{}, boosts).empty());
}

// The policy is found by the reward's type, Resource, not by Gold. Level 2 adds one step of 0.15:
// 10 × 1.15 = 11.5, cut to 11. The boost map is empty, so the change comes from the level alone.
TEST(RewardConversionTest, RewardsAreScaledByLevelThenTruncated)
{
    auto tuning = std::make_shared<GlobalData>();
    tuning->SetName("Global");
    auto policy = std::make_shared<RewardLevelMajorPolicy>();
    policy->levelModifier = "Linear";
    policy->modifierValue = 0.15;
    tuning->rewardPolicyByMajorId[Core::GetID("Resource")] = policy;
    const auto data = Loaded({tuning});

    const auto converted =
        DictionaryExtensions::Convert(std::vector{Reward("Resource", "Gold", 10)}, Core::BoostMap(), *data, 2);

    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0].amount, 11) << "11.5 truncated";
}

// An id is turned back into a name only if a display package is loaded for it. Gold has one; 77
// has none and is printed as a number.
TEST(RewardConversionTest, TextNamesTheIdsThatDisplayPackagesKnow)
{
    auto package = std::make_shared<DisplayPackageData>();
    package->SetName("Gold");
    const auto data = Loaded({package});

    EXPECT_EQ(DictionaryExtensions::ToString(Obtainable(Core::GetID("Gold"), 77, 5), *data),
              "type[Gold] subType[77] amount[5]");
    Core::Storage::InventoryInstance row;
    row.type = Core::GetID("Gold");
    row.subType = 77;
    row.level = 3;
    row.value = 12;
    EXPECT_EQ(DictionaryExtensions::ToString(row, *data), "type[Gold] subType[77] level[3] value[12]");
}

TEST(ItemPolicyTest, FirstMatchingTableWins)
{
    const auto policy = [](double limit) { return InventoryItemPolicy(BoostableNumber(limit), BoostableNumber(1)); };
    auto tuning = std::make_shared<GlobalData>();
    tuning->SetName("Global");
    // The limits differ, 3 by tag, 4 by definition and 5 by kind, so the number returned tells
    // which table answered.
    tuning->itemPolicyByTypeThenTag[Consts::Entity]["Rare"] = policy(3);
    tuning->itemPolicyByTypeThenSubType[Consts::Entity][Core::GetID("Dragon")] = policy(4);
    tuning->itemPolicyByType[Consts::Entity] = policy(5);
    tuning->itemPolicyByType[Consts::Resource] = InventoryItemPolicy();
    tuning->mistrustByTypeThenTag[Consts::Entity]["Rare"] = 30;
    tuning->mistrustByType[Consts::Entity] = 50;
    auto goblin = std::make_shared<EntityDefinition>();
    goblin->SetName("Goblin");
    // Common has no policy, so the search has to go on to the second tag.
    goblin->tags = {"Common", "Rare"};
    auto dragon = std::make_shared<EntityDefinition>();
    dragon->SetName("Dragon");
    dragon->tags = {"Rare"};
    auto slime = std::make_shared<EntityDefinition>();
    slime->SetName("Slime");
    const auto data = Loaded({tuning, goblin, dragon, slime});
    const GlobalData& global = *data->GetGlobalTuning();
    const auto limitOf = [&](std::int32_t type, std::string_view name)
    {
        const auto& limit = GetItemPolicy(global, type, Core::GetID(name), *data).valueLimit;
        // -1 stands for a missing limit, a number that none of the tables uses.
        return limit.has_value() ? limit->value : -1.0;
    };

    // The Dragon is also tagged Rare, which alone would give 3.
    EXPECT_EQ(limitOf(Consts::Entity, "Dragon"), 4) << "the exact definition first";
    EXPECT_EQ(limitOf(Consts::Entity, "Goblin"), 3) << "then the first tag that has a policy";
    EXPECT_EQ(limitOf(Consts::Entity, "Slime"), 5) << "then the kind";
    EXPECT_EQ(limitOf(Consts::Resource, "Gold"), GlobalData::DEFAULT_VALUE_LIMIT) << "an empty entry is passed";
    EXPECT_TRUE(ItemPolicyIsStackable(global, Consts::Entity, Core::GetID("Slime"), *data));
    // Mistrust also puts tag before kind: Goblin gets 30 through Rare, Slime 50 through its kind,
    // and Resource, which has no entry, gets 0.
    EXPECT_EQ(GetMistrust(global, Consts::Entity, Core::GetID("Goblin"), *data), 30);
    EXPECT_EQ(GetMistrust(global, Consts::Entity, Core::GetID("Slime"), *data), 50);
    EXPECT_EQ(GetMistrust(global, Consts::Resource, Core::GetID("Gold"), *data), 0);
    {
        // The failed lookup is logged but does not end the search, which falls through to the
        // kind's 5.
        const Testing::ExpectLog expected("Could not find resource of type [EntityDefinition] and id");
        EXPECT_EQ(limitOf(Consts::Entity, "Unknown"), 5) << "an unknown entity is one without tags";
    }
}

} // namespace
} // namespace Core::Data
