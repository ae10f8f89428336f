#pragma once
/// A widget that shows a sprite: whole, nine-sliced to its size, or filled
/// partly (a bar or a dial), optionally through a material (palettes).
/// Without a sprite it is a flat rectangle of its colour.

#include <memory>

#include "Engine/Render/Texture.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

class Material;

class UISprite : public UIWidget
{
    QUARRIN_COMPONENT(UISprite)

public:
    enum class SpriteType
    {
        Simple,
        /// Corners keep their size, edges and middle stretch.
        Sliced,
        /// Only `fillAmount` of the sprite shows.
        Filled,
    };
    enum class FillDirection
    {
        Horizontal,
        Vertical,
        /// Clockwise from the top.
        Radial360,
    };

    std::shared_ptr<Sprite> sprite;
    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    /// Fills from the right (or top, or anticlockwise) instead.
    bool invert = false;
    /// Design units per sprite pixel of the sliced borders.
    float borderScale = 1.0F;
    /// Drawn through this material when set (its texture replaces the sprite's, as palettes do).
    std::shared_ptr<Material> material;

    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    /// Sizes the widget to the sprite's own pixels.
    void MakePixelPerfect();

    void Fill(const UIDrawContext& context) override;

private:
    float m_fillAmount = 1.0F;
};

/// A widget that shows a whole texture, or a part of it given in 0..1.
class UITexture : public UIWidget
{
    QUARRIN_COMPONENT(UITexture)

public:
    std::shared_ptr<Texture> texture;
    /// Left, top, width, height in 0..1 of the texture.
    glm::vec4 uvRect{0.0F, 0.0F, 1.0F, 1.0F};
    std::shared_ptr<Material> material;

    void Fill(const UIDrawContext& context) override;
};

} // namespace Engine
