/*
 * Extends the engine's drag item so that the start of a drag can first release the model button on
 * the same object, and defines the drop surface's one template field.
 */
#include "Scripts/UI/Widgets/CustomDragDropItem.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/UI/ModelViews/UIModelControllerButton.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(CustomDragDropItem, "Scripts.CustomDragDropItem", Engine::UIDragDropItem, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(CustomDropSurface, "Scripts.CustomDropSurface", Engine::Component,
                         QUARRIN_FIELDS(Field<&CustomDropSurface::isEquip>("isEquip", 0)), QUARRIN_OPERATIONS())

void CustomDragDropItem::OnCreate()
{
    Engine::UIDragDropItem::OnCreate();
    if (auto* button = Object().GetComponent<UIModelControllerButton>())
    {
        // Left unset when the object has no such button; the drag then starts without a release.
        btn = button->HandleAs<UIModelControllerButton>();
    }
}

void CustomDragDropItem::OnDragStart(const Engine::UIEventData& event)
{
    // An item that cannot be dragged now leaves the press alone.
    if (!interactable || !IsActiveAndEnabled() || IsDragging())
    {
        return;
    }
    // Only an item with a restriction releases its button, and it does so before the base class
    // starts the drag.
    if (restriction != Restriction::None)
    {
        if (UIModelControllerButton* button = btn.Get())
        {
            button->UnpressButton();
        }
    }
    Engine::UIDragDropItem::OnDragStart(event);
}

} // namespace Scripts
