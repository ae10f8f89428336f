/*
 * Binds widgets to model values: a change under a view's search key sets a colour, palette, bar
 * value, layout, texture, sprite or alpha. A handler first deals with an event that carries no
 * modified value, then unboxes the value and, for assets, starts a load whose result is applied in
 * a callback. Values and loads can arrive later than the event, so callbacks look the widget up
 * again before touching it. Loads run in numbered slots, which lets a newer value displace an
 * older load. The sprite view with a palette uses two slots, and its sprite and palette may arrive
 * in either order.
 */
#include "ModelBinding/Views/UIModelWidgetViews.h"

#include "Engine/Scene/SceneManager.h"

#include <algorithm>

#include "Engine/Content/Asset.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "ModelBinding/Views/ViewLoads.h"

namespace ModelBinding
{

using ViewLoads::SpriteOf;
using ViewLoads::TextureOf;

namespace
{
// Slot numbers for AwaitLatest and CancelPending. Sprite and palette have one each, so that
// cancelling or replacing a load of one leaves the other running.
constexpr int MAIN_LOAD = 0;
constexpr int PALETTE_LOAD = 1;

/// The sprite widget drawn through the shared palette material of its sprite's texture. Panels gather their
/// widgets afresh every frame, so a changed material shows without marking the panel.
void ApplyPaletteTo(Engine::UISprite& widget, const std::shared_ptr<Engine::Texture>& palette)
{
    // Without a sprite there is no texture to pair with the palette, so the widget keeps the
    // material it has. Callers may therefore call this before both parts are there.
    if (widget.sprite == nullptr || palette == nullptr)
    {
        return;
    }
    widget.material = EngineLib::MaterialCache::GetMaterial(widget.sprite->texture, palette,
                                                            EngineLib::MaterialCache::DEFAULT_SPRITE_MATERIAL_UI());
}
} // namespace

void UIModelColorKeyBoolView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    Engine::UIWidget* target = widget.Get();
    if (target == nullptr)
    {
        return;
    }
    // A missing value counts as false, so the widget takes colorIfKeyFalse instead of keeping its
    // last colour.
    if (!eventData.IsModified())
    {
        target->color = colorIfKeyFalse;
        return;
    }
    UnBoxValue<bool>(eventData,
                     [this](bool flag)
                     {
                         // The widget is fetched again because the value may be delivered after
                         // this handler has returned, when the pointer above could be stale.
                         if (Engine::UIWidget* shown = widget.Get())
                         {
                             shown->color = flag ? colorIfKeyTrue : colorIfKeyFalse;
                         }
                     });
}

void UIModelColorView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // A missing value leaves the last colour in place, unlike in UIModelColorKeyBoolView, which
    // falls back to its false colour.
    if (!eventData.IsModified() || m_widget.Get() == nullptr)
    {
        return;
    }
    UnBoxValue<std::string>(eventData,
                            [this](std::string colorId)
                            {
                                // The value is only an ID; the colour comes from the loaded
                                // definitions. The ID is captured by value, since the string
                                // passed to the outer callback is gone by the time the load
                                // completes.
                                AwaitLatest<std::shared_ptr<EngineLib::GameColorDefinition>>(
                                    MAIN_LOAD, EngineLib::GameColorDefinition::Load(),
                                    [this, colorId](std::shared_ptr<EngineLib::GameColorDefinition> colors)
                                    {
                                        Engine::UIWidget* target = m_widget.Get();
                                        // If the definitions didn't load or the widget has gone,
                                        // the colour stays as it was.
                                        if (colors == nullptr || target == nullptr)
                                        {
                                            return;
                                        }
                                        Engine::Color tint = colors->GetTintForColorID(colorId);
                                        // With m_ignoreAlpha set, only red, green and blue come
                                        // from the definition. A tint with alpha 1.0 on a widget
                                        // at 0.4 is applied with 0.4, so a fade set elsewhere
                                        // survives the colour change.
                                        if (m_ignoreAlpha)
                                        {
                                            tint.a = target->Alpha();
                                        }
                                        target->color = tint;
                                    });
                            });
}

void UIModelColorPaletteView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::shared_ptr<EngineLib::IndirectTexture>>(
        eventData,
        [this](std::shared_ptr<EngineLib::IndirectTexture> reference)
        {
            // The palette is paired with whichever sprite the widget holds when the load
            // completes, not the one it held when the event came. A palette that failed to load
            // changes nothing, as ApplyPaletteTo returns on null.
            AwaitLatest<std::shared_ptr<Engine::Texture>>(MAIN_LOAD, TextureOf(reference->LoadAsync()),
                                                          [this](std::shared_ptr<Engine::Texture> palette)
                                                          {
                                                              if (Engine::UISprite* target = m_widget.Get())
                                                              {
                                                                  ApplyPaletteTo(*target, palette);
                                                              }
                                                          });
        });
}

void UIModelProgressBarView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    // A value that is already there is set within this call. One that still has a task pending
    // goes through UnBoxValue below and reaches the bar once it is delivered; until then the bar
    // keeps its old value.
    if (Engine::UIProgressBar* bar = m_widget.Get(); bar != nullptr && eventData.PendingTask() == std::nullopt)
    {
        // Anything that is no number shows an empty bar rather than the last value.
        const float value = eventData.UnBoxValue<float>(0.0F);
        // The bar takes a fraction from 0 to 1: 1.7 is shown as 1.0 and -0.2 as 0.0. The delayed
        // path clamps in the same way, so keep the two alike.
        bar->SetValue(std::clamp(value, 0.0F, 1.0F));
        return;
    }
    UnBoxValue<float>(eventData,
                      [this](float value)
                      {
                          if (Engine::UIProgressBar* shown = m_widget.Get())
                          {
                              shown->SetValue(std::clamp(value, 0.0F, 1.0F));
                          }
                      });
}

void UIModelRepositionerView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // The value itself is never read; its change is just the signal to lay the children out again.
    // Table and grid are checked separately, so either one or both may be set.
    if (!eventData.IsModified())
    {
        return;
    }
    if (Engine::UITable* table = m_table.Get())
    {
        table->Reposition();
    }
    if (Engine::UIGrid* grid = m_grid.Get())
    {
        grid->Reposition();
    }
}

void UIModelTextureView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // A true result means the event has been dealt with and there is no texture to show. The slot
    // number goes along because a load started for an earlier value may still be running in it.
    if (DisabledWhenAbsent(m_widget.Get(), eventData, MAIN_LOAD))
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // Three kinds of value are accepted, tried in this order: a
                                // reference to load, a text address to look up in the catalog, and
                                // a texture asset that is already loaded. Any other kind leaves
                                // the widget as it is.
                                if (auto reference = value.GetObject<EngineLib::IndirectTexture>())
                                {
                                    AwaitLatest<std::shared_ptr<Engine::Texture>>(
                                        MAIN_LOAD, TextureOf(reference->LoadAsync()),
                                        [this](std::shared_ptr<Engine::Texture> texture) { Show(texture); });
                                    return;
                                }
                                if (const std::string* address = value.GetText(); address != nullptr)
                                {
                                    auto catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
                                    // Without a catalog an address can't be resolved, so the
                                    // widget keeps its present texture.
                                    if (catalog == nullptr)
                                    {
                                        return;
                                    }
                                    AwaitLatest<std::shared_ptr<Engine::Texture>>(
                                        MAIN_LOAD, TextureOf(catalog->LoadAssetAsync<Engine::TextureAsset>(*address)),
                                        [this](std::shared_ptr<Engine::Texture> texture) { Show(texture); });
                                    return;
                                }
                                if (auto asset = value.GetObject<Engine::TextureAsset>())
                                {
                                    // This texture needs no load, but one for an earlier value may
                                    // still be under way. Unless it is cancelled, it would finish
                                    // later and replace the newer texture.
                                    CancelPending(MAIN_LOAD);
                                    Show(asset->texture);
                                }
                            });
}

void UIModelTextureView::Show(const std::shared_ptr<Engine::Texture>& texture)
{
    // A load that failed leaves the widget as it was.
    Engine::UITexture* widget = m_widget.Get();
    if (widget == nullptr || texture == nullptr)
    {
        return;
    }
    widget->texture = texture;
    // An earlier event without a value may have disabled the widget, so a texture that arrives
    // also turns it on again.
    widget->SetEnabled(true);
}

namespace
{
/// The sprite at "address", or the one named "name" among those at "sheet" for "sheet[name]".
Core::Task<std::shared_ptr<Engine::SpriteAsset>> SpriteAt(std::shared_ptr<EngineLib::IAssetCatalogManager> catalog,
                                                          const std::string& address)
{
    // For "icons[sword]" the bracket is at 5 and the size is 12, so the sheet is the first 5
    // characters, "icons", and the name is the 12 - 5 - 2 = 5 characters from position 6, "sword".
    // The 2 stands for the two brackets. The first '[' decides, so a sheet address can't contain
    // one itself.
    const std::size_t open = address.find('[');
    // Both brackets are needed: "icons[sword" and "sword]" are loaded whole, as plain addresses.
    if (open == std::string::npos || !address.ends_with(']'))
    {
        return catalog->LoadAssetAsync<Engine::SpriteAsset>(address);
    }
    return EngineLib::Detail::LoadSubAsset<Engine::SpriteAsset>(catalog, address.substr(0, open),
                                                                address.substr(open + 1, address.size() - open - 2));
}
} // namespace

void UIModelSpriteView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (DisabledWhenAbsent(m_widget.Get(), eventData, MAIN_LOAD))
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // The loaded asset is tried first, then a reference, then text.
                                // The first two return early, so the code after them deals only
                                // with addresses.
                                if (auto asset = value.GetObject<Engine::SpriteAsset>())
                                {
                                    // Stops a load for an earlier value from finishing later and
                                    // covering this sprite.
                                    CancelPending(MAIN_LOAD);
                                    Show(asset->sprite);
                                    return;
                                }
                                if (auto reference = value.GetObject<EngineLib::IndirectSprite>())
                                {
                                    AwaitLatest<std::shared_ptr<Engine::Sprite>>(
                                        MAIN_LOAD, SpriteOf(reference->LoadAsync()),
                                        [this](std::shared_ptr<Engine::Sprite> sprite) { Show(sprite); });
                                    return;
                                }
                                const std::string* address = value.GetText();
                                auto catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
                                // An empty address is ignored without a load and, like a value
                                // that isn't text, leaves the present sprite in place.
                                if (address == nullptr || address->empty() || catalog == nullptr)
                                {
                                    return;
                                }
                                AwaitLatest<std::shared_ptr<Engine::Sprite>>(
                                    MAIN_LOAD, SpriteOf(SpriteAt(catalog, *address)),
                                    [this](std::shared_ptr<Engine::Sprite> sprite) { Show(sprite); });
                            });
}

void UIModelSpriteView::Show(const std::shared_ptr<Engine::Sprite>& sprite)
{
    // A load that failed leaves the widget as it was.
    Engine::UISprite* widget = m_widget.Get();
    if (widget == nullptr || sprite == nullptr)
    {
        return;
    }
    // Only the sprite is exchanged; the widget's material isn't touched here, whereas
    // UIModelEngineSpriteView::ShowSprite rebuilds it for each new sprite.
    widget->sprite = sprite;
    widget->SetEnabled(true);
}

void UIModelEngineSpriteView::StartView()
{
    // The base view starts first, then the palette listener is added. The palette key is optional:
    // when it is empty, OnPalette isn't registered and the view works as a plain sprite view.
    ModelKeySearchView::StartView();
    if (!m_paletteSearchKey.empty())
    {
        RegisterKeyChangeListener(m_paletteSearchKey, PaletteCallback(), true);
    }
}

void UIModelEngineSpriteView::EndView()
{
    // Sprite and palette are forgotten, so a view that is started again doesn't colour its first
    // sprite with an old palette. m_spriteFrame may stay, because OnPalette checks m_spriteAsset
    // before it compares frames.
    m_spriteAsset = nullptr;
    m_paletteMapAsset = nullptr;
    // Key and callback have to match those given in StartView for the listener to be found, so
    // m_paletteSearchKey should not change while the view is running.
    UnregisterKeyChangeListener(m_paletteSearchKey, PaletteCallback());
    ModelKeySearchView::EndView();
}

void UIModelEngineSpriteView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (DisabledWhenAbsent(m_widget.Get(), eventData, MAIN_LOAD))
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // Only a loaded asset or a reference is accepted here; a text
                                // address, which UIModelSpriteView would look up, has no effect.
                                if (auto asset = value.GetObject<Engine::SpriteAsset>())
                                {
                                    CancelPending(MAIN_LOAD);
                                    ShowSprite(asset->sprite);
                                    return;
                                }
                                if (auto reference = value.GetObject<EngineLib::IndirectSprite>())
                                {
                                    AwaitLatest<std::shared_ptr<Engine::Sprite>>(
                                        MAIN_LOAD, SpriteOf(reference->LoadAsync()),
                                        [this](std::shared_ptr<Engine::Sprite> sprite) { ShowSprite(sprite); });
                                }
                            });
}

void UIModelEngineSpriteView::ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite)
{
    Engine::UISprite* widget = m_widget.Get();
    if (widget == nullptr || sprite == nullptr)
    {
        return;
    }
    // The sprite and the frame it came in are kept for OnPalette, which uses them to tell a sprite
    // that has just arrived from one shown earlier.
    m_spriteAsset = sprite;
    m_spriteFrame = Manager().Clock().frameCount;
    widget->sprite = sprite;
    widget->SetEnabled(true);
    // The old material was made for the previous sprite's texture, so it is cleared before the
    // palette is applied again. With no palette held it stays null and the sprite is drawn without
    // one.
    widget->material = nullptr;
    ApplyPalette();
}

void UIModelEngineSpriteView::ApplyPalette()
{
    // Called from both sides, when a sprite is shown and when a palette has loaded, so whichever
    // comes second builds the material. With only one of them there, nothing happens.
    if (Engine::UISprite* widget = m_widget.Get(); widget != nullptr && m_paletteMapAsset != nullptr)
    {
        ApplyPaletteTo(*widget, m_paletteMapAsset);
    }
}

void UIModelEngineSpriteView::OnPalette(const BlackboardValueEventData& eventData)
{
    Engine::UISprite* widget = m_widget.Get();
    if (widget == nullptr)
    {
        return;
    }
    // Every palette event hides the sprite until a palette is known or a sprite comes again. A palette that
    // goes away in the frame its sprite came (an item filled afresh with a look that has none) leaves that
    // sprite shown.
    widget->material = nullptr;
    if (!eventData.IsModified())
    {
        // The running load is cancelled first, since its callback would otherwise bring back a
        // palette the model no longer has.
        CancelPending(PALETTE_LOAD);
        m_paletteMapAsset = nullptr;
        // If the sprite came in frame 120 and the palette goes away in frame 120, the sprite stays
        // visible. If the palette goes away in frame 121, the widget is hidden until a sprite or
        // palette arrives.
        widget->SetEnabled(m_spriteAsset != nullptr && m_spriteFrame == Manager().Clock().frameCount);
        return;
    }
    // Hidden while the palette loads, so the sprite isn't seen for some frames in its unpaletted
    // colours. The load's callback shows it again, as does a new sprite through ShowSprite.
    widget->SetEnabled(false);
    // PALETTE_LOAD is passed here too, so that unboxing the palette value is kept apart from the
    // sprite's slot.
    UnBoxValue<Core::Value>(
        eventData,
        [this](const Core::Value& value)
        {
            if (auto reference = value.GetObject<EngineLib::IndirectTexture>())
            {
                AwaitLatest<std::shared_ptr<Engine::Texture>>(PALETTE_LOAD, TextureOf(reference->LoadAsync()),
                                                              [this](std::shared_ptr<Engine::Texture> palette)
                                                              {
                                                                  Engine::UISprite* shown = m_widget.Get();
                                                                  if (shown == nullptr)
                                                                  {
                                                                      return;
                                                                  }
                                                                  // The result is stored even when it is null: a
                                                                  // failed load drops the former palette and leaves
                                                                  // the widget hidden, and the next sprite is then
                                                                  // shown without a palette.
                                                                  m_paletteMapAsset = palette;
                                                                  if (palette != nullptr)
                                                                  {
                                                                      shown->SetEnabled(true);
                                                                      ApplyPalette();
                                                                  }
                                                              });
                return;
            }
            // A reference to something other than a texture clears the palette, so the next sprite
            // is drawn plain. A value that is no reference keeps the palette held so far. In both
            // cases the widget stays hidden for now.
            if (value.GetObject<EngineLib::IndirectReference>() != nullptr)
            {
                m_paletteMapAsset = nullptr;
            }
        },
        false, PALETTE_LOAD);
}

void UIModelWidgetAlphaView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    Engine::UIWidget* target = widget.Get();
    if (target == nullptr)
    {
        return;
    }
    // A missing value is treated like false, so the widget doesn't keep the alpha of the last
    // value.
    if (!eventData.IsModified())
    {
        target->SetAlpha(alphaIfKeyFalse);
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                Engine::UIWidget* shown = widget.Get();
                                if (shown == nullptr)
                                {
                                    return;
                                }
                                // The flag is tried before the number, so true and false select
                                // the two configured alphas. With alphaIfKeyTrue at 1.0 and
                                // alphaIfKeyFalse at 0.3, false gives 0.3, while a number such as
                                // 0.5 is used directly.
                                if (const bool* flag = value.Get<bool>())
                                {
                                    shown->SetAlpha(*flag ? alphaIfKeyTrue : alphaIfKeyFalse);
                                    return;
                                }
                                // The number is passed on without clamping, unlike the progress
                                // bar's value. A value that is neither flag nor number leaves the
                                // alpha unchanged.
                                if (auto alpha = EngineLib::ModelContextUtility::UnBox<float>(value, false))
                                {
                                    shown->SetAlpha(*alpha);
                                }
                            });
}

// Each view is registered under a quoted type name with ModelKeySearchView as its base, and its
// fields under quoted names. These strings are separate from the C++ identifiers, so renaming a
// class or member doesn't change them; a new field needs its own entry in the list.
QUARRIN_DEFINE_COMPONENT(
    UIModelCalendarView, "ModelBinding.UIModelCalendarView", ModelKeySearchView,
    QUARRIN_FIELDS(Field<&UIModelCalendarView::m_statefulObjectComponent>("m_statefulObjectComponent", 0)),
    QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelColorKeyBoolView, "ModelBinding.UIModelColorKeyBoolView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelColorKeyBoolView::widget>("widget", 0),
                                        Field<&UIModelColorKeyBoolView::colorIfKeyTrue>("colorIfKeyTrue", 0),
                                        Field<&UIModelColorKeyBoolView::colorIfKeyFalse>("colorIfKeyFalse", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelColorView, "ModelBinding.UIModelColorView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelColorView::m_widget>("m_widget", 0),
                                        Field<&UIModelColorView::m_ignoreAlpha>("m_ignoreAlpha", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelColorPaletteView, "ModelBinding.UIModelColorPaletteView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelColorPaletteView::m_widget>("m_widget", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelProgressBarView, "ModelBinding.UIModelProgressBarView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelProgressBarView::m_widget>("m_widget", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelRepositionerView, "ModelBinding.UIModelRepositionerView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelRepositionerView::m_table>("m_table", 0),
                                        Field<&UIModelRepositionerView::m_grid>("m_grid", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelTextureView, "ModelBinding.UIModelTextureView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelTextureView::m_widget>("m_widget", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelSpriteView, "ModelBinding.UIModelSpriteView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelSpriteView::m_widget>("m_widget", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelEngineSpriteView, "ModelBinding.UIModelEngineSpriteView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelEngineSpriteView::m_paletteSearchKey>("m_paletteSearchKey", 0),
                                        Field<&UIModelEngineSpriteView::m_widget>("m_widget", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelWidgetAlphaView, "ModelBinding.UIModelWidgetAlphaView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelWidgetAlphaView::widget>("widget", 0),
                                        Field<&UIModelWidgetAlphaView::alphaIfKeyTrue>("alphaIfKeyTrue", 0),
                                        Field<&UIModelWidgetAlphaView::alphaIfKeyFalse>("alphaIfKeyFalse", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
