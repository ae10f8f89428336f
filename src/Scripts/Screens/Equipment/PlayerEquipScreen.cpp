/*
 * Lets the player change what one slot of their own loadout holds by dragging items between two
 * areas. Each drop changes the copy kept by m_editor, which is open from OnPush to OnPop, and
 * RefreshScreen then writes the lists and counts from that copy to the model context. The changes
 * stay in the copy until SaveChanges, which both leaving and popping the screen call. A change of
 * the owned list also leads to RefreshScreen while the screen is pushed.
 */
#include "CoreLib/Systems/GameSystems.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Equipment/EquipScreen.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(PlayerEquipScreen, "Scripts.PlayerEquipScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&PlayerEquipScreen::m_collection>("m_collection", 0),
                                        Field<&PlayerEquipScreen::m_equippedDropArea>("m_equippedDropArea", 0),
                                        Field<&PlayerEquipScreen::m_inventoryDropArea>("m_inventoryDropArea", 0),
                                        Field<&PlayerEquipScreen::m_availableEntities>("m_availableEntities", 0),
                                        Field<&PlayerEquipScreen::equippedSFX>("equippedSFX", 0),
                                        Field<&PlayerEquipScreen::availableSFX>("availableSFX", 0)),
                         QUARRIN_OPERATIONS(Operation<&PlayerEquipScreen::RefreshScreen>("RefreshScreen"),
                                            Operation<&PlayerEquipScreen::SaveChanges>("SaveChanges")))

namespace
{
// Differs from the key 1 that Connect gives the drop callbacks, since this screen is the owner of
// both kinds.
constexpr std::uint64_t LIST_LISTENER_KEY = 2;

} // namespace

void PlayerEquipScreen::Initialize()
{
    UIScreen::Initialize();
    SlotScreenParts::Connect(
        m_equippedDropArea.Get(), m_inventoryDropArea.Get(), *this, [this](Engine::UIDragDropItem& item, bool)
        { return CanEquip(item); }, [this](Engine::UIDragDropItem& item) { OnItemDroppedIntoEquippedArea(item); },
        [this](Engine::UIDragDropItem& item) { OnItemDroppedIntoInventoryArea(item); });
    // Made once and kept, so that OnPop unregisters the very callback that OnPush registered.
    m_listListener = Core::ActionSet<>::Callback(this, LIST_LISTENER_KEY, [this] { RefreshScreen(); });
}

void PlayerEquipScreen::OnPush()
{
    UIScreen::OnPush();
    // Opening comes before the first refresh because RefreshScreen returns at once on a closed
    // editor. If Open fails, no list is written and CanEquip refuses every item.
    m_editor.Open(SlotScreenParts::PlayerLoadout(), LEADER_SLOT);
    RefreshScreen();
    if (ModelBinding::EntityInstanceListVariable* list = SlotScreenParts::List(m_availableEntities, m_ownList))
    {
        list->RegisterVariableChangeListener(m_listListener);
    }
}

void PlayerEquipScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    RefreshScreen();
}

void PlayerEquipScreen::OnLeave(UIScreen* toScreen)
{
    // A screen pushed above may start an expedition with the party: it goes out as the player left it.
    SaveChanges();
    UIScreen::OnLeave(toScreen);
}

void PlayerEquipScreen::OnPop()
{
    if (ModelBinding::EntityInstanceListVariable* list = SlotScreenParts::List(m_availableEntities, m_ownList))
    {
        // Unregistered before the save, so a change that the save brings to the list no longer
        // calls RefreshScreen.
        list->UnregisterVariableChangeListener(m_listListener);
    }
    // The save has to precede Close, which drops the copy together with any unsaved change.
    SaveChanges();
    m_editor.Close();
    UIScreen::OnPop();
}

bool PlayerEquipScreen::CanEquip(Engine::UIDragDropItem& item)
{
    // An entity already tracked is refused first, as HasRoomFor would count its size a second
    // time.
    const Core::EntityPtr entity = SlotEditor::EntityOf(item);
    return entity != nullptr && m_editor.IsOpen() && !m_editor.Tracks(entity) && m_editor.HasRoomFor(*entity);
}

void PlayerEquipScreen::OnItemDroppedIntoEquippedArea(Engine::UIDragDropItem& item)
{
    if (SlotScreenParts::DropIntoSlot(m_editor, item))
    {
        RefreshScreen();
        SlotScreenParts::Play(equippedSFX);
    }
}

void PlayerEquipScreen::OnItemDroppedIntoInventoryArea(Engine::UIDragDropItem& item)
{
    if (SlotScreenParts::DropOutOfSlot(m_editor, item))
    {
        RefreshScreen();
        SlotScreenParts::Play(availableSFX);
    }
}

void PlayerEquipScreen::RefreshScreen()
{
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr || !m_editor.IsOpen())
    {
        return;
    }
    // LEADER_SLOT serves twice: as the name of the slot opened in OnPush and as the tag an owned
    // entity needs to be offered.
    m_editor.Show(*model,
                  SlotScreenParts::Candidates(SlotScreenParts::List(m_availableEntities, m_ownList), LEADER_SLOT));
}

void PlayerEquipScreen::SaveChanges()
{
    m_editor.Save();
    for (const Engine::Handle<UICollection>& held : m_collection)
    {
        if (UICollection* collection = held.Get())
        {
            collection->Clear();
        }
    }
}

} // namespace Scripts
