#pragma once
/// The top of a user interface: scales its object so that the design size
/// fills the picture, whatever the window's size or density.
///
/// With both fits on, the design rectangle fits inside the picture; with only
/// one, that dimension matches and the other follows the picture's shape.
/// Widgets below are laid out in design units, and text is drawn at the pixel
/// size this scale gives, so it stays sharp.

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"

namespace Engine
{

class UIRoot : public Component
{
    QUARRIN_COMPONENT(UIRoot)

public:
    int manualWidth = 540;
    int manualHeight = 960;
    bool fitWidth = true;
    bool fitHeight = true;

    /// Picture pixels per design unit.
    float PixelScale() const { return m_scale; }
    /// The picture's size in design units.
    glm::vec2 ScreenSizeInUnits() const { return m_screenUnits; }
    /// Scales to the picture now (the UI does it before every frame is drawn).
    void Refresh(glm::ivec2 screen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_scale = 1.0F;
    glm::vec2 m_screenUnits{540.0F, 960.0F};
};

} // namespace Engine
