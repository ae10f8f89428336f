/*
 * Works out how many picture pixels one design unit covers and puts that on the root's transform,
 * so the widgets below inherit it. Enabling registers the root with the UISystem and refreshes at
 * once.
 */
#include "Engine/Widgets/UIRoot.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UISystem.h"

namespace Engine
{

void UIRoot::Refresh(glm::ivec2 screen)
{
    // A picture or design size of zero or less would give a useless scale or a division by zero,
    // so the last good values stay.
    if (screen.x <= 0 || screen.y <= 0 || manualWidth <= 0 || manualHeight <= 0)
    {
        return;
    }
    const float byWidth = static_cast<float>(screen.x) / static_cast<float>(manualWidth);
    const float byHeight = static_cast<float>(screen.y) / static_cast<float>(manualHeight);
    // Height decides when only fitHeight is set, and also when neither fit is.
    float scale = byHeight;
    if (fitWidth && fitHeight)
    {
        // A 1080 by 2400 picture with a 540 by 960 design gives 2 and 2.5; the smaller, 2, keeps
        // the whole design visible, and the picture measures 540 by 1200 units.
        scale = std::min(byWidth, byHeight);
    }
    else if (fitWidth)
    {
        scale = byWidth;
    }
    m_scale = scale;
    m_screenUnits = glm::vec2(screen) / scale;
    const glm::vec3 wanted(scale);
    Transform& transform = Object().GetTransform();
    // Only a real change touches the transform, so a still frame moves nothing.
    if (transform.LocalScale() != wanted)
    {
        transform.SetLocalScale(wanted);
    }
}

void UIRoot::OnEnable()
{
    UISystem& system = UISystem::Of(Manager());
    system.Add(*this);
    Refresh(system.ScreenSize());
}

void UIRoot::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
}

QUARRIN_DEFINE_COMPONENT(UIRoot, "Engine.UIRoot", Component,
                         QUARRIN_FIELDS(Field<&UIRoot::manualWidth>("manualWidth", 0),
                                        Field<&UIRoot::manualHeight>("manualHeight", 0),
                                        Field<&UIRoot::fitWidth>("fitWidth", 0),
                                        Field<&UIRoot::fitHeight>("fitHeight", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
