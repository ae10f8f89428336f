/*
 * Walks the component lists of five engine modules and checks that the registry gives back each
 * listed type under its name, and that an object made from a type reports that type's own table.
 * It then calls one operation by name on a live particle system, to show that a text argument
 * arrives as a number.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioTypes.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Particles/ParticlesTypes.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tiles/TilesTypes.h"

using namespace Engine;

TEST(DrawingTypesTest, EveryDrawingComponentIsKnownByNameAndMadeWithItsOwnTable)
{
    ComponentRegistry registry;
    const std::span<const ComponentTypeGetter> lists[] = {RenderComponentTypes(), ParticleComponentTypes(),
                                                          TileComponentTypes(), PhysicsComponentTypes(),
                                                          AudioComponentTypes()};
    for (const auto& list : lists)
    {
        registry.Add(list);
    }
    for (const auto& list : lists)
    {
        for (ComponentTypeGetter getter : list)
        {
            const ComponentType& type = getter();
            // Compares addresses, so two different types sharing one name would fail here: the
            // registry returns a single type for a name.
            EXPECT_EQ(registry.Find(type.Name()), &type) << type.Name();
            if (type.create != nullptr)
            {
                // A class that forgot its own table would report its base's.
                EXPECT_EQ(&type.create()->Type(), &type.table()) << type.Name();
            }
        }
    }
    // Abstract bases are named but not made.
    EXPECT_EQ(registry.Find("Drawable")->create, nullptr);
    EXPECT_EQ(registry.Find("Collider2D")->create, nullptr);

    // Bound calls reach the drawing operations with converted arguments.
    SceneManager manager;
    SceneObject& object = manager.ActiveScene().CreateObject("Sparks");
    auto& sparks = object.AddComponent<ParticleSystem>();
    // The count after Emit is compared exactly, so the system must hold no particles before the
    // call.
    sparks.Stop(true);
    const OperationInfo* emit = registry.FindOperation(sparks, "Emit");
    ASSERT_NE(emit, nullptr);
    // The argument is the text "3"; the bound call turns it into the number of particles to emit.
    const Core::Value three("3");
    EXPECT_TRUE(emit->invoke(&sparks, CallArgument{.value = &three}));
    EXPECT_EQ(sparks.ParticleCount(), 3);
    EXPECT_NE(registry.FindOperation(sparks, "SetEnabled"), nullptr);
}
