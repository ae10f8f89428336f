/*
 * Shows short texts as pooled child labels that rise, settle in scale and fade. Add claims a free
 * entry or creates one and resets its timers; OnUpdate then derives position, scale and alpha from
 * the entry's age alone, so nothing else has to be animated. An entry whose time is over is
 * switched off and left in the vector for the next Add.
 */
#include "Engine/Widgets/UIFloatingText.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UITweener.h"

namespace Engine
{

void UIFloatingText::Add(const std::string& text, const Color& color, float stayDuration)
{
    // Live entries make room above the new one.
    const float room = static_cast<float>(fontSize) * 1.1F;
    for (Entry& entry : m_entries)
    {
        if (entry.live)
        {
            // At the default size of 28 each live entry moves up 30.8 units per Add, so after two
            // more texts the first one sits 61.6 above its own rise.
            entry.lift += room;
        }
    }
    Entry* slot = nullptr;
    for (Entry& entry : m_entries)
    {
        // An entry is reusable only while its label still resolves, because the lines below
        // dereference the handle.
        if (!entry.live && entry.label.Get() != nullptr)
        {
            slot = &entry;
            break;
        }
    }
    if (slot == nullptr)
    {
        SceneObject& object = Object().CreateChild("Floating Text");
        UILabel& label = object.AddComponent<UILabel>();
        label.SetOverflow(UILabel::Overflow::ResizeFreely);
        // The pointer is taken after the vector has grown; one taken before could dangle.
        slot = &m_entries.emplace_back();
        slot->label = label.HandleAs<UILabel>();
    }
    UILabel& label = *slot->label;
    label.Object().SetActive(true);
    label.SetFontSize(fontSize);
    label.SetBold(bold);
    label.SetText(text);
    label.color = color;
    slot->age = 0.0F;
    slot->stay = stayDuration;
    slot->lift = 0.0F;
    slot->live = true;
    // The start pose is set here so that the label doesn't show the pose its previous text ended
    // with.
    label.Object().GetTransform().SetLocalPosition(glm::vec3(0.0F));
    label.Object().GetTransform().SetLocalScale(glm::vec3(popScale));
}

int UIFloatingText::VisibleCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.live; }));
}

void UIFloatingText::OnUpdate()
{
    const float dt = Manager().Clock().deltaTime;
    for (Entry& entry : m_entries)
    {
        UILabel* label = entry.label.Get();
        if (!entry.live || label == nullptr)
        {
            continue;
        }
        entry.age += dt;
        // The ratio stops at 1, which holds the entry at its full rise, and the floor of 1e-3
        // keeps a zero duration from dividing by zero.
        const float rise = riseDistance * UITweener::Ease(UITweener::Method::EaseOut,
                                                          std::min(entry.age / std::max(riseDuration, 1e-3F), 1.0F));
        Transform& transform = label->Object().GetTransform();
        transform.SetLocalPosition({0.0F, rise + entry.lift, 0.0F});
        const float pop = std::min(entry.age / std::max(popDuration, 1e-3F), 1.0F);
        // With a start scale of 1.5 and a duration of 0.15, an age of 0.075 gives a pop of 0.5 and
        // a scale of 1.25.
        transform.SetLocalScale(glm::vec3(popScale + (1.0F - popScale) * pop));
        // Negative during the stay, which keeps alpha at 1. With a stay of 1 and a fade of 0.4, an
        // age of 1.2 gives an alpha of 0.5.
        const float fading = entry.age - entry.stay;
        if (fading >= fadeDuration)
        {
            entry.live = false;
            label->Object().SetActive(false);
            continue;
        }
        label->SetAlpha(fading > 0.0F ? 1.0F - fading / std::max(fadeDuration, 1e-3F) : 1.0F);
    }
}

QUARRIN_DEFINE_COMPONENT(UIFloatingText, "Engine.UIFloatingText", Component,
                         QUARRIN_FIELDS(Field<&UIFloatingText::fontSize>("fontSize", 0),
                                        Field<&UIFloatingText::bold>("bold", 0),
                                        Field<&UIFloatingText::riseDistance>("riseDistance", 0),
                                        Field<&UIFloatingText::riseDuration>("riseDuration", 0),
                                        Field<&UIFloatingText::fadeDuration>("fadeDuration", 0),
                                        Field<&UIFloatingText::popScale>("popScale", 0),
                                        Field<&UIFloatingText::popDuration>("popDuration", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
