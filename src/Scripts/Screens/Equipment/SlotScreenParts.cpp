/*
 * Holds the drag-and-drop wiring and lookups that a slot screen needs around its SlotEditor.
 * Connect ties two drop containers to the screen's callbacks, which can pass the item on to
 * DropIntoSlot or DropOutOfSlot; these return true when the screen should refresh. List and
 * Candidates supply the owned entities to offer, and PlayerLoadout the entity to edit. The session
 * is looked up on demand, and its absence gives null.
 */
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Variables/ScriptableVariableExtensions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Equipment/EquipScreen.h"
#include "SharedLib/Combat/Combatants.h"

namespace Scripts
{

namespace
{
constexpr std::uint64_t DROP_LISTENER_KEY = 1;
} // namespace

// Either container may be null and is then left out. The conditions and previews are assigned and
// replace earlier ones, while the drop callbacks are added under the owner and key.
void SlotScreenParts::Connect(Engine::UIDragDropContainer* equipped, Engine::UIDragDropContainer* available,
                              Engine::Component& owner,
                              std::function<bool(Engine::UIDragDropItem&, bool quiet)> canEquip,
                              std::function<void(Engine::UIDragDropItem&)> onEquipped,
                              std::function<void(Engine::UIDragDropItem&)> onAvailable)
{
    if (equipped != nullptr)
    {
        // The flag tells canEquip whether this is a real drop (false) or just a preview (true), so
        // that a screen can keep quiet while an item hovers.
        equipped->onItemDropCondition = [canEquip](Engine::UIDragDropItem& item) { return canEquip(item, false); };
        equipped->onItemDropPreview = [canEquip](Engine::UIDragDropItem& item) { return canEquip(item, true); };
        equipped->onItemDropped.Add({&owner, DROP_LISTENER_KEY, [onEquipped](Engine::UIDragDropItem* item)
                                     {
                                         if (item != nullptr)
                                         {
                                             onEquipped(*item);
                                         }
                                     }});
    }
    if (available != nullptr)
    {
        // Only what is equipped may go back: a drop from the list onto itself changes nothing.
        available->onItemDropPreview = [equipped](Engine::UIDragDropItem& item)
        { return equipped != nullptr && item.OriginalParent() == &equipped->Target(); };
        // No drop condition is set on this container, so the callback can get an item that did not
        // come from the slot; DropOutOfSlot therefore asks the editor itself.
        available->onItemDropped.Add({&owner, DROP_LISTENER_KEY, [onAvailable](Engine::UIDragDropItem* item)
                                      {
                                          if (item != nullptr)
                                          {
                                              onAvailable(*item);
                                          }
                                      }});
    }
}

// A variable set in the field wins. Otherwise one is made on first use, bound to the session's
// owned entities and kept in `own`, so later calls return the same object and a listener can be
// taken off again. Without a session `own` stays null and the next call tries again.
ModelBinding::EntityInstanceListVariable*
SlotScreenParts::List(const Engine::Shared<ModelBinding::EntityInstanceListVariable>& field,
                      std::shared_ptr<ModelBinding::EntityInstanceListVariable>& own)
{
    if (field.value != nullptr)
    {
        return field.value.get();
    }
    if (own == nullptr)
    {
        const auto systems = Core::Systems::GameSystems::StaticInstance();
        const auto session = systems != nullptr ? Actions::Optional<ModelBinding::SessionData>(*systems) : nullptr;
        if (session == nullptr)
        {
            return nullptr;
        }
        own = std::make_shared<ModelBinding::EntityInstanceListVariable>("playerOwnedEntities");
        EngineLib::ScriptableVariableExtensions::Bind(own, session->playerOwnedEntities);
    }
    return own.get();
}

// Keeps the order of the list and skips null entries; a null list or value gives an empty result.
std::vector<Core::EntityPtr> SlotScreenParts::Candidates(ModelBinding::EntityInstanceListVariable* list,
                                                         std::string_view tag)
{
    std::vector<Core::EntityPtr> found;
    const auto entities = list != nullptr ? list->value() : nullptr;
    if (entities == nullptr)
    {
        return found;
    }
    for (const Core::EntityPtr& entity : *entities)
    {
        if (entity != nullptr && Quarrin::Simulation::Combatants::HasTag(*entity, tag))
        {
            found.push_back(entity);
        }
    }
    return found;
}

Core::EntityPtr SlotScreenParts::PlayerLoadout()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto session = systems != nullptr ? Actions::Optional<ModelBinding::SessionData>(*systems) : nullptr;
    return session != nullptr ? session->playerLoadout.Value() : nullptr;
}

void SlotScreenParts::Play(const Engine::Handle<Engine::AudioSource>& sound)
{
    if (Engine::AudioSource* source = sound.Get())
    {
        source->Play();
    }
}

bool SlotScreenParts::DropIntoSlot(SlotEditor& editor, Engine::UIDragDropItem& item)
{
    const Core::EntityPtr entity = SlotEditor::EntityOf(item);
    // Runs whether or not the entity is accepted, and after the entity has been read from the
    // item.
    SendBack(item);
    return entity != nullptr && editor.Add(entity);
}

bool SlotScreenParts::DropOutOfSlot(SlotEditor& editor, Engine::UIDragDropItem& item)
{
    const Core::EntityPtr entity = SlotEditor::EntityOf(item);
    SendBack(item);
    // Remove returns nothing, so this check decides the result: an untracked entity gives false
    // and the caller neither refreshes nor plays a sound.
    if (entity == nullptr || !editor.Tracks(entity))
    {
        return false;
    }
    editor.Remove(entity);
    return true;
}

} // namespace Scripts
