/*
 * Loads the starter pack into a full progression world and merges entities through the crafting
 * service, as a check that the pack's recipes lead where they should. Each case grants components,
 * asks for the possible results, then performs the merge and looks at the row it returns.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Content/StarterWorld.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Quests/ProgressionWorld.h"

namespace Core
{
namespace
{

// The Workshop's merges over the starter pack: two of a kind become the next of their line.
class StarterMergeTest : public ::testing::Test
{
protected:
    // The pack must be loaded before the player starts, since the starting party comes from its
    // definitions. Each load is waited for with Get, so the files are complete and in order by
    // then.
    StarterMergeTest()
    {
        for (const auto& file : Testing::PackDataFiles())
        {
            world.Data().data->LoadFromProtoFile(file.string()).Get();
        }
        world.owned.world.StartNewPlayer();
        world.context.Set(Data::Consts::Choices, std::make_shared<RecordedChoices>());
    }

    /// The player's rows of the entity `name`, after granting `more` of it.
    InventoryRows Entities(const char* name, std::int64_t more)
    {
        for (std::int64_t i = 0; i < more; ++i)
        {
            Data::Obtainable one(Data::Consts::Entity, GetID(name), 1);
            world.Inventory().Add(one, world.context);
        }
        // The rows are copied into a list of the caller's own, which can be shortened without
        // touching the inventory. It includes rows the player had before the grants.
        const InventoryRowList rows = world.Inventory().GetInstances(Data::Consts::Entity, GetID(name));
        return InventoryRows(rows->begin(), rows->end());
    }

    InventoryRow Merge(InventoryRows components, std::int32_t index)
    {
        return world.crafting
            ->Craft(std::move(components), &world.owned.systems, &world.context, std::make_shared<BoostMap>(), false,
                    index)
            .Get();
    }

    Testing::ProgressionWorld world;
};

TEST_F(StarterMergeTest, TwoOfAKindMergeIntoTheNextOfTheirLine)
{
    struct Case
    {
        const char* component;
        std::vector<std::string> results;
    };
    // Twig Blades have two results, so that a sure merge has something to choose.
    const Case CASES[] = {
        {"Sproutling", {"Mossback"}}, {"Pebblet", {"Cragguard"}}, {"TwigBlade", {"ThornBracer", "GlowcapBoots"}}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.component);
        InventoryRows components = Entities(c.component, 2);
        // The player may already own some of these, so the list is cut to exactly the two that a
        // merge takes.
        components.resize(2);
        double totalWeight = 0.0;
        const auto chances = world.crafting->GetResultChances(components, &world.owned.systems, world.context,
                                                              std::make_shared<BoostMap>(), totalWeight);
        EXPECT_EQ(chances.size(), c.results.size());
        // The result is drawn and not picked by index, so any of the listed results is accepted: a
        // TwigBlade pair may become either of two.
        const InventoryRow merged = Merge(components, ICrafting::DRAWN_CRAFT);
        ASSERT_NE(merged, nullptr);
        EXPECT_TRUE(std::any_of(c.results.begin(), c.results.end(),
                                [&](const std::string& result) { return merged->subType == GetID(result); }));
    }
}

TEST_F(StarterMergeTest, OneAloneMergesIntoNothing)
{
    // Granting 0 returns only what the player started with, and the size check makes sure that is
    // a single one before asking for its merges.
    InventoryRows lone = Entities("Cinderpup", 0);
    ASSERT_EQ(lone.size(), 1u) << "the starting party's own";
    double totalWeight = 0.0;
    EXPECT_TRUE(
        world.crafting
            ->GetResultChances(lone, &world.owned.systems, world.context, std::make_shared<BoostMap>(), totalWeight)
            .empty());
}

} // namespace
} // namespace Core
