/*
 * Checks how statuses and entities are turned into display dictionaries, and that each listed
 * conversion fails when it is given a null object. A test first registers definitions and display
 * packages in the fixture's ConversionWorld, then builds instances that refer to them, starts a
 * ToModelContext conversion and lets world.Wait run it to its result or its exception. The outcome
 * is read back through At, ListAt, TextAt and ValueAt under the DisplayKeys names. Definitions
 * have to be registered before the wait, because a name that cannot be resolved fails the
 * conversion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreLib/Context/Consts.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace
{

using ModelBinding::ToModeContextConversions;
using Testing::At;
using Testing::ConversionWorld;
using Testing::ListAt;
using Testing::TextAt;
using Testing::ValueAt;
namespace Keys = ModelBinding::DisplayKeys;

class EntityConversionsTest : public ::testing::Test
{
protected:
    EntityConversionsTest() { world.entities.world.StartNewPlayer(); }

    // Registers a status definition under `name`; an Instance of the same name is later matched to
    // these tags and this aesthetic.
    std::shared_ptr<Core::Data::StatusDefinition> Status(const char* name, std::initializer_list<std::string> tags,
                                                         const char* aesthetic)
    {
        auto status = world.entities.world.data.Add<Core::Data::StatusDefinition>(name);
        status->tags = tags;
        status->aesthetic = Core::RecordText(aesthetic);
        return status;
    }

    // Builds a status that knows its definition by name alone. Nothing here checks that the
    // definition exists, which is how a test can make an orphan such as "Forgotten". The ids run
    // 1, 2, 3 and so on, starting again in each test because each test gets a fresh fixture.
    std::shared_ptr<Core::StatusInstance> Instance(const char* name, std::int64_t duration)
    {
        auto status = std::make_shared<Core::StatusInstance>(name, std::make_unique<Core::ContextContainer>(),
                                                             ++m_statusIds, world.entities.systems);
        status->duration = duration;
        return status;
    }

    /// An entity of a definition made for the test, at `level`.
    std::shared_ptr<Core::EntityInstance> Entity(const std::shared_ptr<Core::Data::EntityDefinition>& definition,
                                                 std::int32_t level)
    {
        Core::ContextContainer root;
        // The instance id is 500 + level, so level 2 gives id 502; two entities made at the same
        // level in one test would share an id.
        return world.entities.manager->CreateEntityInstance(definition->id, 500 + level, level, root, 1, nullptr);
    }

    ConversionWorld world;

private:
    // The last id handed out by Instance, so that no two statuses of a test share one.
    std::int64_t m_statusIds = 0;
};

TEST_F(EntityConversionsTest, StatusListsShowOnlyDisplayableStatusesWithTheirDurationAndBoosts)
{
    auto shown = Status("Blessed", {"statusDisplay"}, "Flame");
    auto boost = std::make_shared<Core::Data::Boost>();
    boost->boostName = Core::RecordText("Strength");
    boost->additive = 2;
    shown->boosts = {boost};
    Status("Hidden", {"other"}, "Flame");
    Status("Plain", {"statusDisplay"}, "");
    Status("Timed", {"statusDisplay"}, "Flame");

    // Hidden and Plain are given a duration above 0, so their absence can only come from the
    // missing tag and the empty aesthetic. The survivors keep their order: Blessed at 0, Timed at
    // 1.
    const auto list =
        world.Wait(ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::StatusInstance>>{
            Instance("Blessed", 0), Instance("Hidden", 4), Instance("Plain", 4), Instance("Timed", 3)}));

    ASSERT_EQ(list->size(), 2U) << "an untagged status and one without an aesthetic are left out";
    const auto& blessed = **(*list)[0].GetMap();
    EXPECT_EQ(TextAt(blessed, Keys::NAME), "Blessed");
    EXPECT_EQ(At(blessed, Keys::DURATION), nullptr) << "a duration of 0 is not shown";
    ASSERT_EQ(ListAt(blessed, Keys::BOOSTS).size(), 1U);
    EXPECT_EQ(TextAt(**ListAt(blessed, Keys::BOOSTS)[0].GetMap(), Keys::NAME), "Strength");
    const auto& timed = **(*list)[1].GetMap();
    EXPECT_EQ(ValueAt<std::int64_t>(timed, Keys::DURATION), 3);
    // A status without boosts has no boosts key at all, rather than an empty list.
    EXPECT_EQ(At(timed, Keys::BOOSTS), nullptr);

    // When the filter drops every status the result is still a list with nothing in it, not null.
    const auto empty = world.Wait(ToModeContextConversions::ToModelContext(
        std::vector<std::shared_ptr<Core::StatusInstance>>{Instance("Hidden", 1)}));
    EXPECT_TRUE(empty->empty());

    // The failed lookup is expected to log this line as well as to throw, so the expectation is
    // set up before the conversion that causes it.
    Testing::ExpectLog lookup("Could not find resource of type [StatusDefinition] and name [Forgotten]");
    const auto orphan = ToModeContextConversions::ToModelContext(
        std::vector<std::shared_ptr<Core::StatusInstance>>{Instance("Blessed", 0), Instance("Forgotten", 1)});
    // The good status at the front does not save the list. The exception comes out of the wait;
    // the call that started the conversion stands outside EXPECT_THROW.
    EXPECT_THROW(world.Wait(orphan), std::runtime_error) << "a status whose definition is gone fails the list";
}

TEST_F(EntityConversionsTest, ReachedAndAheadBonusesFollowTheEntitysLevelAndTheEquipmentCondition)
{
    auto& data = world.entities.world.data;
    data.Put(std::make_shared<Core::Data::ConditionData>(
        "Never",
        std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
            std::make_shared<Core::Data::Condition>("False", "", "Equal", 1)},
        false));
    const auto spark = data.data->GetData<Core::Data::EntityDefinition>("Spark");
    // Builds one bonus; a null `status` or `condition`, or a false `equip`, leaves that field at
    // its default. The names are looked up as soon as the lambda runs, so the statuses and the
    // condition have to be registered before ogre->levelBonuses is filled.
    const auto bonus = [&](std::int32_t relative, const char* status, bool equip, const char* condition)
    {
        Core::Data::EntityLevelBonus entry;
        entry.relativeLevel = relative;
        if (status != nullptr)
        {
            entry.status = data.data->GetData<Core::Data::StatusDefinition>(status);
        }
        if (equip)
        {
            entry.equipEntity = spark;
        }
        if (condition != nullptr)
        {
            entry.equipCondition = data.data->GetData<Core::Data::ConditionData>(condition);
        }
        return entry;
    };
    Status("Roar", {}, "");
    Status("Stomp", {}, "");
    Status("Howl", {}, "");
    data.Add<Core::Data::StatusDefinition>("Clan/Chief")->copyFrom = Core::RecordText("Roar");
    world.Package("Roar", {{"locNameId", "ROAR"}});
    world.Package("Stomp", {{"locNameId", "STOMP"}});
    world.Package("Spark", {{"aesthetic", "Flame"}});
    auto ogre = data.Add<Core::Data::EntityDefinition>("Ogre");
    // A bonus is shown at its relativeLevel + 1. With the ogre at level 2, relative 1 gives 2 and
    // counts as reached, while relative 2 gives 3 and relative 4 gives 5, which are still ahead.
    ogre->levelBonuses = {bonus(1, "Roar", true, nullptr), bonus(2, "Stomp", false, nullptr),
                          bonus(3, "Howl", true, "Never"), bonus(4, nullptr, true, nullptr),
                          bonus(1, "Clan/Chief", false, nullptr)};
    const auto entity = Entity(ogre, 2);

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(entity));

    // Reduces a bonus list to pairs of level and data name, so that content and order are compared
    // in one step. A bonus shown as its status has no data name and reads as "<absent>".
    const auto levels = [](const Core::ValueList& list)
    {
        std::vector<std::pair<std::int32_t, std::string>> out;
        for (const auto& entry : list)
        {
            out.emplace_back(ValueAt<std::int32_t>(**entry.GetMap(), Keys::LEVEL),
                             TextAt(**entry.GetMap(), Keys::DATA_NAME));
        }
        return out;
    };
    // Roar is reached at its level, its equipment gives nothing; Stomp is one level ahead; the third bonus's
    // equipment fails its condition and Howl has no package; the fourth shows its equipment; the "/" status
    // takes Roar's package.
    using Entries = std::vector<std::pair<std::int32_t, std::string>>;
    EXPECT_EQ(levels(ListAt(*shown, Keys::LEVEL_BONUSES)), (Entries{{2, "<absent>"}, {2, "<absent>"}}));
    EXPECT_EQ(levels(ListAt(*shown, Keys::FUTURE_LEVEL_BONUSES)), (Entries{{3, "<absent>"}, {5, "Spark"}}));
    EXPECT_EQ(TextAt(**ListAt(*shown, Keys::FUTURE_LEVEL_BONUSES)[1].GetMap(), "Aesthetic/icon"), "flame");
    // An entity's context holds the entity in turn, so it is released by hand instead of being
    // left to the last shared_ptr.
    entity->Release();
}

TEST_F(EntityConversionsTest, StatsLeaveOutWhatTheirOffsetBringsBelowOneAndAnEmptyLookIsLogged)
{
    auto troll = world.entities.world.data.Add<Core::Data::EntityDefinition>("Troll");
    // The definition names an aesthetic and its package an empty one, so the test can tell which
    // of the two the conversion goes by.
    troll->aesthetic = Core::RecordText("Hero");
    world.Package("Troll", {{"aesthetic", ""}, {"locDescId", "TROLL_TEXT"}});
    world.Package("Armour", {{"aesthetic", "Sunk"}, {"locDescId", "ARMOUR"}});
    world.Package("Speed", {{"aesthetic", "Stat"}, {"locDescId", "SPEED"}});
    world.Package("Luck", {{"aesthetic", "Stat"}, {"locDescId", "LUCK"}});
    const auto entity = Entity(troll, 1);
    // insert_or_assign replaces a value that creating the entity may already have put under the
    // name, where a plain insert would keep the old one.
    entity->statByName.insert_or_assign("Armour", Core::Data::BoostableNumber(5));
    entity->statByName.insert_or_assign("Speed", Core::Data::BoostableNumber(7));
    entity->statByName.insert_or_assign("Luck", Core::Data::BoostableNumber(0));
    entity->statByName.insert_or_assign("Unshown", Core::Data::BoostableNumber(9));

    Testing::ExpectLog missing("Display Package [Troll] is missing Aesthetic data, could not convert Aesthetic to "
                               "Model Context");
    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(entity));

    EXPECT_EQ(At(*shown, Keys::AESTHETIC), nullptr) << "not even the definition's own aesthetic";
    // The package's TROLL_TEXT is left out too: without an aesthetic there is no description
    // either.
    EXPECT_EQ(At(*shown, Keys::DESCRIPTION), nullptr);
    EXPECT_NE(At(*shown, Keys::STATUSES), nullptr) << "the rest of the dictionary is complete";
    const auto& stats = ListAt(*shown, Keys::STATS);
    ASSERT_EQ(stats.size(), 1U) << "Armour's offset of -5 takes it to 0, Luck is 0, Unshown has no package";
    EXPECT_EQ(TextAt(**stats[0].GetMap(), "Aesthetic/locDescId"), "SPEED");
    entity->Release();
}

TEST_F(EntityConversionsTest, AConversionGivenNoObjectFails)
{
    using Convert = ToModeContextConversions;
    // The cases hold functions rather than started tasks, so each conversion starts under its own
    // trace. The typed null pointers pick the overload; a bare nullptr would fit several of them
    // and not compile.
    const std::vector<std::pair<const char*, std::function<Core::Task<ModelBinding::DisplayDictionary>()>>> cases = {
        {"entity", [] { return Convert::ToModelContext(std::shared_ptr<Core::EntityInstance>()); }},
        {"slot", [] { return Convert::ToModelContext(std::shared_ptr<Core::EntityInstance>(), 0); }},
        {"status", [] { return Convert::ToModelContext(std::shared_ptr<Core::StatusInstance>()); }},
        {"store", [] { return Convert::ToModelContext(std::shared_ptr<Core::StoreInstance>()); }},
        {"salvager", [] { return Convert::ToModelContext(std::shared_ptr<Core::SalvagerInstance>()); }},
        {"difficulty", [] { return Convert::ToModelContext(std::shared_ptr<const Core::Data::DifficultyData>()); }},
        {"dungeon", [] { return Convert::ToModelContext(std::shared_ptr<const Core::Data::DungeonDefinition>()); }},
        {"participant", [] { return Convert::ToModelContext(std::shared_ptr<Core::LeaderboardParticipant>()); }},
        {"leaderboard",
         [] { return Convert::ToModelContext(std::shared_ptr<const Core::Data::LeaderboardDefinition>(), nullptr); }},
    };
    for (const auto& [what, convert] : cases)
    {
        SCOPED_TRACE(what);
        // The call stands outside EXPECT_THROW on purpose: it has to hand back a task, and
        // std::invalid_argument may only appear once that task is awaited.
        const auto conversion = convert();
        EXPECT_THROW(world.Wait(conversion), std::invalid_argument);
    }
}

} // namespace
