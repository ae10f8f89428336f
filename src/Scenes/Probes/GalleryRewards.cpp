/*
 * Keeps a running total of gold and shows that total through the linked floating text at each
 * collection; the type list makes the component known to a registry.
 */
#include "Scenes/Probes/GalleryRewards.h"

#include <string>

#include "Engine/Templates/FieldKinds.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(GalleryRewards, "Scenes.GalleryRewards", Engine::Component,
                         QUARRIN_FIELDS(Field<&GalleryRewards::floating>("floating", 0),
                                        Field<&GalleryRewards::step>("step", 0)),
                         QUARRIN_OPERATIONS(Operation<&GalleryRewards::Collect>("Collect")))

void GalleryRewards::Collect()
{
    // With the default step of 10, three calls show +10, +20 and +30.
    m_total += step;
    if (Engine::UIFloatingText* text = floating.Get())
    {
        text->Add("+" + std::to_string(m_total) + " gold", {0.98F, 0.66F, 0.25F, 1.0F}, 0.6F);
    }
}

std::span<const Engine::ComponentTypeGetter> ProbeComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&GalleryRewards::StaticComponentType};
    return TYPES;
}

} // namespace Scenes
