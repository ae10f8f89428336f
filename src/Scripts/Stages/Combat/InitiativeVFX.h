#pragma once
/// The flourish of a leader's turn gauge on the combat HUD: when the bar
/// fills, its fill and its back take the action colour and the bar stands a
/// quarter taller for `flashTime`, once per fill. A bar that empties again
/// gets its own look back and flashes at its next fill.

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class UIProgressBar;
class UIWidget;
} // namespace Engine

namespace Scripts
{

class InitiativeVFX final : public Engine::Component
{
    QUARRIN_COMPONENT(InitiativeVFX)

public:
    static constexpr float STRETCH = 1.25F;

    /// The bar on the same object when the template names none; its fill and back when these name none.
    Engine::Handle<Engine::UIProgressBar> m_widget;
    Engine::Handle<Engine::UIWidget> foreground;
    Engine::Handle<Engine::UIWidget> background;
    float flashTime = 0.5F;
    Engine::Color actionColor{1.0F, 1.0F, 1.0F, 1.0F};

    bool flashing() const { return m_colorChanged; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Paint(bool flash);

    bool m_hasPlayed = false;
    bool m_colorChanged = false;
    Engine::Color m_foreGroundColor;
    Engine::Color m_backgroundColor;
    glm::vec3 m_locScale{1.0F};
    float m_timer = 0.0F;
};

} // namespace Scripts
