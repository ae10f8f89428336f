#pragma once
/// Small helpers over the toolkit's tweens, labels, sprites and roots: tweens
/// played as a group, showing and hiding an object through its tween, tweens
/// restarted on enable, label text with a typewriter restart, palette
/// materials, and a scene's widgets moved under the screen manager's root.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class Material;
class SceneObject;
class Texture;
class UIRoot;
class UILabel;
class UISprite;
class UITweener;
} // namespace Engine

namespace Scripts
{

/// Tweens played together.
class TweenCtrl final : public Engine::Component
{
    QUARRIN_COMPONENT(TweenCtrl)

public:
    std::vector<Engine::Handle<Engine::UITweener>> tweens;

    /// Each tween forward, then back to its beginning, in list order.
    void EnableTween();
    void PlayReverse();
    void AddToTweenCtrl(Engine::UITweener& tween);
};

/// Adds its tween to a group when it starts.
class AddToTweenControl final : public Engine::Component
{
    QUARRIN_COMPONENT(AddToTweenControl)

public:
    Engine::Handle<TweenCtrl> tweenCtrl;
    Engine::Handle<Engine::UITweener> tween;

protected:
    void OnStart() override;
};

/// Plays its tweens from the beginning whenever it is enabled; all tweens of its own object when none are set.
class ResetTweensOnEnable final : public Engine::Component
{
    QUARRIN_COMPONENT(ResetTweensOnEnable)

public:
    std::vector<Engine::Handle<Engine::UITweener>> m_tweens;

protected:
    void OnCreate() override;
    void OnEnable() override;
};

/// Moves the children of its object under another root, so that a scene's widgets draw with the screens; its
/// own object, then empty, is deactivated.
class UIRootTransfer final : public Engine::Component
{
    QUARRIN_COMPONENT(UIRootTransfer)

public:
    bool m_transferOnEnable = false;
    Engine::Handle<Engine::UIRoot> m_transformFrom;
    Engine::Handle<Engine::UIRoot> m_transferTo;
    /// The target is the screen manager's root, and followers draw through its camera.
    bool m_usesScreenManager = false;

    void Transfer();

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void TakeScreenManagersRoot();
};

namespace TweenExtensions
{
/// Without a tween on the object, sets its activity at once. With one, plays it forward to show and in reverse
/// to hide, and changes the activity when it ends. An inactive object is activated first so that its tween can
/// run at all; it is deactivated again when the reverse tween ends.
void SetActiveWithTweenHandling(Engine::SceneObject& object, bool active);
} // namespace TweenExtensions

namespace UILabelExtensions
{
/// Sets the text and, when the label types itself, types it again from the first character. Nothing without a
/// label.
void SetText(Engine::UILabel* label, std::string text);
} // namespace UILabelExtensions

namespace UI2DSpriteExtensions
{
/// The toolkit's own drawing again.
void ClearMaterial(Engine::UISprite& widget);
/// Draws the widget's sprite through its palette map; nothing for a widget without a sprite. Without a
/// material template the cache's default one for the user interface is used.
void SetColorPalette(Engine::UISprite& widget, const std::shared_ptr<Engine::Texture>& paletteMap,
                     const std::shared_ptr<Engine::Material>& materialTemplate);
} // namespace UI2DSpriteExtensions

} // namespace Scripts
