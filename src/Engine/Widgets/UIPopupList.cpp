/*
 * Shows a chosen value on a label and, on a click or key, builds a temporary list of options to
 * change it. Open creates the panel, frame, highlight and one row per item; rows report hover and
 * press back through their handle to the list's owner. Picking closes the list and then sets the
 * value, and Apply updates the label and notifies. Losing the selection closes the list only in
 * OnLateUpdate, so that a pressed row can still pick.
 */
#include "Engine/Widgets/UIPopupList.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UISprite.h"

namespace Engine
{

// Set only while onChange is being invoked, so a handler can tell which list changed.
UIPopupList* UIPopupList::s_current = nullptr;

namespace
{
/// Open lists draw above every screen.
constexpr int LIST_DEPTH = 1000;
} // namespace

// Looks for a label only while the handle gives none, then keeps what it found. The result can
// still be null, so callers check it.
UILabel* UIPopupList::Label()
{
    if (label.Get() == nullptr)
    {
        if (UILabel* found = Object().GetComponentInChildren<UILabel>(true))
        {
            label = found->HandleAs<UILabel>();
        }
    }
    return label.Get();
}

void UIPopupList::OnCreate()
{
    UICollider::Ensure(Object());
}

void UIPopupList::OnStart()
{
    // An empty value falls back to the first item. It is set directly and not through Apply, so
    // starting up does not invoke onChange.
    if (m_value.empty() && !items.empty())
    {
        m_value = items.front();
    }
    if (UILabel* shown = Label())
    {
        shown->SetText(m_value);
    }
}

void UIPopupList::OnDisable()
{
    // The list may hang from the root object and not from this one, so it has to be closed here or
    // it would stay on screen.
    Close();
}

void UIPopupList::Apply(const std::string& value, bool notify)
{
    // An unchanged value stops here, so picking the option already chosen does not notify.
    if (value == m_value)
    {
        return;
    }
    m_value = value;
    if (UILabel* shown = Label())
    {
        shown->SetText(m_value);
    }
    if (notify)
    {
        // The previous list is put back afterwards because a handler may change another list,
        // whose own notification runs inside this one.
        UIPopupList* previous = s_current;
        s_current = this;
        onChange.Invoke(Core::Value(m_value));
        s_current = previous;
    }
}

void UIPopupList::OnClick()
{
    if (IsOpen())
    {
        Close();
    }
    else
    {
        Open();
    }
}

void UIPopupList::OnSelect(bool selected)
{
    // Pressing an option takes the selection from the list first; it picks on
    // its own press, so the closing waits for the end of the frame.
    if (!selected && IsOpen())
    {
        m_closePending = true;
    }
}

void UIPopupList::OnLateUpdate()
{
    // If a row was picked in the meantime, Close has already cleared the flag and nothing happens
    // here.
    if (m_closePending)
    {
        m_closePending = false;
        Close();
    }
}

// While closed, only Enter and Down do anything, and both open the list. While open, the arrows
// stop at the first and last item and do not wrap round.
void UIPopupList::OnKey(Key key)
{
    if (!IsOpen())
    {
        if (key == Key::Enter || key == Key::Down)
        {
            Open();
        }
        return;
    }
    const int count = static_cast<int>(items.size());
    switch (key)
    {
    case Key::Up:
        Highlight(std::max(0, m_highlighted - 1));
        break;
    case Key::Down:
        Highlight(std::min(count - 1, m_highlighted + 1));
        break;
    case Key::Enter:
        Pick(m_highlighted);
        break;
    case Key::Escape:
        Close();
        break;
    default:
        break;
    }
}

void UIPopupList::Open()
{
    if (IsOpen() || items.empty())
    {
        return;
    }
    const UIWidget* own = Object().GetComponent<UIWidget>();
    UIRoot* root = Object().GetComponentInParent<UIRoot>();
    // Under the root, the list is outside the panels between the root and this widget, so their
    // clipping and alpha do not reach it. Without a root it hangs from this object and they do.
    SceneObject& host = root != nullptr ? root->Object() : Object();
    SceneObject& list = host.CreateChild("Drop-down List");
    list.SetLayer(Object().Layer());
    // Hang the list from the widget's bottom-left corner, in the root's units.
    glm::vec3 corners[4];
    float width = 200.0F;
    if (own != nullptr)
    {
        own->WorldCorners(corners);
        width = own->Width();
        list.GetTransform().SetWorldPosition(corners[0]);
    }
    else
    {
        list.GetTransform().SetWorldPosition(Object().GetTransform().WorldPosition());
    }
    // The panel is added before the widgets so that it is already there as their nearest one. Its
    // depth of 1000 puts it at render queue 16000.
    UIPanel& panel = list.AddComponent<UIPanel>();
    panel.SetDepth(LIST_DEPTH);
    // Four items of height 30 with padding 4 make 128.
    const float height = itemHeight * static_cast<float>(items.size()) + padding * 2.0F;

    UISprite& frame = list.AddComponent<UISprite>();
    frame.sprite = background;
    frame.type = UISprite::SpriteType::Sliced;
    frame.color = backgroundColor;
    // With the pivot at the top left, the frame grows right and down from the list's origin, and
    // the rows below can be placed by counting down from the same point.
    frame.pivot = {0.0F, 1.0F};
    frame.SetDimensions(width, height);

    SceneObject& highlightObject = list.CreateChild("Highlight");
    UISprite& highlight = highlightObject.AddComponent<UISprite>();
    highlight.sprite = background;
    highlight.type = UISprite::SpriteType::Sliced;
    highlight.color = highlightColor;
    highlight.pivot = {0.0F, 1.0F};
    // The highlight at depth 1 lies under the labels at depth 2, so the text stays readable.
    highlight.SetDepth(1);
    highlight.SetDimensions(width - padding * 2.0F, itemHeight);
    m_highlight = highlight.HandleAs<UISprite>();

    for (size_t i = 0; i < items.size(); ++i)
    {
        SceneObject& option = list.CreateChild("Option " + std::to_string(i));
        // With padding 4 and item height 30, row 2 sits at y -64. Highlight uses the same formula,
        // and the two must stay alike.
        option.GetTransform().SetLocalPosition({padding, -padding - itemHeight * static_cast<float>(i), 0.0F});
        UILabel& text = option.AddComponent<UILabel>();
        text.pivot = {0.0F, 1.0F};
        text.SetDepth(2);
        text.SetDimensions(width - padding * 4.0F, itemHeight);
        text.SetAlignment(TextAlignment::Left);
        // A long option shrinks to fit its row on one line, since wrapping would run past the
        // row's height.
        text.SetMaxLineCount(1);
        text.SetFontSize(fontSize);
        // Items are shown as plain text, so brackets in them appear as written.
        text.SetSupportMarkup(false);
        text.color = textColor;
        text.SetText(items[i]);
        UICollider::Ensure(option);
        UIPopupListItem& item = option.AddComponent<UIPopupListItem>();
        item.list = HandleAs<UIPopupList>();
        item.index = static_cast<int>(i);
    }
    m_list = list.GetHandle();
    const auto chosen = std::find(items.begin(), items.end(), m_value);
    // This comes after m_highlight is set, since Highlight does nothing without it. A value that
    // is not among the items starts at row 0; with duplicates the first match is used.
    Highlight(chosen != items.end() ? static_cast<int>(chosen - items.begin()) : 0);
}

void UIPopupList::Highlight(int index)
{
    UISprite* highlight = m_highlight.Get();
    // An index out of range leaves the current highlight in place. This also covers Down on a list
    // whose items were emptied while open, where OnKey passes -1.
    if (highlight == nullptr || index < 0 || index >= static_cast<int>(items.size()))
    {
        return;
    }
    m_highlighted = index;
    highlight->Object().GetTransform().SetLocalPosition(
        {padding, -padding - itemHeight * static_cast<float>(index), 0.0F});
}

void UIPopupList::Pick(int index)
{
    if (index >= 0 && index < static_cast<int>(items.size()))
    {
        // Copied so that the text stays valid even if items changes during the calls below.
        // Closing first means that whatever SetValue sets off finds the list closed. An index out
        // of range just closes.
        const std::string chosen = items[static_cast<size_t>(index)];
        Close();
        SetValue(chosen);
        return;
    }
    Close();
}

// Can be called when nothing is open: the handle gives null and only the state is reset. Clearing
// the pending flag stops an earlier loss of selection from closing a list opened later.
void UIPopupList::Close()
{
    m_closePending = false;
    if (SceneObject* list = m_list.Get())
    {
        Manager().Destroy(*list);
    }
    m_list = {};
    m_highlight = {};
    m_highlighted = -1;
}

void UIPopupListItem::OnHover(bool over)
{
    if (over && list.Get() != nullptr)
    {
        list->Highlight(index);
    }
}

void UIPopupListItem::OnPress(bool pressed, const UIEventData& /*event*/)
{
    // Acts on the press and not the release, because the press has already marked the list to
    // close at the end of the frame. The handle is checked since the owner may be gone.
    if (pressed && list.Get() != nullptr)
    {
        list->Pick(index);
    }
}

QUARRIN_DEFINE_COMPONENT(
    UIPopupList, "Engine.UIPopupList", Component,
    QUARRIN_FIELDS(Field<&UIPopupList::items>("items", 0), Field<&UIPopupList::label>("label", 0),
                   Field<&UIPopupList::background>("background", 0),
                   Field<&UIPopupList::backgroundColor>("backgroundColor", 0),
                   Field<&UIPopupList::highlightColor>("highlightColor", 0),
                   Field<&UIPopupList::textColor>("textColor", 0), Field<&UIPopupList::fontSize>("fontSize", 0),
                   Field<&UIPopupList::itemHeight>("itemHeight", 0), Field<&UIPopupList::padding>("padding", 0),
                   Field<&UIPopupList::onChange>("onChange", 0)),
    QUARRIN_OPERATIONS(Operation<&UIPopupList::SetValue>("SetValue"), Operation<&UIPopupList::Open>("Open"),
                       Operation<&UIPopupList::Close>("Close")))

} // namespace Engine
