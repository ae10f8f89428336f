/*
 * Drives a component that sets scene objects active or inactive by a named condition. The fixture
 * aims the hero's context at a target, the condition reads that target, and the component checks
 * it on activation. When the check fails and retrying is on, the component subscribes, and a later
 * inventory change makes it check again.
 */
#include <gtest/gtest.h>

#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/States/ConditionalActivation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace
{

class ConditionalActivationTest : public ::testing::Test
{
protected:
    ConditionalActivationTest()
    {
        world.entities.world.StartNewPlayer();
        hero = world.entities.Hero();
        world.session->playerLoadout.SetValue(hero);
        // The "Weapons" condition asks whether the context's target is tagged as a weapon.
        hero->context->Set("Target", Core::Value(hero));
    }

    // The holder is inactive while the fields are filled in, because the component runs its check
    // as soon as it is activated; on an active holder it would run with the condition still unset.
    ModelBinding::SceneObjectsActivateOnCondition& Make(bool activate, bool keepTrying)
    {
        Engine::SceneObject& holder = world.scenes.ActiveScene().CreateObject("Holder");
        holder.SetActive(false);
        auto& component = holder.AddComponent<ModelBinding::SceneObjectsActivateOnCondition>();
        component.condition = "Weapons";
        component.activate = activate;
        component.keepTrying = keepTrying;
        component.sceneObjects = {shown.GetHandle()};
        holder.SetActive(true);
        return component;
    }

    Testing::ConversionWorld world;
    Core::EntityPtr hero;
    // Declared after `world`, whose active scene creates it.
    Engine::SceneObject& shown = world.scenes.ActiveScene().CreateObject("Shown");
};

} // namespace

TEST_F(ConditionalActivationTest, ObjectsFollowTheConditionAndAFailedOneIsTriedAgainOnInventoryChanges)
{
    const auto& hidden = Make(true, true);
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_TRUE(hidden.IsSubscribed());

    auto sword = world.entities.world.data.Add<Core::Data::EntityDefinition>("Blade");
    sword->tags = {"Weapon"};
    auto blade = std::make_shared<Core::EntityInstance>(Core::GetID("Blade"), world.entities.world.data.reference);
    hero->context->Set("Target", Core::Value(blade));
    EXPECT_FALSE(shown.ActiveSelf());
    // The new target alone triggered no check; the new inventory does, and only then does Blade's
    // tag count.
    world.session->playerInventory.SetValue(std::make_shared<std::vector<Core::Data::Obtainable>>());
    EXPECT_TRUE(shown.ActiveSelf());

    // Inverted, a holding condition hides the objects; what it shows is no failure, so it does not listen.
    const auto& inverted = Make(false, true);
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_FALSE(inverted.IsSubscribed());
}
