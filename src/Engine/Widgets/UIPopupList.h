#pragma once
/// A drop-down list: a click opens the options below the widget, a click on
/// one picks it, a click anywhere else closes the list. While it is open the
/// arrow keys move the highlight and Enter picks.
///
/// The open list is built on the UI root, above every panel, so a scroll view's
/// clipping never cuts it.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UILabel;
class UISprite;

class UIPopupList : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIPopupList)

public:
    std::vector<std::string> items;
    /// Shows the chosen option; the first label at or below this object when empty.
    Handle<UILabel> label;
    std::shared_ptr<Sprite> background;
    Color backgroundColor{1.0F, 1.0F, 1.0F, 1.0F};
    Color highlightColor{0.85F, 0.9F, 1.0F, 1.0F};
    Color textColor{0.1F, 0.1F, 0.15F, 1.0F};
    int fontSize = 22;
    /// Height of one option, in design units.
    float itemHeight = 40.0F;
    float padding = 6.0F;
    CallList onChange;

    const std::string& Value() const { return m_value; }
    void SetValue(const std::string& value) { Apply(value, true); }
    void SetValueWithoutNotify(const std::string& value) { Apply(value, false); }
    bool IsOpen() const { return m_list.Get() != nullptr; }
    void Open();
    void Close();
    static UIPopupList* Current() { return s_current; }

    void OnClick() override;
    void OnSelect(bool selected) override;
    void OnKey(Key key) override;

    /// An option of the open list was pressed, or hovered.
    void Pick(int index);
    void Highlight(int index);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void Apply(const std::string& value, bool notify);
    UILabel* Label();

    std::string m_value;
    Handle<SceneObject> m_list;
    Handle<UISprite> m_highlight;
    int m_highlighted = -1;
    bool m_closePending = false;
    static UIPopupList* s_current;
};

/// An option of an open drop-down list.
class UIPopupListItem : public Component, public IUIEventHandler
{
public:
    Handle<UIPopupList> list;
    int index = 0;

    void OnHover(bool over) override;
    void OnPress(bool pressed, const UIEventData& event) override;
};

} // namespace Engine
