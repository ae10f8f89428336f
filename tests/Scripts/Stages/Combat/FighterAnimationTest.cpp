/*
 * Plays the visual side of a fight on a real stage world: clips that shake the camera or tint a
 * sprite, the reset of a pooled fighter, the health parameter, the preview of an animation and the
 * flash of a full gauge. Each test builds its own world, sets a state, pumps frames so that the
 * components can react, and then reads the animator, colours or transforms. A small controller
 * written as text stands in for a figure's real one, so the states and their ways out are known
 * exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "Scripts/Stages/Combat/AnimatorParameters.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Scripts/Stages/Combat/EntityHandler.h"
#include "Scripts/Stages/Combat/InitiativeVFX.h"
#include "Support/LogExpectations.h"

namespace
{

using Scripts::AnimationParameterSetUp;
using Scripts::SetAnimVariableToEntityHealth;

/// A figure's controller: it walks while "move" is set, falls while "death" is, and has a blow, a hit, a critical
/// hit (each with a parameter of its state's name, which a preview looks for) and a health parameter, but no counter.
constexpr const char* FIGURE = R"(<AnimatorController name="figure">
  <parameter name="move" type="Bool"/>
  <parameter name="death" type="Bool"/>
  <parameter name="rez" type="Bool"/>
  <parameter name="attack physical" type="Trigger"/>
  <parameter name="damage" type="Bool"/>
  <parameter name="critDamage" type="Bool"/>
  <parameter name="healthPercent" type="Float" default="1"/>
  <state name="idle" default="true"><clip name="idle" length="1" loop="true"/></state>
  <state name="move"><clip name="move" length="1" loop="true"/></state>
  <state name="attack physical"><clip name="attack" length="0.5" loop="false"/></state>
  <state name="damage"><clip name="damage" length="0.5" loop="false"/></state>
  <state name="critDamage"><clip name="critDamage" length="0.5" loop="false"/></state>
  <state name="death"><clip name="death" length="0.5" loop="false"/></state>
  <transition from="idle" to="move"><condition parameter="move" mode="If"/></transition>
  <transition from="move" to="idle"><condition parameter="move" mode="IfNot"/></transition>
  <transition from="*" to="death"><condition parameter="death" mode="If"/></transition>
  <transition from="attack physical" to="idle" exitTime="1"/>
  <transition from="damage" to="idle" exitTime="1"/>
  <transition from="critDamage" to="idle" exitTime="1"/>
</AnimatorController>)";

// Puts a new object with the test controller into the active scene. The controller is read afresh
// on each call, so figures share no state, and the returned animator belongs to the scene and must
// not be used after the world is gone.
Engine::Animator& Figure(Testing::CombatStageWorld& world, const std::string& name)
{
    Engine::SceneObject& object = world.screens.stage.app.Scenes().ActiveScene().CreateObject(name);
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.SetController(Engine::ReadAnimatorController(FIGURE, "figure.xml", {}));
    return animator;
}

TEST(FighterAnimationTest, AFightersClipsShakeTheStagesCameraAndTintItsSprite)
{
    Testing::CombatStageWorld world;
    world.Push();
    // The fighter hangs under the stage's own object, as the shake it asks for belongs to that
    // stage and has to be reached from its clip events.
    Engine::SceneObject* fighter = world.stage->m_entityTemplate.Instantiate(world.stage->Object());
    ASSERT_NE(fighter, nullptr);
    // One frame lets the new components start before their events are called.
    world.screens.Frames(1);
    auto* events = fighter->GetComponentInChildren<Scripts::EntityAnimationEventHandler>();
    ASSERT_NE(events, nullptr);
    Engine::SceneObject* shake = world.stage->m_shakeCamera.Get();
    ASSERT_NE(shake, nullptr);

    events->PlayCameraShake();
    world.screens.Frames(1);
    EXPECT_TRUE(shake->ActiveSelf()) << "a critical blow shakes the camera";
    world.screens.Frames(30);
    EXPECT_FALSE(shake->ActiveSelf()) << "for a moment only";

    Engine::SpriteRenderer* sprite = fighter->GetComponent<Scripts::EntityHandler>()->spriteRenderer();
    // The colours load as a task. Waiting for it here means the tint below is compared with the
    // loaded definition and cannot miss because the load is still under way.
    const auto colours = EngineLib::GameColorDefinition::Load();
    ASSERT_TRUE(world.FramesUntil([&] { return colours.IsCompleted(); }));
    events->SetSpriteColour("Berry");
    world.screens.Frames(1);
    EXPECT_EQ(sprite->color, colours.Get()->GetTintForColorID("Berry"));
    {
        // The expectation covers only this block, so the message is accepted for the unknown
        // colour and not for the rest of the test.
        const Testing::ExpectLog unknown("Could not find Color Plum");
        events->SetSpriteColour("Plum");
        world.screens.Frames(1);
    }
    EXPECT_EQ(sprite->color, (Engine::Color{1.0F, 1.0F, 1.0F, 1.0F})) << "an unknown colour is white";

    // A stage that is not shown does not shake.
    world.stage->OnStagePopped();
    // The shake had already ended above, so an active camera object after this call could only
    // come from the popped stage.
    events->PlayCameraShake();
    world.screens.Frames(1);
    EXPECT_FALSE(shake->ActiveSelf());
}

// A visual goes back to its pool however its last fight left it: a figure of the same kind keeps its animator, and
// one that fell would stand faded in the next fight.
TEST(FighterAnimationTest, AFallenFighterBackInItsPoolStandsAgain)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject* fighter = world.stage->m_entityTemplate.Instantiate(world.stage->Object());
    ASSERT_NE(fighter, nullptr);
    auto* handler = fighter->GetComponent<Scripts::EntityHandler>();
    Engine::Animator* animator = handler->animator();
    ASSERT_NE(animator, nullptr);
    // Replaces the controller with the test's own, whose fall is known: "death" is entered from
    // any state and has no transition out.
    animator->SetController(Engine::ReadAnimatorController(FIGURE, "figure.xml", {}));
    world.screens.Frames(1);
    animator->SetBool("death", true);
    // Full transparency imitates what a fall leaves behind. Both the parameter and the colour have
    // to be dirty for the reset to prove anything.
    handler->spriteRenderer()->SetColor(Engine::Color{1.0F, 1.0F, 1.0F, 0.0F});
    world.screens.Frames(2);
    ASSERT_TRUE(animator->IsInState("death"));

    // The animator itself stays, so the reset has to clear the parameter as well as the state.
    // With "death" still true, the transition from any state would bring the figure down again
    // within the two frames that follow.
    handler->ResetController();
    world.screens.Frames(2);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_FALSE(animator->GetBool("death"));
    EXPECT_EQ(handler->spriteRenderer()->color, (Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));
}

TEST(FighterAnimationTest, TheHealthParameterIsTheHealthOfTheEntityAndItsEquipmentOverTheirMaximum)
{
    Testing::CombatStageWorld world;
    // The units are gathered from below the party, while the fraction is asked of the party
    // itself, so the sum has to reach through the levels between them.
    const Core::EntityPtr party = world.fights.Party("Brawlers");
    std::vector<Core::EntityPtr> brawlers;
    party->GetChildren("Unit", brawlers);
    ASSERT_EQ(brawlers.size(), 3U);
    // Each unit has a maximum of 30. In the second case 30 + 15 + 0 makes 45 of 90, which is 0.5.
    const struct
    {
        const char* name;
        std::vector<double> health;
        float fraction;
    } cases[] = {
        {"all whole", {30.0, 30.0, 30.0}, 1.0F},
        // Only those with a "Health" stat count: the band and the party have none.
        {"one down, one half", {30.0, 15.0, 0.0}, 0.5F},
        {"all down", {0.0, 0.0, 0.0}, 0.0F},
    };
    Engine::Animator& animator = Figure(world, "Statue");
    auto& driver = animator.Object().AddComponent<SetAnimVariableToEntityHealth>();
    // The driver was added to an active object before it had an animator or a variable. It listens
    // to its variable from the moment it is enabled, which is why the object is switched off and
    // on once these fields are set.
    driver.animator = animator.HandleAs<Engine::Animator>();
    const auto variable = std::make_shared<ModelBinding::EntityInstanceVariable>("statueEntity");
    driver.entityVariable = {"statueEntity", variable};
    // Enabled again, now with its variable.
    driver.Object().SetActive(false);
    driver.Object().SetActive(true);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (size_t unit = 0; unit < brawlers.size(); ++unit)
        {
            brawlers[unit]->health = test.health[unit];
        }
        EXPECT_FLOAT_EQ(SetAnimVariableToEntityHealth::HealthFraction(*party), test.fraction);
        // Each case sets the same party again, so the driver must work out the health anew on
        // every set, even when the entity has not changed. No frame is pumped: the parameter
        // follows at once.
        variable->SetValue(party);
        EXPECT_FLOAT_EQ(animator.GetFloat("healthPercent"), test.fraction);
    }

    variable->SetValue(nullptr);
    EXPECT_FLOAT_EQ(animator.GetFloat("healthPercent"), 0.0F) << "no entity leaves the parameter as it was";
    driver.Object().SetActive(false);
    // One unit at 30 of 90 would give a third, so a driver that still listened would visibly move
    // the parameter off 0.
    brawlers[0]->health = 30.0;
    variable->SetValue(party);
    EXPECT_FLOAT_EQ(animator.GetFloat("healthPercent"), 0.0F) << "a disabled driver no longer listens";
}

TEST(FighterAnimationTest, APreviewHoldsTheFigureInItsAnimation)
{
    Testing::CombatStageWorld world;
    using Animations = AnimationParameterSetUp::Animations;
    // The last two cases end in "idle" for different reasons: the controller has no parameter or
    // state for a counter, while for the revival it has a "rez" parameter but no state.
    const struct
    {
        Animations value;
        const char* state;
    } cases[] = {
        {Animations::idle, "idle"},
        {Animations::move, "move"},
        {Animations::attackPhysical, "attack physical"},
        {Animations::damage, "damage"},
        {Animations::critDamage, "critDamage"},
        {Animations::death, "death"},
        // The figure has no counter, and a revival is not held.
        {Animations::counter, "idle"},
        {Animations::rez, "idle"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.state);
        // Every round adds a figure of its own, so no state or parameter carries over from the
        // case before.
        Engine::Animator& animator = Figure(world, test.state);
        animator.Object().AddComponent<AnimationParameterSetUp>().value = test.value;
        world.screens.Frames(3);
        EXPECT_EQ(animator.CurrentState(), test.state);
        // A blow that has played out starts again.
        world.screens.Frames(40);
        // The blow, the hit and the critical hit leave for idle when their half second clips end,
        // so finding them here takes a preview that sets them off again. Death has no way out, and
        // idle and move loop.
        EXPECT_EQ(animator.CurrentState(), test.state);
    }
}

TEST(FighterAnimationTest, ATurnGaugeFlashesOnceEachTimeItFills)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject& gauge = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Gauge");
    auto& back = gauge.AddComponent<Engine::UISprite>();
    back.color = {0.2F, 0.2F, 0.2F, 1.0F};
    Engine::SceneObject& fillObject = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Fill");
    fillObject.SetParent(&gauge);
    auto& fill = fillObject.AddComponent<Engine::UISprite>();
    fill.color = {1.0F, 0.8F, 0.3F, 1.0F};
    auto& bar = gauge.AddComponent<Engine::UIProgressBar>();
    bar.foregroundWidget = fill.HandleAs<Engine::UIWidget>();
    // The flash is handed only the background. The fill is named just on the bar of the same
    // object, yet its colour is expected to flash as well.
    auto& flash = gauge.AddComponent<Scripts::InitiativeVFX>();
    flash.background = back.HandleAs<Engine::UIWidget>();
    flash.actionColor = {1.0F, 1.0F, 1.0F, 1.0F};
    // An uneven scale shows that only the height grows and that the flash returns to the object's
    // own scale, not to 1.
    gauge.GetTransform().SetLocalScale({2.0F, 0.5F, 1.0F});
    const Engine::Color ownBack = back.color;
    const Engine::Color ownFill = fill.color;
    // The look counts as normal only when everything the flash touches is back. The comparisons
    // are exact, so the old values have to be restored as they were.
    const auto normal = [&]
    {
        return !flash.flashing() && back.color == ownBack && fill.color == ownFill &&
               gauge.GetTransform().LocalScale() == glm::vec3(2.0F, 0.5F, 1.0F);
    };

    bar.SetValue(0.6F);
    world.screens.Frames(3);
    EXPECT_TRUE(normal()) << "filling";
    bar.SetValue(1.0F);
    world.screens.Frames(1);
    EXPECT_TRUE(flash.flashing());
    EXPECT_EQ(fill.color, flash.actionColor);
    EXPECT_EQ(back.color, flash.actionColor);
    // The height goes from 0.5 to 0.5 * 1.25 = 0.625, while width and depth stay.
    EXPECT_EQ(gauge.GetTransform().LocalScale(), glm::vec3(2.0F, 0.625F, 1.0F)) << "a quarter taller";
    world.screens.Frames(40);
    EXPECT_TRUE(normal()) << "the flash is over and the full bar stays as it is";

    // Emptied halfway through its flash, the bar gets its look back and flashes at its next fill.
    bar.SetValue(0.0F);
    // The empty bar gets a frame of its own before it is filled again, so that the flash can
    // notice it and be ready for the next fill.
    world.screens.Frames(1);
    bar.SetValue(1.0F);
    world.screens.Frames(5);
    EXPECT_TRUE(flash.flashing()) << "a new fill";
    bar.SetValue(0.2F);
    world.screens.Frames(1);
    // Dropping below full ends the flash at once; the bar need not reach 0 for that.
    EXPECT_TRUE(normal()) << "emptied during the flash";
}

} // namespace
