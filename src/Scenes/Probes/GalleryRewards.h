#pragma once
/// The gallery's "Collect" button pays out a growing amount of gold, shown as floating text.

#include <span>

#include "Engine/Scene/Component.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Widgets/UIFloatingText.h"

namespace Scenes
{

class GalleryRewards final : public Engine::Component
{
    QUARRIN_COMPONENT(GalleryRewards)

public:
    Engine::Handle<Engine::UIFloatingText> floating;
    int step = 10;

    void Collect();

private:
    int m_total = 0;
};

/// The probes' own component types, for their templates.
std::span<const Engine::ComponentTypeGetter> ProbeComponentTypes();

} // namespace Scenes
