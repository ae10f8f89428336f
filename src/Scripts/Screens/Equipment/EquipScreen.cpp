/*
 * Lets the player edit one equipment slot through a tracked copy held by the slot editor, and
 * saves that copy when the screen is popped. Pushing picks the equipee and opens the editor; from
 * then on drops and changes of the offered list both end in a refresh that draws from the copy. An
 * asynchronous task builds the text that explains an unmet slot condition, so it looks the screen
 * up again through a handle after waiting. The editor has to be open before a refresh shows
 * anything, and has to be saved before it is closed.
 */
#include "Scripts/Screens/Equipment/EquipScreen.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UITweener.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "Scripts/Actions/ActionSupport.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    EquipScreen, "Scripts.EquipScreen", UIScreen,
    QUARRIN_FIELDS(Field<&EquipScreen::m_equipmentTag>("m_equipmentTag", 0),
                   Field<&EquipScreen::m_currentlyEquippedDragArea>("m_currentlyEquippedDragArea", 0),
                   Field<&EquipScreen::m_availableToEquipDragArea>("m_availableToEquipDragArea", 0),
                   Field<&EquipScreen::m_availableEntities>("m_availableEntities", 0),
                   Field<&EquipScreen::conditionFailObject>("conditionFailObject", 0),
                   Field<&EquipScreen::equippedSFX>("equippedSFX", 0),
                   Field<&EquipScreen::availableSFX>("availableSFX", 0)),
    QUARRIN_OPERATIONS(Operation<&EquipScreen::Refresh>("Refresh"),
                       Operation<&EquipScreen::DisplayConditionUnmet>("DisplayConditionUnmet"),
                       Operation<&EquipScreen::UnDisplayConditionUnmet>("UnDisplayConditionUnmet")))

namespace
{
constexpr std::uint64_t LIST_LISTENER_KEY = 2;
} // namespace

void EquipScreen::Initialize()
{
    UIScreen::Initialize();
    SlotScreenParts::Connect(
        m_currentlyEquippedDragArea.Get(), m_availableToEquipDragArea.Get(), *this,
        [this](Engine::UIDragDropItem& item, bool quiet) { return CanEquip(item, quiet); },
        [this](Engine::UIDragDropItem& item) { OnItemDroppedIntoEquipArea(item); },
        [this](Engine::UIDragDropItem& item) { OnItemDroppedIntoAvailableArea(item); });
    // Built once and kept as a member because OnPush registers and OnPop unregisters this same
    // callback object.
    m_listListener = Core::ActionSet<>::Callback(this, LIST_LISTENER_KEY, [this] { Refresh(); });
}

// The equipee comes from the screen's context; without one, the first "Leader" child of the
// player's loadout is used. With neither, the editor stays closed and Refresh returns without
// drawing.
void EquipScreen::OnPush()
{
    UIScreen::OnPush();
    Core::EntityPtr equipee = SlotEditor::EntityOf(modelContext());
    if (equipee == nullptr)
    {
        std::vector<Core::EntityPtr> leaders;
        if (const Core::EntityPtr player = SlotScreenParts::PlayerLoadout())
        {
            player->GetChildren("Leader", leaders);
        }
        equipee = leaders.empty() ? nullptr : leaders.front();
    }
    // A player without a leader has no party to edit: the screen then shows nothing.
    if (equipee != nullptr)
    {
        m_editor.Open(equipee, m_equipmentTag);
    }
    Refresh();
    if (ModelBinding::EntityInstanceListVariable* list = SlotScreenParts::List(m_availableEntities, m_ownList))
    {
        list->RegisterVariableChangeListener(m_listListener);
    }
    // The reason panel starts hidden on each push, so an explanation left showing by an earlier
    // visit does not reappear.
    if (Engine::SceneObject* reason = conditionFailObject.Get())
    {
        reason->SetActive(false);
    }
}

// The order matters. The listener goes first, so a list change during the save does not redraw a
// screen that is leaving; the save comes before the close, while the editor still holds the
// tracked copy.
void EquipScreen::OnPop()
{
    if (ModelBinding::EntityInstanceListVariable* list = SlotScreenParts::List(m_availableEntities, m_ownList))
    {
        list->UnregisterVariableChangeListener(m_listListener);
    }
    m_editor.Save();
    m_editor.Close();
    UIScreen::OnPop();
}

// Draws from the editor's tracked copy, so drops that are not saved yet survive a change of the
// offered list. It does nothing while the editor is closed.
void EquipScreen::Refresh()
{
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr || !m_editor.IsOpen())
    {
        return;
    }
    m_editor.Show(*model,
                  SlotScreenParts::Candidates(SlotScreenParts::List(m_availableEntities, m_ownList), m_equipmentTag));
}

bool EquipScreen::CanEquip(Engine::UIDragDropItem& item, bool quiet)
{
    const Core::EntityPtr entity = SlotEditor::EntityOf(item);
    // An entity already in the tracked copy is refused, so dropping a worn widget back on the
    // equipped area cannot add it twice.
    if (entity == nullptr || !m_editor.IsOpen() || m_editor.Tracks(entity))
    {
        return false;
    }
    const Core::EntityPtr holder = entity->EquippedBy();
    // The equipee itself is accepted as holder. Example: an entity is dragged out of the slot but
    // not saved, so it still names the equipee as its holder while the copy no longer tracks it;
    // it may be dragged back in. Held by someone else, it is refused.
    if (holder != nullptr && holder != m_editor.Equipee())
    {
        if (!quiet)
        {
            Core::Debug::Log(
                fmt::format("{} is already equipped by {}", entity->DefinitionName(), holder->DefinitionName()));
        }
        return false;
    }
    return m_editor.HasRoomFor(*entity) && m_editor.MeetsCondition(entity);
}

void EquipScreen::OnItemDroppedIntoEquipArea(Engine::UIDragDropItem& item)
{
    // The list is redrawn and the sound played when the entity really joined; a refused drop
    // changes nothing in the copy.
    if (SlotScreenParts::DropIntoSlot(m_editor, item))
    {
        Refresh();
        SlotScreenParts::Play(equippedSFX);
    }
}

void EquipScreen::OnItemDroppedIntoAvailableArea(Engine::UIDragDropItem& item)
{
    if (SlotScreenParts::DropOutOfSlot(m_editor, item))
    {
        Refresh();
        SlotScreenParts::Play(availableSFX);
    }
}

// Returns early when the slot has no condition, the panel is unset, the context names no entity,
// or the entity meets the condition, so the panel appears just for a real failure. The task is not
// awaited here.
void EquipScreen::DisplayConditionUnmet(EngineLib::ModelContext* itemContext)
{
    const std::string condition = m_editor.ConditionName();
    const Core::EntityPtr entity = SlotEditor::EntityOf(itemContext);
    if (condition.empty() || conditionFailObject.Get() == nullptr || entity == nullptr ||
        m_editor.MeetsCondition(entity, true))
    {
        return;
    }
    static_cast<void>(ShowReason(HandleAs<EquipScreen>(), condition, entity));
}

void EquipScreen::UnDisplayConditionUnmet(EngineLib::ModelContext* itemContext)
{
    const Core::EntityPtr entity = SlotEditor::EntityOf(itemContext);
    Engine::SceneObject* reason = conditionFailObject.Get();
    // Mirrors the checks made for showing: an entity that meets the condition opened no panel, so
    // there is nothing to play back for it.
    if (m_editor.ConditionName().empty() || reason == nullptr || entity == nullptr || m_editor.MeetsCondition(entity))
    {
        return;
    }
    // A panel without tweens of its own has nothing to play back, so it is hidden.
    if (!PlayTweens(*reason, false))
    {
        reason->SetActive(false);
    }
}

// The result tells the caller whether any tween exists. Hiding relies on it to fall back to
// deactivating the panel; showing ignores it, as the panel is activated beforehand.
bool EquipScreen::PlayTweens(Engine::SceneObject& panel, bool forward)
{
    std::vector<Engine::UITweener*> tweens;
    panel.GetComponentsInChildren<Engine::UITweener>(tweens, true);
    for (Engine::UITweener* tween : tweens)
    {
        tween->Play(forward);
    }
    return !tweens.empty();
}

// Takes the condition name and the entity by value and the screen by handle, because the task can
// outlive both the call that started it and the screen.
Core::Task<> EquipScreen::ShowReason(Engine::Handle<EquipScreen> self, std::string condition, Core::EntityPtr entity)
{
    const auto gameData = ModelBinding::Conversions::GameData();
    const auto package = gameData != nullptr
                             ? gameData->GetData<Core::Data::DisplayPackageData>(Core::GetID(condition), false)
                             : nullptr;
    if (package == nullptr)
    {
        Core::Debug::LogError("Condition [" + condition +
                              "] does not have a display package, we can't display why it can't be equipped");
        co_return;
    }
    const std::string description = ModelBinding::Conversions::PackageEntry(package.get(), "locDescId");
    EquipScreen* screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    // The context lives in the coroutine's frame, so the pointer handed to the conversion stays
    // valid across the wait. The failing entity is the target and the equipee the source.
    Core::ContextContainer context;
    context.Set(Core::Data::Consts::Target, Core::Value(entity));
    context.Set(Core::Data::Consts::Source, Core::Value(screen->m_editor.Equipee()));
    // Through the conversions, which load the looks an entity or status wildcard names.
    const std::string text =
        co_await ModelBinding::Conversions::DataDescription(description, &context, entity->boostMap, gameData);
    // The screen may have been destroyed during the wait, so the earlier pointer must not be
    // reused.
    screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue(CONDITION_FAIL_DESC_KEY, Core::Value(text));
    }
    // The text is set first, then the panel is activated and its tweens played, so it does not
    // open with the previous entity's reason.
    if (Engine::SceneObject* reason = screen->conditionFailObject.Get())
    {
        reason->SetActive(true);
        PlayTweens(*reason, true);
    }
}

} // namespace Scripts
