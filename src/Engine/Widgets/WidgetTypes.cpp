/*
 * Gathers the static type getters of the widget components into one fixed table and hands out a
 * view of it. The table holds function addresses, so building it calls none of them; a type is
 * looked up when the caller invokes its getter.
 */
#include "Engine/Widgets/WidgetTypes.h"

#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "Engine/Widgets/UIFloatingText.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIPerformanceGraph.h"
#include "Engine/Widgets/UIPopupList.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

// Order matters when adding an entry: a type goes after the one it derives from, as the Tween
// types come after UITweener. A component left out of the table is not reported by this function.
std::span<const ComponentTypeGetter> WidgetTypes()
{
    // Bases before the types built on them.
    static constexpr ComponentTypeGetter TYPES[] = {
        &UIWidget::StaticComponentType,       &UICollider::StaticComponentType,
        &UIPanel::StaticComponentType,        &UIRoot::StaticComponentType,
        &UICamera::StaticComponentType,       &UISprite::StaticComponentType,
        &UITexture::StaticComponentType,      &UILabel::StaticComponentType,
        &UITypewriter::StaticComponentType,   &UIButton::StaticComponentType,
        &UIGrid::StaticComponentType,         &UITable::StaticComponentType,
        &UIScrollView::StaticComponentType,   &UIDragScrollView::StaticComponentType,
        &UIProgressBar::StaticComponentType,  &UISlider::StaticComponentType,
        &UIToggle::StaticComponentType,       &UIInput::StaticComponentType,
        &UIPopupList::StaticComponentType,    &UIFollowTarget::StaticComponentType,
        &UIFloatingText::StaticComponentType, &UIDragDropContainer::StaticComponentType,
        &UIDragDropRoot::StaticComponentType, &UIDragDropItem::StaticComponentType,
        &UITweener::StaticComponentType,      &TweenPosition::StaticComponentType,
        &TweenScale::StaticComponentType,     &TweenAlpha::StaticComponentType,
        &TweenTransform::StaticComponentType, &UIPerformanceGraph::StaticComponentType,
    };
    // The span refers to a static array, so it stays valid for the whole run and the caller has
    // nothing to free.
    return TYPES;
}

} // namespace Engine
