#pragma once
/// A point and a box that designers place in a scene: a fitted collection
/// spreads its entries inside the box. At run time it only holds its values.

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"

namespace ModelBinding
{

class DesignerMarker final : public Engine::Component
{
    QUARRIN_COMPONENT(DesignerMarker)

public:
    Engine::Color color{1.0F, 0.92F, 0.016F, 1.0F};
    float sphereSize = 1.0F;
    /// Width x, height y, depth z.
    glm::vec3 squareSize{0.0F};
};

} // namespace ModelBinding
