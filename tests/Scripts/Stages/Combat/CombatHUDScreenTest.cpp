/*
 * Drives the combat HUD through a whole stage: a push puts it on the screen layer, frames are run
 * until it is on top, and a pop of the stage takes it down again. The tests watch what the HUD
 * keeps between those points, namely the leader cards it hands to waiting callers, the back button
 * signal it listens to and the count of stalemate rounds. Cards and rounds are cleared by the next
 * push, so those tests push a second time and ask the stage for its HUD afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Scripts/UI/ScreenWorld.h"

namespace
{

using Testing::CombatStageWorld;

TEST(CombatHUDScreenTest, AWaitedLeaderCardArrivesOnceRegisteredIsNoneOnceTheHudIsPoppedAndTheNextPushForgetsTheCards)
{
    CombatStageWorld world;
    world.Push();
    Scripts::CombatHUDScreen& hud = *world.stage->hud();
    ASSERT_TRUE(world.FramesUntil([&] { return hud.isTop(); }));
    // The HUD's own context serves as the card; the test compares pointers and needs no real
    // leader card.
    EngineLib::ModelContext* card = hud.modelContext();

    // Asked for before anyone has registered leader 7, so the token stays open until
    // AddLeaderHUDContext supplies the card.
    Core::AwaitToken<EngineLib::ModelContext*> early = hud.GetLeaderHUDContext(7);
    world.screens.Frames(3);
    EXPECT_FALSE(early.IsComplete()) << "no card has registered that leader yet";
    hud.AddLeaderHUDContext(7, card);
    ASSERT_TRUE(world.FramesUntil([&] { return early.IsComplete(); }));
    EXPECT_EQ(early.Result(), card);

    Core::AwaitToken<EngineLib::ModelContext*> registered = hud.GetLeaderHUDContext(7);
    EXPECT_TRUE(registered.IsComplete()) << "a registered card answers at once";

    // Leader 8 is never registered, so the pop is what ends this wait, with a null card. Without
    // that a caller would wait on a HUD that is gone.
    Core::AwaitToken<EngineLib::ModelContext*> never = hud.GetLeaderHUDContext(8);
    world.stage->OnStagePopped();
    ASSERT_TRUE(world.FramesUntil([&] { return never.IsComplete(); }));
    EXPECT_EQ(never.Result(), nullptr);
    EXPECT_EQ(hud.GetLeaderHUDContextInstant(7), card) << "the cards are forgotten by the next push, not the pop";

    // Lets the pop run its course before the stage is pushed again.
    world.screens.Frames(3);
    world.Push();
    Scripts::CombatHUDScreen& next = *world.stage->hud();
    ASSERT_TRUE(world.FramesUntil([&] { return next.isTop(); }));
    EXPECT_EQ(next.GetLeaderHUDContextInstant(7), nullptr) << "the HUD of the next fight starts with no card";
}

TEST(CombatHUDScreenTest, TheBackButtonOpensTheInformationOnlyWhileTheHudIsOnTop)
{
    CombatStageWorld world;
    world.Push();
    Scripts::CombatHUDScreen& hud = *world.stage->hud();
    ASSERT_TRUE(world.FramesUntil([&] { return hud.isTop(); }));
    // Shared with the HUD, so the test can change the very variable the HUD listens to.
    auto back = std::make_shared<EngineLib::BoolScriptableVariable>("BackButtonPressed");
    hud.m_backButtonPressed.value = back;
    // The variable is taken up when the HUD is next on top.
    hud.ShowInformation();
    ASSERT_TRUE(world.FramesUntil([&] { return world.screens.Layer().ContainsScreen(hud.INFORMATION_SCREEN); }));
    world.screens.Frames(3);

    // The value goes from false to true here while the information is on top; the stack stays at
    // 2, the HUD and that one screen.
    back->SetValue(true);
    world.screens.Frames(3);
    EXPECT_EQ(world.screens.Layer().GetStackCount(), 2) << "nothing opens while the information is above the HUD";

    world.screens.Layer().PopScreen(nullptr, {});
    ASSERT_TRUE(world.FramesUntil([&] { return hud.isTop(); }));
    // Starts with false because the signal was left at true above: setting true again would be no
    // change. The pass with true then changes it back.
    for (const bool value : {false, true})
    {
        SCOPED_TRACE(value);
        back->SetValue(value);
        ASSERT_TRUE(world.FramesUntil([&] { return world.screens.Layer().GetStackCount() == 2; }))
            << "any change of the signal counts as a press";
        world.screens.Layer().PopScreen(nullptr, {});
        ASSERT_TRUE(world.FramesUntil([&] { return hud.isTop(); }));
    }

    world.stage->OnStagePopped();
    world.screens.Frames(3);
    // The loop ended on true, so this is a real change that a HUD still listening would answer by
    // opening a screen.
    back->SetValue(false);
    world.screens.Frames(3);
    EXPECT_EQ(world.screens.Layer().GetStackCount(), 0) << "a popped HUD no longer listens";
}

TEST(CombatHUDScreenTest, StalemateRoundsCountAgainstTheTuningAndShowTheCounterUntilTheNextPush)
{
    CombatStageWorld world;
    world.Push();
    Scripts::CombatHUDScreen& hud = *world.stage->hud();
    ASSERT_TRUE(world.FramesUntil([&] { return hud.isTop(); }));
    EngineLib::ModelContext& model = *hud.modelContext();
    // Read from the model and not written out here, so the test holds for any tuning. It must not
    // be empty, as it is turned into a number further down.
    const std::string target = Testing::Text(model["StalemateTargetValue"]);
    ASSERT_NE(target, "");
    EXPECT_EQ(Testing::Text(model["StalemateCurrentValue"]), "0");
    EXPECT_EQ(Testing::Text(model["CombatState"]), "Default");

    for (int round = 0; round < 3; ++round)
    {
        hud.IncrementStalemateRound();
    }
    EXPECT_EQ(Testing::Text(model["StalemateCurrentValue"]), "3");
    EXPECT_EQ(Testing::Text(model["StalemateTargetValue"]), target);
    const auto percent = Core::ConvertValue<float>(*model["StalematePercent"]);
    // The share of the target reached: with a target of 10, three rounds would give 0.3.
    EXPECT_FLOAT_EQ(percent.value, 3.0F / std::stof(target));
    // The widget is optional, so its visibility is checked just where the HUD has one.
    if (Engine::SceneObject* counter = hud.m_stalemateWidget.Get())
    {
        EXPECT_TRUE(counter->ActiveSelf()) << "the counter shows from the first stalemate round";
    }

    world.stage->OnStagePopped();
    world.screens.Frames(3);
    world.Push();
    Scripts::CombatHUDScreen& next = *world.stage->hud();
    ASSERT_TRUE(world.FramesUntil([&] { return next.isTop(); }));
    // The last fight stopped at 3 rounds; both the count and the text shown for it have to be back
    // at zero.
    EXPECT_EQ(next.stalemateRounds(), 0);
    EXPECT_EQ(Testing::Text((*next.modelContext())["StalemateCurrentValue"]), "0");
    if (Engine::SceneObject* counter = next.m_stalemateWidget.Get())
    {
        EXPECT_FALSE(counter->ActiveSelf()) << "a new fight hides the counter again";
    }
}

TEST(CombatHUDScreenTest, TheTryOutSetUpOffersTheMainDevelopersFight)
{
    CombatStageWorld world;
    world.Push();
    Scripts::CombatHUDScreen& hud = *world.stage->hud();
    EXPECT_EQ(hud.GetDebugParameters(), (std::vector<std::string>{"", "Main"}));
    // Fills in the set-up parameters during the call, which is why they can be read without
    // running a frame.
    hud.SetupWithDebugParameter("Main");
    const Scripts::CombatHUDScreen::SetupParameters& fight = hud.m_setupParameters;
    EXPECT_EQ(fight.level, 10);
    EXPECT_EQ(fight.randomSeed, 1337U);
    EXPECT_EQ(fight.leftSideLoadout, "randomLoadout");
    EXPECT_EQ(fight.rightSideLoadout, "randomLoadout");
    EXPECT_EQ(fight.roomDefinitionName, "default");
    EXPECT_EQ(fight.dungeonDefinitionName, "");
}

} // namespace
