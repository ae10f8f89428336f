/*
 * Compares the game clock with a stored due time on each update and, when it is reached, moves the
 * label on by one id. The due time and the index are component fields, so a template can set where
 * the cycle starts.
 */
#include "Scripts/Localization/LocalizedRotatingText.h"

#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UILabel.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LocalizedRotatingText, "Scripts.LocalizedRotatingText", Engine::Component,
                         QUARRIN_FIELDS(Field<&LocalizedRotatingText::label>("label", 0),
                                        Field<&LocalizedRotatingText::locIds>("locIds", 0),
                                        Field<&LocalizedRotatingText::delay>("delay", 0),
                                        Field<&LocalizedRotatingText::currentIndex>("currentIndex", 0),
                                        Field<&LocalizedRotatingText::nextUpdate>("nextUpdate", 0)),
                         QUARRIN_OPERATIONS())

void LocalizedRotatingText::OnUpdate()
{
    const auto now = static_cast<float>(Manager().Clock().time);
    // The empty list has to be caught here, since the wrap below would still read element 0.
    if (now < nextUpdate || locIds.empty())
    {
        return;
    }
    // Counted from the current frame, so a late frame is not made up for: with a delay of 0.33, a
    // change due at 1.33 but run at 1.40 puts the next at 1.73.
    nextUpdate = now + delay;
    // With three ids the index is left at 3 after the last one and returns to 0 at the next
    // change.
    if (currentIndex >= static_cast<int>(locIds.size()))
    {
        currentIndex = 0;
    }
    const std::string& id = locIds[static_cast<std::size_t>(currentIndex)];
    if (Core::Data::GameText::HasID(id))
    {
        if (Engine::UILabel* target = label.Get())
        {
            target->SetText(Core::Data::GameText::Get(id, true));
        }
    }
    ++currentIndex;
}

} // namespace Scripts
