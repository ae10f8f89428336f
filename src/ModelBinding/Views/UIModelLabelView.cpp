/*
 * Both views keep the source text they received, not just the text they showed, so a language
 * switch can build the display again without a new key update. In the plain label view an update
 * stores its state and Show draws from that state alone. In the wildcard view each key update
 * stores one replacement with its source, and ShowWhenComplete writes the label once the
 * replacements match the pairs in number. Values may arrive after the event that announced them.
 */
#include "ModelBinding/Views/UIModelLabelView.h"

#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Templates/FieldKinds.h"
#include "SharedLib/Text/GameText.h"

namespace ModelBinding
{

using Core::Data::GameText;

namespace
{
/// A text id as its localised text; anything else as it is.
std::string Localised(const std::string& text)
{
    // Text that is no known id passes through unchanged, so Get is asked only for ids that exist.
    if (text.empty() || !GameText::HasID(text))
    {
        return text;
    }
    return GameText::Get(text);
}

/// The replacement of one placeholder: a number as its amount text, a text id localised, anything else as it is.
std::string Replacement(const std::string& text)
{
    // The number test comes first, so text that converts to a number is never looked up as a text
    // id.
    if (Core::Converted<double> number = Core::ConvertValue<double>(Core::Value(text)); number.Ok())
    {
        return GameText::GetAmountStringOf(number.value);
    }
    return Localised(text);
}
} // namespace

void UIModelLabelView::StartView()
{
    ModelKeySearchView::StartView();
    GameText::OnLanguageChanged().Add({this, &UIModelLabelView::OnLanguageChanged});
}

void UIModelLabelView::EndView()
{
    // Removes the same object and method pair that StartView added; a pair left behind would keep
    // pointing at this view after it has ended.
    GameText::OnLanguageChanged().Remove({this, &UIModelLabelView::OnLanguageChanged});
    ModelKeySearchView::EndView();
}

void UIModelLabelView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (labelComponent.Get() == nullptr)
    {
        return;
    }
    if (!eventData.IsModified())
    {
        // Dropping the stored value makes Show take its key-name branch, now and at each language
        // switch until a value comes.
        m_shownValue.reset();
        m_shownKey = eventData.key;
        m_hasShown = true;
        Show();
        return;
    }
    // The view is reached through a handle because the text may come after it has gone; in that
    // case the text is dropped.
    UnBoxValue<std::string>(eventData,
                            [view = HandleAs<UIModelLabelView>()](std::string text)
                            {
                                if (UIModelLabelView* alive = view.Get())
                                {
                                    alive->m_shownValue = std::move(text);
                                    alive->m_hasShown = true;
                                    alive->Show();
                                }
                            });
}

// Runs after updates and after language switches. The m_hasShown test covers a switch that comes
// before the first update: the label then keeps the text it already had.
void UIModelLabelView::Show()
{
    Engine::UILabel* label = labelComponent.Get();
    if (label == nullptr || !m_hasShown)
    {
        return;
    }
    // An empty string is still a value: it empties the label and does not fall back to the key's
    // name.
    if (m_shownValue.has_value())
    {
        label->SetText(Localised(*m_shownValue));
        return;
    }
    // A key nobody writes can stand for its own text.
    label->SetText(!m_shownKey.empty() && GameText::HasID(m_shownKey) ? GameText::Get(m_shownKey) : std::string());
}

void UIModelLabelWildcardView::StartView()
{
    ModelKeySearchView::StartView();
    // Replacements from an earlier start would count as present and let the text show with old
    // values. They are cleared before the listeners are registered, so nothing those deliver is
    // lost.
    m_replaceStrings.clear();
    m_replaceSources.clear();
    GameText::OnLanguageChanged().Add({this, &UIModelLabelWildcardView::OnLanguageChanged});
    if (labelComponent.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::UILabel>())
        {
            // The found label is stored in the field, so a later start uses it without searching
            // again.
            labelComponent = own->HandleAs<Engine::UILabel>();
        }
    }
    for (const WildcardPair& pair : wildcards)
    {
        // A pair without a key gets no listener, yet it still counts in ShowWhenComplete, so the
        // text stays unwritten while such a pair is listed.
        if (!pair.modelContextKey.empty())
        {
            RegisterKeyChangeListener(pair.modelContextKey, WildcardCallback(), true);
        }
    }
}

void UIModelLabelWildcardView::EndView()
{
    GameText::OnLanguageChanged().Remove({this, &UIModelLabelWildcardView::OnLanguageChanged});
    for (const WildcardPair& pair : wildcards)
    {
        UnregisterKeyChangeListener(pair.modelContextKey, WildcardCallback());
    }
    ModelKeySearchView::EndView();
}

void UIModelLabelWildcardView::OnWildcardKey(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    // Copied because the callback below can run after the event has gone.
    const std::string key = eventData.key;
    // Each placeholder waits for its own key: a slow value of one never drops the wait of another.
    int slot = 0;
    // The slot is the position of the first pair with this key. With the keys a and b, an event
    // for b gives slot 1.
    for (const WildcardPair& pair : wildcards)
    {
        if (pair.modelContextKey == key)
        {
            break;
        }
        ++slot;
    }
    UnBoxValue<std::string>(
        eventData,
        [this, key](std::string text)
        {
            const WildcardPair* chosen = nullptr;
            for (const WildcardPair& pair : wildcards)
            {
                if (pair.modelContextKey.find(key) != std::string::npos)
                {
                    chosen = &pair;
                    break;
                }
            }
            if (chosen == nullptr)
            {
                return;
            }
            // The replacement is built before the source is moved into its map, since text must
            // not be read after the move.
            m_replaceStrings[chosen->wildcard] = Replacement(text);
            m_replaceSources[chosen->wildcard] = std::move(text);
            ShowWhenComplete();
        },
        true, slot);
}

void UIModelLabelWildcardView::OnLanguageChanged()
{
    // Amount texts are made again along with localised ids. The entries already exist, so the
    // number of replacements does not change.
    for (const auto& [wildcard, source] : m_replaceSources)
    {
        m_replaceStrings[wildcard] = Replacement(source);
    }
    ShowWhenComplete();
}

void UIModelLabelWildcardView::ShowWhenComplete()
{
    Engine::UILabel* label = labelComponent.Get();
    // Completeness is a count of distinct placeholder names, so each pair needs its own name. With
    // three pairs and two values received, 2 differs from 3 and the label keeps its current text.
    if (label != nullptr && m_replaceStrings.size() == wildcards.size() && !m_key.empty())
    {
        label->SetText(GameText::GetSubstitution(m_key, m_replaceStrings));
    }
}

// Only the configured fields are registered. The shown value, the replacements and their sources
// are run-time state, filled again by updates.
QUARRIN_DEFINE_RECORD(WildcardPair, "ModelBinding.WildcardPair", void,
                      {Field<&WildcardPair::wildcard>("wildcard", 1),
                       Field<&WildcardPair::modelContextKey>("modelContextKey", 2)})

QUARRIN_DEFINE_COMPONENT(UIModelLabelView, "ModelBinding.UIModelLabelView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelLabelView::labelComponent>("labelComponent", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelLabelWildcardView, "ModelBinding.UIModelLabelWildcardView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelLabelWildcardView::labelComponent>("labelComponent", 0),
                                        Field<&UIModelLabelWildcardView::wildcards>("wildcards", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
