#pragma once
/// What the screens hear on the event hub about rewards shown in the world.

#include <vector>

#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Scripts
{

/// A building's collection was collected: its rewards fly from the building to the title bar's currencies.
struct BuildingCollectionGrantedMessage
{
    const void* sender = nullptr;
    /// The collected building's scene object.
    Engine::Handle<Engine::SceneObject> origin;
    std::vector<Core::Data::Obtainable> rewards;
};

/// The player took an option out of an opened choice box. The box adds it to the inventory at once, so it stays
/// the player's whatever becomes of a walk it was found on.
struct BoxOptionTakenMessage
{
    Core::Data::Obtainable taken;
};

} // namespace Scripts
