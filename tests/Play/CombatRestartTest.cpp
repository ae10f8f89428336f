#include <gtest/gtest.h>

#include "Play/PlayClient.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr const char* COMBAT_SCREEN = "CombatHUDScreen";
/// The portal keeper's first good: the scroll a new player holds one of, bought once more for the second fight.
constexpr std::size_t MOSSY_HOLLOW_GOOD = 0;

/// Taps on the way to the exit until a fight of the walk plays, answering questions with their first option;
/// false when the walk ends first.
bool WalkIntoAFight(PlayClient& client)
{
    const auto fighting = [&] { return client.ScreenOnTop(COMBAT_SCREEN); };
    for (int tap = 0; tap < 100; ++tap)
    {
        if (client.ChoiceOnTop() && !client.AnswerChoice(0))
        {
            return false;
        }
        if (fighting())
        {
            return true;
        }
        if (!client.InWalk() || !client.WalkSettled() || client.Walk()->currentTile() == client.ExitTile() ||
            !client.TapTowards(client.ExitTile()))
        {
            return false;
        }
        client.RunUntil([&] { return fighting() || client.ChoiceOnTop() || client.WalkSettled(); },
                        PlayClient::FIGHT_FRAME_LIMIT);
    }
    return fighting();
}

// A soft restart asked for while a fight of a walk plays, as it starts and halfway through: the fight's stage, its
// worker and its waits stop with everything else and nothing is logged; the village takes input again (the walk
// comes back and is walked out first), and a new walk is started and its first fight played to its end.
TEST(CombatRestartTest, ASoftRestartInMidCombatLeavesAVillageThatTakesInputAndANewWalkThatWorks)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    client.App().SetRasterising(false);
    ASSERT_TRUE(client.BootToWalk()) << "a new player starts in the first walk";
    for (const int frames : {0, 240})
    {
        SCOPED_TRACE(frames);
        if (frames > 0)
        {
            ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        }
        ASSERT_TRUE(WalkIntoAFight(client)) << client.DescribeState();
        client.Frames(frames);
        ASSERT_TRUE(client.ScreenOnTop(COMBAT_SCREEN)) << "the fight still plays: " << client.DescribeState();
        ASSERT_TRUE(client.SoftRestart()) << client.DescribeState();
        client.CloseCelebrations();
        ASSERT_TRUE(client.Tap("VillageScreen/Bar/Bag"));
        ASSERT_TRUE(client.RunUntilScreen("InventoryScreen")) << "the village takes input";
        client.PressBack();
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }));
        if (frames == 0)
        {
            ASSERT_TRUE(client.BuyScroll(MOSSY_HOLLOW_GOOD));
        }
    }
    ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
    ASSERT_TRUE(WalkIntoAFight(client)) << client.DescribeState();
    EXPECT_TRUE(
        client.RunUntil([&] { return client.ScreenOnTop("CombatRewardsScreen"); }, PlayClient::FIGHT_FRAME_LIMIT))
        << "the new walk's fight plays to its end: " << client.DescribeState();
}

} // namespace
