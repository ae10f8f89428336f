/*
 * Flashes a progress bar when it fills. OnStart finds the bar and its two widgets and records
 * their colours and the object's scale; OnUpdate watches the bar's value, runs the timer and calls
 * Paint, which switches between the flash and the recorded look. The recording must come before
 * the first flash, or the flash itself would be taken for the normal look.
 */
#include "Scripts/Stages/Combat/InitiativeVFX.h"

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UIWidget.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(InitiativeVFX, "Scripts.InitiativeVFX", Engine::Component,
                         QUARRIN_FIELDS(Field<&InitiativeVFX::m_widget>("m_widget", 0),
                                        Field<&InitiativeVFX::foreground>("foreground", 0),
                                        Field<&InitiativeVFX::background>("background", 0),
                                        Field<&InitiativeVFX::flashTime>("flashTime", 0),
                                        Field<&InitiativeVFX::actionColor>("actionColor", 0)),
                         QUARRIN_OPERATIONS())

void InitiativeVFX::OnStart()
{
    if (m_widget.Get() == nullptr)
    {
        if (auto* bar = Object().GetComponent<Engine::UIProgressBar>())
        {
            m_widget = bar->HandleAs<Engine::UIProgressBar>();
        }
    }
    if (Engine::UIProgressBar* bar = m_widget.Get())
    {
        if (foreground.Get() == nullptr)
        {
            foreground = bar->foregroundWidget;
        }
        if (background.Get() == nullptr)
        {
            background = bar->backgroundWidget;
        }
    }
    if (const Engine::UIWidget* fill = foreground.Get())
    {
        // Recorded once. Paint writes these values back after each flash, so a colour given to the
        // widget later is lost at the next one.
        m_foreGroundColor = fill->color;
    }
    if (const Engine::UIWidget* back = background.Get())
    {
        m_backgroundColor = back->color;
    }
    m_locScale = Object().GetTransform().LocalScale();
}

void InitiativeVFX::Paint(bool flash)
{
    if (Engine::UIWidget* fill = foreground.Get())
    {
        fill->color = flash ? actionColor : m_foreGroundColor;
    }
    if (Engine::UIWidget* back = background.Get())
    {
        back->color = flash ? actionColor : m_backgroundColor;
    }
    Object().GetTransform().SetLocalScale(flash ? m_locScale * glm::vec3(1.0F, STRETCH, 1.0F) : m_locScale);
    m_colorChanged = flash;
}

void InitiativeVFX::OnUpdate()
{
    const Engine::UIProgressBar* bar = m_widget.Get();
    if (bar == nullptr)
    {
        return;
    }
    const bool full = bar->Value() >= 1.0F;
    if (full)
    {
        m_hasPlayed = true;
    }
    else if (!m_hasPlayed)
    {
        // Not full and no flash to finish: the timer stays at zero until the bar fills.
        return;
    }
    // With a flashTime of 0.5 and frames of 0.25 seconds, the first full frame brings the timer to
    // 0.25 and paints the flash; the second reaches 0.5 and takes it off.
    m_timer += Manager().Clock().deltaTime;
    if (!m_colorChanged)
    {
        Paint(true);
    }
    // Once the flash is over, it is painted and taken off again in the same frame: the bar keeps its own look.
    if (m_timer >= flashTime)
    {
        Paint(false);
    }
    if (!full)
    {
        // Emptied before the flash was over, the bar still gets its own look back.
        if (m_colorChanged)
        {
            Paint(false);
        }
        // Only a bar that drops below full gets here, so one that stays full does not start a
        // second flash.
        m_hasPlayed = false;
        m_timer = 0.0F;
    }
}

} // namespace Scripts
