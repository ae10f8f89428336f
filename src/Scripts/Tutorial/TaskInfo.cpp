/// The words that describe each tutorial task, shown when a graph is looked at and put before the errors a task
/// reports when it is set up.

#include "Engine/Graphs/GraphRun.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialTasks.h"

namespace Scripts
{

namespace
{
/// The name of the tutorial whose graph runs the task; empty while the task runs in no graph or has no tutorial.
std::string AgentTutorialName(const Engine::Graphs::GraphTask& task)
{
    // AgentTutorial is asked only once the task is bound, since a description may be wanted before
    // that. Both the unbound task and the missing tutorial end as null, and so as an empty name.
    const Tutorial* tutorial = task.IsBound() ? AgentTutorial(task) : nullptr;
    return tutorial != nullptr ? tutorial->Object().Name() : std::string();
}

// Searches the enum's name table, which the argument's type picks among the QuarrinEnumNames
// overloads, and returns a copy of the first name whose value matches.
std::string NameOf(NCAttachSceneObject::AttachmentPoint point)
{
    for (const Core::Fields::EnumName& entry : QuarrinEnumNames(point))
    {
        if (entry.value == static_cast<std::int64_t>(point))
        {
            return std::string(entry.name);
        }
    }
    // A value without an entry in the table still gets a text, its number: 12 gives "12".
    return std::to_string(static_cast<std::int32_t>(point));
}
} // namespace

std::string NCPopScreen::Info() const
{
    return "Pop top screen";
}

std::string NCPopScreenIfOnTop::Info() const
{
    return "Pop screen " + screenName + " if it's on top";
}

std::string NCPopAllScreensAbove::Info() const
{
    return "Pop all screens above " + screenName;
}

std::string NCUpdateDialogText::Info() const
{
    return "Update the current screen with the dialog from the given keys";
}

std::string NCIsScreenOnTop::Info() const
{
    return screenName + " is on top of the screen stack";
}

std::string NCIsScreenPushed::Info() const
{
    return screenName + " is pushed";
}

std::string NCIsScreenTransitioning::Info() const
{
    return "there is a transition in progress";
}

std::string NCClickButtonWithTag::Info() const
{
    // An empty tag is shown as "Unknown", so that the sentence doesn't break off.
    return "Invoke callback on button tagged as " + (buttonTag.empty() ? std::string("Unknown") : buttonTag);
}

std::string NCDisableButtons::Info() const
{
    return "Find all buttons with tag " + tag + " and " + (shouldBeEnabled ? "enable" : "disable") + " it's input";
}

std::string NCDisableOtherButtons::Info() const
{
    // The wording is the same for either value of shouldBeEnabled.
    return "Enable/Disable all buttons except ones tagged with " + buttonTag;
}

std::string NCSetObjectActive::Info() const
{
    // The first literal has to become a std::string, as two plain character pointers can't be
    // added.
    return std::string("Set the objects ") + (shouldBeActive ? "Active" : "Inactive");
}

std::string NCHighlightObject::Info() const
{
    return "Highlight object with tag " + tag;
}

std::string NCIsObjectActive::Info() const
{
    return "Is an object tagged " + objectTag + " active?";
}

std::string NCWaitForButtonClick::Info() const
{
    return "Button with tag " + buttonTag + " has been pressed";
}

std::string NCAttachSceneObject::Info() const
{
    // arrowTemplate is the name of a graph variable, so the text shows that name and not the
    // template the variable holds. The tag stands in quotes, which makes an empty one visible as
    // "".
    return "Attach " + arrowTemplate + " to object tagged as \"" + targetObjectTag + "\" at the " +
           NameOf(attachmentPoint);
}

std::string NCDetachSceneObject::Info() const
{
    return "Remove the attached object";
}

std::string NCCreateTilemapButton::Info() const
{
    return "Create an instance of the button template\nat the given location in the dungeon tilemap";
}

std::string NCEndTutorial::Info() const
{
    // An empty name covers three cases here: a task that isn't bound, a graph without a tutorial,
    // and a tutorial whose object has no name.
    const std::string name = AgentTutorialName(*this);
    return name.empty() ? "Component missing" : "End Tutorial: [" + name + "]";
}

std::string NCOnlyRunOnce::Info() const
{
    // Looked up anew on each call, so the text follows the task once it is bound.
    const std::string name = AgentTutorialName(*this);
    return name.empty() ? "Tutorial Component missing" : "Set [" + name + "] to only run once";
}

std::string NCStartTutorial::Info() const
{
    // The brackets hold the graph variable's name, which reads the same whichever template it
    // names.
    return tutorialToStart.empty() ? "No Tutorial component found" : "Start Tutorial: [" + tutorialToStart + "]";
}

std::string NCStartComic::Info() const
{
    // Tests only whether a variable is named, not whether that variable holds a template.
    return comicTemplate.empty() ? "No comic template is assigned" : "Start Comic: [" + comicTemplate + "]";
}

std::string NCShowNextPanel::Info() const
{
    return "Show the next panel of the current comic";
}

std::string NCEventHandler::Info() const
{
    return eventName + " has been triggered";
}

std::string NCIsAnyTutorialActive::Info() const
{
    return "Returns 'true' if there are any active tutorials";
}

std::string NCIsTutorialComplete::Info() const
{
    // An unset variable name reads "NULL is completed".
    return (tutorial.empty() ? std::string("NULL") : tutorial) + " is completed";
}

std::string NCConditionLibraryCommand::Info() const
{
    return "Run ConditionLibrary " + conditionName + " command";
}

} // namespace Scripts
