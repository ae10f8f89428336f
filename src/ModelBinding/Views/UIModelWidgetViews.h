#pragma once
/// Views that show their key directly on one widget: colour, palette, alpha,
/// progress, layout, texture and sprite. Each ignores values of a kind it does
/// not show, and loads (textures, sprites, palettes, the colour table) are the
/// view's own routines: the last one started is the one shown, and a view
/// that goes away before a load ends never touches its widget.

#include <memory>
#include <string>

#include "Engine/Render/Color.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"
#include "ModelBinding/States/StatefulObject.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

/// Carries a stateful object for calendar screens; what it should drive is not decided, so updates do nothing.
class UIModelCalendarView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelCalendarView)

public:
    Engine::Handle<StatefulObject> m_statefulObjectComponent;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData&) override {}
};

/// One colour for a true flag, another for false or no value.
class UIModelColorKeyBoolView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelColorKeyBoolView)

public:
    Engine::Handle<Engine::UIWidget> widget;
    Engine::Color colorIfKeyTrue{1.0F, 1.0F, 1.0F, 1.0F};
    Engine::Color colorIfKeyFalse{1.0F, 0.0F, 0.0F, 1.0F};

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A colour id of the game's colour table ("CanAfford") as the widget's tint.
class UIModelColorView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelColorView)

public:
    Engine::Handle<Engine::UIWidget> m_widget;
    bool m_ignoreAlpha = false;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A palette texture for a sprite widget.
class UIModelColorPaletteView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelColorPaletteView)

public:
    Engine::Handle<Engine::UISprite> m_widget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A number in 0..1 as the bar's value; anything that is no number shows 0.
class UIModelProgressBarView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelProgressBarView)

public:
    Engine::Handle<Engine::UIProgressBar> m_widget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// Lays out a table and a grid again whenever its key changes (a list was refilled).
class UIModelRepositionerView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelRepositionerView)

public:
    Engine::Handle<Engine::UITable> m_table;
    Engine::Handle<Engine::UIGrid> m_grid;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A texture reference, a content address or a texture; no value hides the widget.
class UIModelTextureView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelTextureView)

public:
    Engine::Handle<Engine::UITexture> m_widget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Show(const std::shared_ptr<Engine::Texture>& texture);
};

/// A sprite by name: a content address, "sheet[name]" for one sprite of a sheet, or a reference to a sprite;
/// no value hides the widget.
class UIModelSpriteView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelSpriteView)

public:
    Engine::Handle<Engine::UISprite> m_widget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Show(const std::shared_ptr<Engine::Sprite>& sprite);
};

/// A sprite (or a reference to one) with an optional palette from a second key.
class UIModelEngineSpriteView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelEngineSpriteView)

public:
    UIModelEngineSpriteView() { m_key = "icon"; }

    std::string m_paletteSearchKey = "colorPalette";
    Engine::Handle<Engine::UISprite> m_widget;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void OnPalette(const BlackboardValueEventData& eventData);
    void ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite);
    void ApplyPalette();
    EngineLib::ContextKeyChangedCallback PaletteCallback() { return {this, &UIModelEngineSpriteView::OnPalette}; }

    std::shared_ptr<Engine::Sprite> m_spriteAsset;
    std::shared_ptr<Engine::Texture> m_paletteMapAsset;
    /// The frame in which the shown sprite arrived; -1 before any.
    std::int64_t m_spriteFrame = -1;
};

/// A flag picks one of two alphas; a number is the alpha itself.
class UIModelWidgetAlphaView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelWidgetAlphaView)

public:
    Engine::Handle<Engine::UIWidget> widget;
    float alphaIfKeyTrue = 1.0F;
    float alphaIfKeyFalse = 1.0F;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

} // namespace ModelBinding
