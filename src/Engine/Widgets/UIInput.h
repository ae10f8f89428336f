#pragma once
/// A one-line text field: select it to type, Enter submits.
///
/// While selected it asks the window for typed text (which brings up an
/// on-screen keyboard where there is one) and shows a blinking caret that the
/// arrow, Home and End keys move; Backspace and Delete remove characters. An
/// empty field that is not selected shows its default text. Markup is shown as
/// typed, never interpreted.

#include <string>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UILabel;

class UIInput : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIInput)

public:
    enum class Validation
    {
        None,
        Integer,
        Float,
        Alphanumeric,
        /// Letters, digits, spaces, apostrophes and hyphens.
        Name,
    };

    /// The label that shows the text; the first one at or below this object when empty.
    Handle<UILabel> label;
    std::string defaultText;
    Color defaultColor{0.55F, 0.55F, 0.6F, 1.0F};
    /// Characters at most; 0 for no limit.
    int characterLimit = 0;
    Validation validation = Validation::None;
    CallList onChange;
    CallList onSubmit;

    const std::string& Value() const { return m_value; }
    void SetValue(const std::string& utf8) { Apply(utf8, true); }
    void SetValueWithoutNotify(const std::string& utf8) { Apply(utf8, false); }
    bool IsSelected() const { return m_selected; }
    /// The caret's place in characters.
    int Caret() const { return m_caret; }
    static UIInput* Current() { return s_current; }

    void OnSelect(bool selected) override;
    void OnKey(Key key) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Apply(const std::string& utf8, bool notify);
    UILabel* Label();
    bool Accepts(char32_t character, const std::u32string& before) const;
    void Insert(const std::string& typed);
    void Changed();
    void Refresh();

    std::string m_value;
    std::u32string m_characters;
    int m_caret = 0;
    bool m_selected = false;
    float m_blink = 0.0F;
    bool m_caretShown = false;
    Color m_textColor;
    bool m_haveTextColor = false;
    static UIInput* s_current;
};

} // namespace Engine
