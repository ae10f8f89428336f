// The tasks of tutorial graphs that act on tagged objects: clicking, enabling and disabling buttons, showing and
// hiding objects, and waiting for a click on a button, a screen's background or a tile button.

#include <algorithm>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Graphs/GraphRun.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Tutorial/CommandTags.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/Tutorial/TutorialTilemapButton.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "Scripts/UI/Widgets/UIButtons.h"

namespace Scripts
{

QUARRIN_DEFINE_RECORD(NCClickButtonWithTag, "Scripts.Tutorial.NCClickButtonWithTag", Engine::Graphs::GraphAction,
                      {Field<&NCClickButtonWithTag::buttonTag>("buttonTag", 0)})
QUARRIN_DEFINE_RECORD(NCDisableButtons, "Scripts.Tutorial.NCDisableButtons", Engine::Graphs::GraphAction,
                      {Field<&NCDisableButtons::tag>("tag", 0),
                       Field<&NCDisableButtons::shouldBeEnabled>("shouldBeEnabled", 0)})
QUARRIN_DEFINE_RECORD(NCDisableOtherButtons, "Scripts.Tutorial.NCDisableOtherButtons", Engine::Graphs::GraphAction,
                      {Field<&NCDisableOtherButtons::buttonTag>("buttonTag", 0),
                       Field<&NCDisableOtherButtons::shouldBeEnabled>("shouldBeEnabled", 0)})
QUARRIN_DEFINE_RECORD(NCSetObjectActive, "Scripts.Tutorial.NCSetObjectActive", Engine::Graphs::GraphAction,
                      {Field<&NCSetObjectActive::objectTag>("objectTag", 0),
                       Field<&NCSetObjectActive::shouldBeActive>("shouldBeActive", 0)})
QUARRIN_DEFINE_RECORD(NCHighlightObject, "Scripts.Tutorial.NCHighlightObject", Engine::Graphs::GraphAction,
                      {Field<&NCHighlightObject::tag>("tag", 0),
                       Field<&NCHighlightObject::modelContext>("modelContext", 0)})
QUARRIN_DEFINE_RECORD(NCActionLibraryCommand, "Scripts.Tutorial.NCActionLibraryCommand", Engine::Graphs::GraphAction,
                      {Field<&NCActionLibraryCommand::commandName>("commandName", 0),
                       Field<&NCActionLibraryCommand::targetTag>("targetTag", 0),
                       Field<&NCActionLibraryCommand::sourceTag>("sourceTag", 0)})
QUARRIN_DEFINE_RECORD(NCIsObjectActive, "Scripts.Tutorial.NCIsObjectActive", Engine::Graphs::GraphCondition,
                      {Field<&NCIsObjectActive::objectTag>("objectTag", 0)})
QUARRIN_DEFINE_RECORD(NCHasContextValue, "Scripts.Tutorial.NCHasContextValue", Engine::Graphs::GraphCondition,
                      {Field<&NCHasContextValue::objectTag>("objectTag", 0), Field<&NCHasContextValue::key>("key", 0)})
QUARRIN_DEFINE_RECORD(NCWaitForButtonClick, "Scripts.Tutorial.NCWaitForButtonClick", Engine::Graphs::GraphCondition,
                      {Field<&NCWaitForButtonClick::buttonTag>("buttonTag", 0)})

namespace
{

// Leaves a trace of a task's action in the object's own command record; an object without
// CommandTags is passed over, so callers need not check first.
void Note(Engine::SceneObject& object, const std::string& source, const std::string& description)
{
    if (auto* tags = object.GetComponent<CommandTags>())
    {
        tags->AddCommand(source, description);
    }
}

/// A model-bound button is a button too; each is switched once. Whether the object had a button to switch.
bool SetButtonsEnabled(Engine::SceneObject& object, bool enabled)
{
    // Collects all buttons on the object rather than the first, so an object with several is
    // switched as a whole.
    std::vector<Engine::UIButton*> buttons;
    object.GetComponents(buttons);
    for (Engine::UIButton* button : buttons)
    {
        button->SetIsEnabled(enabled);
    }
    return !buttons.empty();
}

// The four-iterator form of equal also compares lengths, so "Play" and "PlayNow" differ while
// "Play" and "PLAY" match. The casts matter because tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y)
        { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

} // namespace

void NCClickButtonWithTag::OnExecute()
{
    // Each object once, through its first button: a purchase button clicked twice buys twice. A click may open
    // screens whose objects register under the tag, so the live list is walked by index.
    const CommandTags::TaggedObjects& objects = CommandTags::GetObjectsWithTag(buttonTag);
    // The size is read again at each step, so objects that a click adds to the end of the list are
    // clicked in the same run.
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        Engine::SceneObject* object = objects[i];
        if (auto* button = object->GetComponent<Engine::UIButton>())
        {
            // Noted before the click, because the click's handlers may change or remove the
            // object.
            Note(*object, "NCClickButtonWithTag", "Sending OnClick message to button");
            button->OnClick();
        }
    }
    EndAction(true);
}

// Switches the buttons of each object under the tag to shouldBeEnabled, so the same task both
// enables and disables. With no tagged objects it ends successfully without doing anything.
void NCDisableButtons::OnExecute()
{
    const CommandTags::TaggedObjects& objects = CommandTags::GetObjectsWithTag(tag);
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        Engine::SceneObject* object = objects[i];
        // Only a change is recorded: a tagged label has no input to switch.
        if (SetButtonsEnabled(*object, shouldBeEnabled))
        {
            Note(*object, "NCDisableButtons", shouldBeEnabled ? "Enabling the button" : "Disabling the button");
        }
    }
    EndAction(true);
}

void NCDisableOtherButtons::OnExecute()
{
    // The answer is a fresh list, not the live registry, so handlers that change registrations do
    // not disturb this walk. An object listed under two other tags comes up twice, and the second
    // pass just sets the same value again.
    for (Engine::SceneObject* object : CommandTags::GetAllOtherButtons(buttonTag))
    {
        SetButtonsEnabled(*object, shouldBeEnabled);
    }
    EndAction(true);
}

void NCSetObjectActive::OnExecute()
{
    // A copy: activating an object registers it again, which would change the list under the walk.
    const std::vector<Engine::SceneObject*> objects = CommandTags::GetObjectsWithTag(objectTag);
    for (Engine::SceneObject* object : objects)
    {
        if (object->GetComponent<CommandTags>() != nullptr)
        {
            // Noted before the switch, so the record precedes whatever activation sets off, such
            // as the tags being registered again in OnEnable.
            Note(*object, "NCSetObjectActive",
                 std::string("Setting the object ") + (shouldBeActive ? "Active" : "InActive"));
            object->SetActive(shouldBeActive);
        }
    }
    EndAction(true);
}

// Copies the model values of one object onto the objects that carry an engine tag, so that they
// show the same data as the source. The targets come from the scene's own tag search, not from the
// CommandTags registry the other tasks use.
void NCHighlightObject::OnExecute()
{
    // A missing holder and a holder without a model context both end as a null source, which the
    // check below handles once.
    const Engine::SceneObject* holder = Run().GetObject(modelContext);
    const auto* source = holder != nullptr ? holder->GetComponent<EngineLib::ModelContext>() : nullptr;
    if (source == nullptr)
    {
        Core::Debug::LogError("The given model context is null");
        // The action still ends as a success, so the graph goes on past the logged error instead
        // of waiting here.
        EndAction(true);
        return;
    }
    // Taken once before the loop, so each target receives the same values even if setting one of
    // them leads to changes in the source.
    const EngineLib::ModelContextBlackboard values = source->GetBlackboardCopy();
    for (Engine::SceneObject* object : Agent().GetScene().Manager().FindObjectsWithTag(tag))
    {
        // The source may carry the tag itself; it is left out, as it already holds these values.
        if (auto* context = object->GetComponent<EngineLib::ModelContext>(); context != nullptr && context != source)
        {
            context->SetValues(values);
        }
    }
    EndAction(true);
}

void NCActionLibraryCommand::OnExecute()
{
    Core::Debug::LogError("This node has not been implemented yet");
}

// True as soon as one tagged object is active together with its parents. Objects stay registered
// while inactive, so being listed proves nothing about visibility; a tag without objects gives
// false.
bool NCIsObjectActive::OnCheck()
{
    const CommandTags::TaggedObjects& objects = CommandTags::GetObjectsWithTag(objectTag);
    return std::any_of(objects.begin(), objects.end(),
                       [](const Engine::SceneObject* object) { return object->ActiveInHierarchy(); });
}

// Holds when at least one active object under the tag has a real value for the key. The walk stops
// at the first match.
bool NCHasContextValue::OnCheck()
{
    for (const Engine::SceneObject* object : CommandTags::GetObjectsWithTag(objectTag))
    {
        // An inactive object is treated like one without a context, so values left on hidden
        // objects do not satisfy the condition.
        const auto* context = object->ActiveInHierarchy() ? object->GetComponent<EngineLib::ModelContext>() : nullptr;
        const std::optional<Core::Value> value = context != nullptr ? (*context)[key] : std::nullopt;
        // A key can be present and still hold None, which counts as not set; both tests are
        // needed.
        if (value.has_value() && !value->IsNone())
        {
            return true;
        }
    }
    return false;
}

// The registered callback captures this task, so it must be gone before the task is; otherwise the
// next button registration would call into freed memory. Zero means OnInit never registered one.
NCWaitForButtonClick::~NCWaitForButtonClick()
{
    if (m_listener != 0)
    {
        CommandTags::RemoveButtonListener(m_listener);
    }
}

// Prepares the wait from two sides: the listener catches buttons that register later, and the walk
// below takes those already listed. Watch drops repeats, so an object reached both ways is hooked
// once.
std::string NCWaitForButtonClick::OnInit()
{
    m_listener = CommandTags::AddButtonListener(
        [this](const std::string& tag, Engine::SceneObject& object)
        {
            if (SameIgnoringCase(tag, buttonTag))
            {
                Watch(object);
            }
        });
    // An object found here need not have a button itself; Watch attaches nothing to one without a
    // clickable component.
    for (Engine::SceneObject* object : CommandTags::GetButtonsWithTag(buttonTag))
    {
        Watch(*object);
    }
    return {};
}

// Hooks the object's clickable parts to the shared click flag, at most once per object. The check
// is needed because CommandTags announces an object again at each enabling, which would otherwise
// pile up listeners.
void NCWaitForButtonClick::Watch(Engine::SceneObject& object)
{
    for (const auto& watched : m_watched)
    {
        if (watched.Get() == &object)
        {
            return;
        }
    }
    m_watched.push_back(object.GetHandle());
    // The callbacks hold the flag, not the task, so a click after the graph has gone changes nothing.
    const std::shared_ptr<bool> clicked = m_clicked;
    // The three kinds are tested independently: an object with both a button and a background gets
    // a listener on each, and all of them set the same flag.
    if (auto* button = object.GetComponent<Engine::UIButton>())
    {
        button->onClick.AddListener([clicked](const Core::Value&) { *clicked = true; });
    }
    if (auto* background = object.GetComponent<UIBackground>())
    {
        background->OnBGClicked.AddListener([clicked](const Core::Value&) { *clicked = true; });
    }
    if (auto* tile = object.GetComponent<TutorialTilemapButton>())
    {
        tile->TileSelected.Add(Core::Delegate<void()>(clicked.get(), 1, [clicked] { *clicked = true; }));
    }
}

// Polled by the graph. A click is used up by the check that sees it, and several clicks between
// two checks count as one.
bool NCWaitForButtonClick::OnCheck()
{
    if (!*m_clicked)
    {
        return false;
    }
    *m_clicked = false;
    // Announcing the press is a side effect: without a guide or a message hub nothing is
    // published, yet the condition still holds.
    if (UserGuideManager* guide = FindUserGuide(); guide != nullptr && guide->messageHub != nullptr)
    {
        // The task may run outside a tutorial, in which case the message carries an empty name.
        const Tutorial* tutorial = AgentTutorial(*this);
        guide->messageHub->Publish(Core::EventBus::Messages::TutorialEventMessage{
            this, Core::EventBus::Messages::TutorialMessageType::ButtonPressed,
            tutorial != nullptr ? tutorial->Name() : std::string()});
    }
    return true;
}

} // namespace Scripts
