#pragma once
/// The game's drag items and drop surfaces, on the toolkit's drag and drop.
///
/// `CustomDragDropItem` is a drag item whose model-bound button lets go of its
/// press once a restricted drag starts, so a drag along a list's axis never
/// also counts as a tap; game items derive from it for their own bookkeeping
/// (`ResetControl`, the cancel hook). `CustomDropSurface` marks where deferred
/// equipping items may be dropped: the equip surface, or the unequip one.

#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIDragDropItem.h"

namespace Scripts
{

class UIModelControllerButton;

class CustomDragDropItem : public Engine::UIDragDropItem
{
    QUARRIN_COMPONENT(CustomDragDropItem)

public:
    /// The widget's model-bound button, taken when the item is made.
    Engine::Handle<UIModelControllerButton> btn;

    void OnDragStart(const Engine::UIEventData& event) override;
    /// Forgets what the item counted since the last reset.
    virtual void ResetControl() {}

protected:
    void OnCreate() override;
};

class CustomDropSurface final : public Engine::Component
{
    QUARRIN_COMPONENT(CustomDropSurface)

public:
    /// True for the surface that equips, false for the one that takes off.
    bool isEquip = true;
};

} // namespace Scripts
