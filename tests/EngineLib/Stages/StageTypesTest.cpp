/*
 * Registers the component types of the render, stage, material, device scaler and audio lists in
 * one registry and checks that each type from the last four is found under its name.
 */
#include <gtest/gtest.h>

#include "Engine/Render/RenderTypes.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Audio/AudioTypes.h"
#include "EngineLib/DeviceScaler/DeviceScalerTypes.h"
#include "EngineLib/Materials/MaterialsTypes.h"
#include "EngineLib/Stages/StagesTypes.h"

TEST(StageTypesTest, EngineLibComponentsAreKnownByNameAndMadeWithTheirOwnTables)
{
    Engine::ComponentRegistry registry;
    registry.Add(Engine::RenderComponentTypes());
    const std::span<const Engine::ComponentTypeGetter> lists[] = {
        EngineLib::StageComponentTypes(), EngineLib::MaterialComponentTypes(), EngineLib::DeviceScalerComponentTypes(),
        EngineLib::AudioComponentTypes()};
    for (const auto& list : lists)
    {
        registry.Add(list);
    }
    for (const auto& list : lists)
    {
        for (Engine::ComponentTypeGetter getter : list)
        {
            const Engine::ComponentType& type = getter();
            // Compares addresses, so two types that share a name would fail here.
            EXPECT_EQ(registry.Find(type.Name()), &type) << type.Name();
            if (type.create != nullptr)
            {
                // A component that didn't bring its own table would report another type's here;
                // types without a create function can't be made and are skipped.
                EXPECT_EQ(&type.create()->Type(), &type.table()) << type.Name();
            }
        }
    }
    // Authored references name components of the right kind.
    const Core::Fields::FieldInfo* renderer = registry.Find("CharacterRenderer")->table().FindField("m_spriteRenderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->type->custom->name, std::string_view("component reference"));
}
