/*
 * Checks how GameText::GetDataDescription fills the {kind;name;field} wildcards of a text from
 * definitions, the context and the boosts. The fixture builds an EntityWorld from a small set of
 * definitions and loads TEXTS as the English text file through a FakeTextSource; Describe then
 * runs one text id against that world. GameText is process-wide, so SetUp starts it for each test
 * and TearDown unloads it. Texts and definitions refer to each other by name, so a change to one
 * has to be carried into the other and into the expected strings.
 */
#include <gtest/gtest.h>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "SharedLib/Entities/EntityWorld.h"
#include "SharedLib/Text/FakeTextSource.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::Data
{
namespace
{
using Testing::EntityWorld;
using Testing::MemoryGameData;

std::shared_ptr<ConditionData> ConditionSet(std::string name, std::vector<std::shared_ptr<Condition>> conditions)
{
    // Each shared pointer becomes a DefinitionPtr in the same order, so the index in
    // {condition;Strong;value;0} picks the first condition listed.
    std::vector<DefinitionPtr<Condition>> held(conditions.begin(), conditions.end());
    return std::make_shared<ConditionData>(std::move(name), held, false);
}

std::vector<std::shared_ptr<NamedResource>> Definitions()
{
    auto imp = Testing::Entity("Imp");
    imp->defaultStats.emplace();
    imp->defaultStats->Add("Health", BoostableNumber(30));
    auto bite = MemoryGameData::Named<RuleDefinition>("Bite");
    bite->value = 0.25;
    auto burning = MemoryGameData::Named<StatusDefinition>("Burning");
    burning->duration = 3;
    auto aim = MemoryGameData::Named<TargetDefinition>("Aim");
    aim->amount = BoostableNumber(2);
    auto sharp = MemoryGameData::Named<Boost>("Sharp");
    sharp->additive = 4;
    sharp->valueScale = 1.0;
    sharp->boostName = "SharpName";
    auto slay = MemoryGameData::Named<ObjectiveDefinition>("Slay");
    slay->targetNumber = 10;
    slay->targetScaleValue = 2.0;
    slay->targetScaleType = "Linear";
    slay->subType = Core::GetID("Imp");
    slay->condition = "Strong";
    // Shares the name Imp with the entity above but is another type. The Goal text depends on
    // that: the objective's subType Imp leads to this locNameId, ImpName, and so to the text
    // "imps".
    auto look = MemoryGameData::Named<DisplayPackageData>("Imp");
    look->contents->Add("locNameId", "ImpName");
    return {imp,
            bite,
            burning,
            aim,
            sharp,
            slay,
            look,
            ConditionSet("Strong", {std::make_shared<Condition>("Stat", "Might", "GreaterOrEqual", 5),
                                    std::make_shared<Condition>("Stat", "Health", "Greater", 1)}),
            ConditionSet("Lucky", {std::make_shared<Condition>("ContextFlag", "Lucky", "Equal", 1)}),
            ConditionSet("Always", {})};
}

class GameTextDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto source = std::make_shared<Testing::FakeTextSource>();
        const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
        source->languages = Testing::TextFileOf({english});
        // The text file carries its language's own record along with the TextData records.
        std::vector<std::shared_ptr<Core::Record>> texts{english};
        for (const auto& [id, text] : TEXTS)
        {
            texts.push_back(std::make_shared<TextData>(id, text));
        }
        source->texts["EN"] = Testing::TextFileOf(texts);
        GameText::Reset();
        GameText::SetSource(source);
        // The source is not framed, so AfterOneFrame is complete at once and Get has no frame to
        // wait for.
        GameText::Init().Get();
        ASSERT_TRUE(GameText::IsInitialized());
    }
    void TearDown() override { GameText::Unload(); }

    std::string Describe(const char* id)
    {
        auto task = GameText::GetDataDescription(id, context, boosts, *world.data.gameData, world.data.systems.get());
        EXPECT_TRUE(task.IsCompleted());
        return task.Get();
    }

    static constexpr std::pair<const char*, const char*> TEXTS[] = {
        {"Rule", "Bites for {rule;Bite;value}: {rule;Bite;rawValueAsPercent}%, {rule;Bite;valueInvertPercent}% left"},
        {"Status", "Burns {status;Burning;duration} turns ({status;Burning;link})"},
        {"Burning", "Scorched"},
        {"Sets", "{condition;Strong;value;0} and {condition;Strong;valuePercent;1}%"},
        {"Picked", "{currentCondition;value;1} of {target;Aim;amount} foes, {context;Who;value}"},
        {"Boosts", "+{boost;Sharp;additive} ({boost;Sharp;name}), {flatEntityStatBoost;Sharp;Health}"},
        {"SharpName", "Sharpness"},
        {"Goal", "{objective;value;current}/{objective;value;target} {objective;subType;locNameId}"},
        {"ImpName", "imps"},
        {"Lines", "a{LocCondition;Always;Extra}b{LocCondition;Lucky;Extra}c"},
        {"Extra", "!"},
        {"Twice", "{rule;Bite;value} {rule;Bite;value}"},
        {"Unpaired", "a } b {rule;Bite;value"},
        {"Backwards", "a } b {rule;Bite;value}{"},
        {"Ghost", "{rule;Ghost;value} {status;Ghost;duration}"},
        {"BadIndex", "{condition;Strong;value;x}"},
        {"Huge", "{currentCondition;valuePercent;0}"},
    };

    EntityWorld world{Definitions()};
    ContextContainer context;
    BoostMap boosts;
};

TEST_F(GameTextDescriptionTest, APercentBeyondTheIntRangeShowsTheRangesEnd)
{
    // 30,000,000 as a percent is 3,000,000,000, past the int limit of 2,147,483,647, so the limit
    // is shown and not a wrapped number. The expected string comes from the same formatter, which
    // keeps its way of shortening amounts out of this check.
    context.Set(GetID("Condition"),
                ConditionSet("Picked", {std::make_shared<Condition>("Stat", "Might", "Equal", 30'000'000)}));
    EXPECT_EQ(Describe("Huge"), "[DEB887]" + GameText::GetAmountStringOf(std::int32_t{2147483647}) + "[-]");
}

TEST_F(GameTextDescriptionTest, WildcardsTakeTheirValuesFromTheDataTheContextAndTheBoosts)
{
    const EntityPtr imp = world.Make("Imp");
    context.Set(Consts::Target, imp);
    context.Set(GetID("Who"), std::string("Lou"));
    context.Set(GetID("Condition"), ConditionSet("Picked", {std::make_shared<Condition>("Stat", "Might", "Equal", 7),
                                                            std::make_shared<Condition>("Stat", "Might", "Equal", 3)}));
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->subType = Core::GetID("Slay");
    row->level = 3;
    row->value = 4;
    context.Set(Consts::Objective, row);

    // Slay's targetNumber 10, targetScaleValue 2.0 and targetScaleType Linear, taken at the row's
    // level 3. These arguments have to follow the definition and the row.
    const std::string target = GameText::GetAmountStringOf(ContextContainer::CalculateValueDirect(10, 2, 3, "Linear"));
    // Bite's 0.25 gives 25 as a percent and 75 inverted, (1 - 0.25) * 100. Strong's second value,
    // 1, gives 100 percent. Picked takes index 1 of the context's own conditions, so 3 and not 7.
    // Always has no conditions and holds, so Extra is inserted; Lucky fails without its flag in
    // the context and leaves nothing.
    const std::pair<const char*, std::string> CASES[] = {
        {"Rule", "Bites for 0.25: 25%, 75% left"},
        {"Status", "Burns 3 turns (Scorched)"},
        {"Sets", "5 and 100%"},
        {"Picked", "3 of 2 foes, Lou"},
        {"Boosts", "+4 (Sharpness), 4"},
        {"Goal", "4/" + target + " imps"},
        {"Lines", "a!bc"},
        // A key fills its first place only.
        {"Twice", "0.25 {rule;Bite;value}"},
    };
    for (const auto& [id, text] : CASES)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(Describe(id), "[DEB887]" + text + "[-]");
    }
}

TEST_F(GameTextDescriptionTest, BadWildcardsKeepTheirTextAndInconsistentDataFailsTheDescription)
{
    // Both texts have as many opening as closing braces, so counting them would find nothing
    // wrong; it is the order that fails, a closing brace coming first. Even the well-formed
    // {rule;Bite;value} inside Backwards then stays unfilled.
    for (const char* id : {"Unpaired", "Backwards"})
    {
        SCOPED_TRACE(id);
        Testing::ExpectLog malformed("Malformed wildcard localization string: ");
        EXPECT_EQ(Describe(id), "[DEB887]" + GameText::Get(id, false) + "[-]");
    }
    {
        Testing::ExpectLog rule("Rule [Ghost] does not exist, source string: {rule;Ghost;value}");
        Testing::ExpectLog status("Status [Ghost] does not exist");
        // An error counts for each expectation whose fragment it contains, so the two messages
        // above count here too, and further errors naming Ghost are accepted.
        Testing::ExpectLog lookUps("Ghost", 2);
        EXPECT_EQ(Describe("Ghost"), "[DEB887]{rule;Ghost;value} {status;Ghost;duration}[-]");
    }
    // The index x is no number. The error is held in the task and thrown by Get, not by the call
    // itself, so the test keeps the task instead of using Describe.
    auto failed =
        GameText::GetDataDescription("BadIndex", context, boosts, *world.data.gameData, world.data.systems.get());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Get(), std::runtime_error);
}

} // namespace
} // namespace Core::Data
