/*
 * Edits one line of text, held both as code points for the caret and the limit, and as UTF-8 for
 * the value handed out. Typed text arrives through OnUpdate and Insert, editing keys through
 * OnKey, and values from code through Apply. Each of them changes the characters first, then the
 * UTF-8 copy, then calls Refresh to redraw the label, and only then runs callbacks, which
 * therefore see a finished state.
 */
#include "Engine/Widgets/UIInput.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Text/TextLayout.h"
#include "Engine/Widgets/UILabel.h"

namespace Engine
{

// The field whose callback is running, and null outside of callbacks.
UIInput* UIInput::s_current = nullptr;

namespace
{
constexpr float BLINK_SECONDS = 0.5F;

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsLetter(char32_t c)
{
    // Every code point from U+00C0 up counts as a letter, apart from the multiplication and
    // division signs, so accented and non-Latin text passes without a table.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
} // namespace

// Looks the label up when the handle doesn't resolve and stores what it finds, so later calls skip
// the search.
UILabel* UIInput::Label()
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

void UIInput::OnCreate()
{
    UICollider::Ensure(Object());
}

void UIInput::OnStart()
{
    if (UILabel* shown = Label())
    {
        shown->SetSupportMarkup(false);
        // The color has to be read before Refresh can replace it with the default text's color.
        if (!m_haveTextColor)
        {
            m_textColor = shown->color;
            m_haveTextColor = true;
        }
    }
    Refresh();
}

void UIInput::OnDisable()
{
    if (m_selected)
    {
        // Going through OnSelect also turns text entry off in the input service, which would
        // otherwise stay on for a disabled field.
        OnSelect(false);
    }
}

// The limit counts code points, not bytes, so a cut never splits a character. A value that equals
// the current one after the cut causes neither a redraw nor a callback.
void UIInput::Apply(const std::string& utf8, bool notify)
{
    std::u32string characters = DecodeUtf8(utf8);
    if (characterLimit > 0 && static_cast<int>(characters.size()) > characterLimit)
    {
        characters.resize(static_cast<size_t>(characterLimit));
    }
    std::string value = EncodeUtf8(characters);
    if (value == m_value)
    {
        return;
    }
    m_characters = std::move(characters);
    m_value = std::move(value);
    // Insertion and removal index by the caret, so it must not point past a shortened text.
    m_caret = std::min(m_caret, static_cast<int>(m_characters.size()));
    Refresh();
    if (notify)
    {
        Changed();
    }
}

void UIInput::Changed()
{
    // The previous field is put back afterwards, because a callback may set another field's value
    // and so nest a second call inside this one.
    UIInput* previous = s_current;
    s_current = this;
    onChange.Invoke(Core::Value(m_value));
    s_current = previous;
}

bool UIInput::Accepts(char32_t c, const std::u32string& before) const
{
    // Control characters, such as tab and line breaks, are refused under every validation, which
    // keeps the field to one line.
    if (c < 0x20 || c == 0x7F)
    {
        return false;
    }
    switch (validation)
    {
    case Validation::Integer:
        // A minus needs the caret at the start and no other minus in the text: with "5" and the
        // caret at 0 it gives "-5".
        return IsDigit(c) || (c == U'-' && m_caret == 0 && before.find(U'-') == std::u32string::npos);
    case Validation::Float:
        return IsDigit(c) || (c == U'-' && m_caret == 0 && before.find(U'-') == std::u32string::npos) ||
               (c == U'.' && before.find(U'.') == std::u32string::npos);
    case Validation::Alphanumeric:
        return IsDigit(c) || IsLetter(c);
    case Validation::Name:
        return IsDigit(c) || IsLetter(c) || c == U' ' || c == U'\'' || c == U'-';
    case Validation::None:
        break;
    }
    return true;
}

void UIInput::Insert(const std::string& typed)
{
    bool changed = false;
    for (const char32_t c : DecodeUtf8(typed))
    {
        if (characterLimit > 0 && static_cast<int>(m_characters.size()) >= characterLimit)
        {
            break;
        }
        if (!Accepts(c, m_characters))
        {
            // A refused character is skipped and the rest still goes in: "1a2" typed into an
            // integer field inserts "12". Reaching the limit ends the loop instead.
            continue;
        }
        m_characters.insert(m_characters.begin() + m_caret, c);
        ++m_caret;
        changed = true;
    }
    if (changed)
    {
        m_value = EncodeUtf8(m_characters);
        m_blink = 0.0F;
        Refresh();
        // Runs once for the whole batch, not once per character.
        Changed();
    }
}

void UIInput::OnSelect(bool selected)
{
    // Repeated calls stop here, so they neither move the caret nor switch text entry again.
    if (selected == m_selected)
    {
        return;
    }
    m_selected = selected;
    if (Input* input = Manager().Services().Find<Input>())
    {
        input->SetTextEntry(selected);
    }
    m_caret = static_cast<int>(m_characters.size());
    m_blink = 0.0F;
    Refresh();
}

void UIInput::OnKey(Key key)
{
    if (!m_selected)
    {
        return;
    }
    const int size = static_cast<int>(m_characters.size());
    bool edited = false;
    switch (key)
    {
    case Key::Backspace:
        if (m_caret > 0)
        {
            m_characters.erase(m_characters.begin() + (m_caret - 1));
            --m_caret;
            edited = true;
        }
        break;
    case Key::Delete:
        if (m_caret < size)
        {
            m_characters.erase(m_characters.begin() + m_caret);
            edited = true;
        }
        break;
    case Key::Left:
        m_caret = std::max(0, m_caret - 1);
        break;
    case Key::Right:
        m_caret = std::min(size, m_caret + 1);
        break;
    case Key::Home:
        m_caret = 0;
        break;
    case Key::End:
        m_caret = size;
        break;
    case Key::Enter:
    {
        UIInput* previous = s_current;
        s_current = this;
        onSubmit.Invoke(Core::Value(m_value));
        s_current = previous;
        // Submitting keeps the selection, the caret and the text as they are.
        return;
    }
    default:
        return;
    }
    // Restarting the blink shows the caret at once after a key, so it can be followed while it
    // moves.
    m_blink = 0.0F;
    if (edited)
    {
        m_value = EncodeUtf8(m_characters);
        Refresh();
        Changed();
        return;
    }
    Refresh();
}

void UIInput::OnUpdate()
{
    if (!m_selected)
    {
        return;
    }
    if (const Input* input = Manager().Services().Find<Input>(); input != nullptr && !input->Text().empty())
    {
        Insert(input->Text());
    }
    m_blink += Manager().Clock().unscaledDeltaTime;
    // Even half seconds show the caret: 0.7 / 0.5 truncates to 1 and hides it, 1.2 / 0.5 truncates
    // to 2 and shows it. The label is touched only when this flips.
    const bool shown = static_cast<int>(m_blink / BLINK_SECONDS) % 2 == 0;
    if (shown != m_caretShown)
    {
        Refresh();
    }
}

void UIInput::Refresh()
{
    UILabel* shown = Label();
    if (shown == nullptr)
    {
        return;
    }
    if (!m_haveTextColor)
    {
        m_textColor = shown->color;
        m_haveTextColor = true;
    }
    m_caretShown = m_selected && static_cast<int>(m_blink / BLINK_SECONDS) % 2 == 0;
    if (!m_selected && m_characters.empty())
    {
        shown->SetText(defaultText);
        // Only the color channels are replaced; the label's current alpha is kept, so a fade
        // applied to it isn't undone.
        shown->color = Color{defaultColor.r, defaultColor.g, defaultColor.b, shown->color.a};
        return;
    }
    shown->color = Color{m_textColor.r, m_textColor.g, m_textColor.b, shown->color.a};
    if (!m_selected)
    {
        shown->SetText(m_value);
        return;
    }
    // While the caret blinks off, a hair space keeps the text beside it nearly still.
    std::u32string text = m_characters;
    // The caret is part of the displayed text only: "abc" with the caret at 1 shows as "a|bc"
    // while m_value stays "abc".
    text.insert(text.begin() + m_caret, m_caretShown ? U'|' : U'\u200A');
    shown->SetText(EncodeUtf8(text));
}

[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIInput::Validation)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"None", 0}, {"Integer", 1}, {"Float", 2}, {"Alphanumeric", 3}, {"Name", 4}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(
    UIInput, "Engine.UIInput", Component,
    QUARRIN_FIELDS(Field<&UIInput::label>("label", 0), Field<&UIInput::defaultText>("defaultText", 0),
                   Field<&UIInput::defaultColor>("defaultColor", 0),
                   Field<&UIInput::characterLimit>("characterLimit", 0), Field<&UIInput::validation>("validation", 0),
                   Field<&UIInput::onChange>("onChange", 0), Field<&UIInput::onSubmit>("onSubmit", 0)),
    QUARRIN_OPERATIONS(Operation<&UIInput::SetValue>("SetValue")))

} // namespace Engine
