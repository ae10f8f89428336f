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
    if (text.empty() || !GameText::HasID(text))
    {
        return text;
    }
    return GameText::Get(text);
}
} // namespace

void UIModelLabelView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    Engine::UILabel* label = labelComponent.Get();
    if (label == nullptr)
    {
        return;
    }
    if (!eventData.IsModified())
    {
        // A key nobody writes can stand for its own text.
        label->SetText(!eventData.key.empty() && GameText::HasID(eventData.key) ? GameText::Get(eventData.key)
                                                                                : std::string());
        return;
    }
    UnBoxValue<std::string>(eventData,
                            [handle = labelComponent](std::string text)
                            {
                                if (Engine::UILabel* shown = handle.Get())
                                {
                                    shown->SetText(Localised(text));
                                }
                            });
}

void UIModelLabelWildcardView::StartView()
{
    ModelKeySearchView::StartView();
    m_replaceStrings.clear();
    if (labelComponent.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::UILabel>())
        {
            labelComponent = own->HandleAs<Engine::UILabel>();
        }
    }
    for (const WildcardPair& pair : wildcards)
    {
        if (!pair.modelContextKey.empty())
        {
            RegisterKeyChangeListener(pair.modelContextKey, WildcardCallback(), true);
        }
    }
}

void UIModelLabelWildcardView::EndView()
{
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
    const std::string key = eventData.key;
    // Each placeholder waits for its own key: a slow value of one never drops the wait of another.
    int slot = 0;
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
            std::string replacement;
            if (Core::Converted<double> number = Core::ConvertValue<double>(Core::Value(text)); number.Ok())
            {
                replacement = GameText::GetAmountStringOf(number.value);
            }
            else
            {
                replacement = Localised(text);
            }
            m_replaceStrings[chosen->wildcard] = std::move(replacement);
            Engine::UILabel* label = labelComponent.Get();
            if (label != nullptr && m_replaceStrings.size() == wildcards.size() && !m_key.empty())
            {
                label->SetText(GameText::GetSubstitution(m_key, m_replaceStrings));
            }
        },
        true, slot);
}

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
