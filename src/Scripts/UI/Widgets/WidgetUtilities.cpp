/*
 * Gives scene objects small components that act on start, on enable or when called, and adds free
 * helpers for tweens, labels and sprites. The components keep their targets as handles and look
 * them up at each use, so a target that is gone is skipped. A tween group can grow at run time, as
 * AddToTweenControl adds to a TweenCtrl when it starts. UIRootTransfer first settles which root is
 * the target, then moves its children there one by one.
 */
#include "Scripts/UI/Widgets/WidgetUtilities.h"

#include "Engine/Render/Texture.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UITweener.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(TweenCtrl, "Scripts.TweenCtrl", Engine::Component,
                         QUARRIN_FIELDS(Field<&TweenCtrl::tweens>("tweens", 0)),
                         QUARRIN_OPERATIONS(Operation<&TweenCtrl::EnableTween>("EnableTween"),
                                            Operation<&TweenCtrl::PlayReverse>("PlayReverse")))

QUARRIN_DEFINE_COMPONENT(AddToTweenControl, "Scripts.AddToTweenControl", Engine::Component,
                         QUARRIN_FIELDS(Field<&AddToTweenControl::tweenCtrl>("tweenCtrl", 0),
                                        Field<&AddToTweenControl::tween>("tween", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ResetTweensOnEnable, "Scripts.ResetTweensOnEnable", Engine::Component,
                         QUARRIN_FIELDS(Field<&ResetTweensOnEnable::m_tweens>("m_tweens", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIRootTransfer, "Scripts.UIRootTransfer", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIRootTransfer::m_transferOnEnable>("m_transferOnEnable", 0),
                                        Field<&UIRootTransfer::m_transformFrom>("m_transformFrom", 0),
                                        Field<&UIRootTransfer::m_transferTo>("m_transferTo", 0),
                                        Field<&UIRootTransfer::m_usesScreenManager>("m_usesScreenManager", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIRootTransfer::Transfer>("Transfer")))

void TweenCtrl::EnableTween()
{
    for (const auto& handle : tweens)
    {
        if (Engine::UITweener* tween = handle.Get())
        {
            tween->PlayForward();
            tween->ResetToBeginning();
        }
    }
}

void TweenCtrl::PlayReverse()
{
    for (const auto& handle : tweens)
    {
        if (Engine::UITweener* tween = handle.Get())
        {
            tween->PlayReverse();
        }
    }
}

// Appends without looking for duplicates: a tween that is already in the list would get each group
// call twice.
void TweenCtrl::AddToTweenCtrl(Engine::UITweener& tween)
{
    tweens.push_back(tween.HandleAs<Engine::UITweener>());
}

// Runs at start, so a group call made earlier does not reach this tween. If either handle is
// unset, nothing is added.
void AddToTweenControl::OnStart()
{
    TweenCtrl* group = tweenCtrl.Get();
    Engine::UITweener* own = tween.Get();
    if (group != nullptr && own != nullptr)
    {
        group->AddToTweenCtrl(*own);
    }
}

void ResetTweensOnEnable::OnCreate()
{
    // A list set on the template is kept as it is. Otherwise the object's tweens are collected
    // once, here, and one added to the object later is not picked up.
    if (m_tweens.empty())
    {
        std::vector<Engine::UITweener*> own;
        Object().GetComponents<Engine::UITweener>(own);
        for (Engine::UITweener* tween : own)
        {
            m_tweens.push_back(tween->HandleAs<Engine::UITweener>());
        }
    }
}

void ResetTweensOnEnable::OnEnable()
{
    for (const auto& handle : m_tweens)
    {
        if (Engine::UITweener* tween = handle.Get())
        {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

void TweenExtensions::SetActiveWithTweenHandling(Engine::SceneObject& object, bool active)
{
    Engine::UITweener* tween = object.GetComponent<Engine::UITweener>();
    if (tween == nullptr)
    {
        object.SetActive(active);
        return;
    }
    // A tween on an inactive object never runs, so its end would never come: an inactive object that is to show
    // comes up first and then plays in, and one that is to hide already is hidden.
    if (!object.ActiveSelf())
    {
        // Hiding an object that is already inactive ends here, with no tween played and no end
        // callback added.
        if (!active)
        {
            return;
        }
        object.SetActive(true);
    }
    tween->Play(active);
    tween->ResetToBeginning();
    // The end comes frames later, when the object may be gone, so the callback holds a handle and
    // not the reference. When hiding, the object stays active until then; when showing, the final
    // call only confirms the active state.
    const auto target = object.GetHandle();
    tween->AddOnFinished(
        [target, active]
        {
            if (Engine::SceneObject* alive = target.Get())
            {
                alive->SetActive(active);
            }
        });
}

void UILabelExtensions::SetText(Engine::UILabel* label, std::string text)
{
    if (label == nullptr)
    {
        return;
    }
    label->SetText(std::move(text));
    // Restarted after the text is set, so that the typing runs over the new text and not the old
    // one.
    if (auto* typewriter = label->Object().GetComponent<Engine::UITypewriter>())
    {
        typewriter->Restart();
    }
}

void UI2DSpriteExtensions::ClearMaterial(Engine::UISprite& widget)
{
    widget.material = nullptr;
}

void UI2DSpriteExtensions::SetColorPalette(Engine::UISprite& widget, const std::shared_ptr<Engine::Texture>& paletteMap,
                                           const std::shared_ptr<Engine::Material>& materialTemplate)
{
    // The sprite's texture is read below, so a widget without a sprite returns early and keeps the
    // material it has.
    if (widget.sprite == nullptr)
    {
        return;
    }
    const auto source =
        materialTemplate != nullptr ? materialTemplate : EngineLib::MaterialCache::DEFAULT_SPRITE_MATERIAL_UI();
    widget.material = EngineLib::MaterialCache::GetMaterial(widget.sprite->texture, paletteMap, source);
}

// Replaces the target only when the screen manager exists and has a root above it; otherwise a
// target set on the template stays in place.
void UIRootTransfer::TakeScreenManagersRoot()
{
    if (!m_usesScreenManager)
    {
        return;
    }
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        if (auto* root = screens->Object().GetComponentInParent<Engine::UIRoot>())
        {
            m_transferTo = root->HandleAs<Engine::UIRoot>();
        }
    }
}

// Looks for the root again, since the screen manager may not have existed at OnEnable, and
// transfers whatever m_transferOnEnable says. If the children have already moved, Transfer only
// deactivates the object again.
void UIRootTransfer::OnStart()
{
    TakeScreenManagersRoot();
    Transfer();
}

void UIRootTransfer::OnEnable()
{
    TakeScreenManagersRoot();
    if (m_transferOnEnable)
    {
        Transfer();
    }
}

void UIRootTransfer::Transfer()
{
    Engine::UIRoot* target = m_transferTo.Get();
    // Without a target the children stay where they are and the object stays active, so a later
    // call can still do the move.
    if (target == nullptr)
    {
        return;
    }
    Engine::UICamera* screenCamera = nullptr;
    if (m_usesScreenManager)
    {
        if (ScreenManager* screens = ScreenManager::Instance().Get())
        {
            screenCamera = screens->screenCamera();
        }
    }
    Engine::SceneObject& destination = target->Object();
    // Each SetParent takes the child out of this object, so the next one becomes child 0. With A,
    // B and C, moving A leaves B at 0; a rising index would skip B and take C.
    while (Object().ChildCount() > 0)
    {
        Engine::SceneObject& child = Object().Child(0);
        // Read before the change of parent and written back after it, so a child at world (2, 3,
        // 0) is there again under the new root, wherever that root stands.
        const glm::vec3 position = child.GetTransform().WorldPosition();
        child.SetParent(&destination);
        child.GetTransform().SetWorldPosition(position);
        // Under the root the child turns with it.
        child.GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        // Only a follower on the moved child itself gets the new camera. Without a screen camera,
        // followers keep the one they have.
        if (auto* follower = screenCamera != nullptr ? child.GetComponent<Engine::UIFollowTarget>() : nullptr)
        {
            follower->uiCamera = screenCamera->HandleAs<Engine::UICamera>();
        }
    }
    Object().SetActive(false);
}

} // namespace Scripts
