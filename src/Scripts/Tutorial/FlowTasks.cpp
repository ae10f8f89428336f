// The tasks of tutorial graphs that drive tutorials themselves: ending one, starting another, comics, game
// events and the conditions of the rules.

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Scripts/Tutorial/Comics.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Scripts
{

// Runs the tutorial flow steps of a graph: actions that end, complete or start tutorials and
// comics, and conditions that ask what is running, finished or allowed. Nearly all of it goes
// through the user guide service, which is fetched anew for each call; without it an action does
// nothing and a condition answers false. The actions report their end within OnExecute, so none of
// them keeps the graph waiting. The object that runs the graph supplies the tutorial to end or
// complete, and its GraphOwner resolves the names of template variables. The list at the end
// collects the task types, including those implemented elsewhere.
QUARRIN_DEFINE_RECORD(NCEndTutorial, "Scripts.Tutorial.NCEndTutorial", Engine::Graphs::GraphAction, {})
QUARRIN_DEFINE_RECORD(NCOnlyRunOnce, "Scripts.Tutorial.NCOnlyRunOnce", Engine::Graphs::GraphAction, {})
QUARRIN_DEFINE_RECORD(NCStartTutorial, "Scripts.Tutorial.NCStartTutorial", Engine::Graphs::GraphAction,
                      {Field<&NCStartTutorial::tutorialToStart>("tutorialToStart", 0),
                       Field<&NCStartTutorial::tutorialName>("tutorialName", 0),
                       Field<&NCStartTutorial::startByName>("startByName", 0)})
QUARRIN_DEFINE_RECORD(NCStartComic, "Scripts.Tutorial.NCStartComic", Engine::Graphs::GraphAction,
                      {Field<&NCStartComic::comicTemplate>("comicTemplate", 0)})
QUARRIN_DEFINE_RECORD(NCShowNextPanel, "Scripts.Tutorial.NCShowNextPanel", Engine::Graphs::GraphAction, {})
QUARRIN_DEFINE_RECORD(NCIsComicOpen, "Scripts.Tutorial.NCIsComicOpen", Engine::Graphs::GraphCondition, {})
QUARRIN_DEFINE_RECORD(NCEventHandler, "Scripts.Tutorial.NCEventHandler", Engine::Graphs::GraphCondition,
                      {Field<&NCEventHandler::eventName>("eventName", 0)})
QUARRIN_DEFINE_RECORD(NCIsAnyTutorialActive, "Scripts.Tutorial.NCIsAnyTutorialActive", Engine::Graphs::GraphCondition,
                      {})
QUARRIN_DEFINE_RECORD(NCIsTutorialActive, "Scripts.Tutorial.NCIsTutorialActive", Engine::Graphs::GraphCondition,
                      {Field<&NCIsTutorialActive::tutorial>("tutorial", 0)})
QUARRIN_DEFINE_RECORD(NCIsTutorialComplete, "Scripts.Tutorial.NCIsTutorialComplete", Engine::Graphs::GraphCondition,
                      {Field<&NCIsTutorialComplete::tutorial>("tutorial", 0)})
QUARRIN_DEFINE_RECORD(NCConditionLibraryCommand, "Scripts.Tutorial.NCConditionLibraryCommand",
                      Engine::Graphs::GraphCondition,
                      {Field<&NCConditionLibraryCommand::conditionName>("conditionName", 0)})

using Core::Systems::GameSystems;

// The tutorial is looked for on the object that runs the graph, so a task that uses this has to
// sit in a graph on the tutorial's own object.
Tutorial* AgentTutorial(const Engine::Graphs::GraphTask& task)
{
    return task.Agent().GetComponent<Tutorial>();
}

UserGuideManager* FindUserGuide()
{
    // The service is registered under its interface, while the tasks need members of the concrete
    // class. The cast gives null both when no service is registered and when another
    // implementation is. The raw pointer owns nothing, so the tasks fetch it again on each use
    // instead of storing it.
    return dynamic_cast<UserGuideManager*>(OptionalSystem<Core::IUserGuideManager>().get());
}

void NCEndTutorial::OnExecute()
{
    // Ended first: ending the tutorial deactivates the object whose graph runs this action.
    EndAction(true);
    // With no service the action has still ended, so the graph is not held up.
    if (UserGuideManager* guide = FindUserGuide())
    {
        guide->EndTutorial(AgentTutorial(*this));
    }
}

void NCOnlyRunOnce::OnExecute()
{
    if (UserGuideManager* guide = FindUserGuide())
    {
        // Completion is saved at this point of the graph, not when the tutorial ends: the action
        // finishes at once and the rest of the graph runs on.
        guide->SaveTutorialAsCompleted(AgentTutorial(*this));
    }
    EndAction(true);
}

void NCStartTutorial::OnExecute()
{
    UserGuideManager* guide = FindUserGuide();
    const auto* owner = Agent().GetComponent<Engine::Graphs::GraphOwner>();
    // The field holds the name of a graph variable; the GraphOwner turns it into a template. It is
    // resolved in both modes, so an unset variable starts nothing even when startByName is true
    // and a name is given.
    const Engine::TemplateRef* tutorial = owner != nullptr ? owner->TemplateOf(tutorialToStart) : nullptr;
    if (guide == nullptr)
    {
        Core::Debug::LogError("Failed to find the UserGuideManager");
    }
    else if (tutorial == nullptr)
    {
        // Nothing to start.
    }
    else if (!startByName)
    {
        guide->StartTutorial(*tutorial, false);
    }
    else if (tutorialName.empty())
    {
        Core::Debug::LogError("Error: Tutorial FSM " + Agent().Name() +
                              " is set to start a tutorial by name, but the name was not provided.");
    }
    else
    {
        // By name, the manifest's entry of that name is started rather than the template.
        guide->StartTutorial(tutorialName, false);
    }
    // Each branch arrives here and ends with success, also the two that log an error, so a wrongly
    // set up step does not stop the graph.
    EndAction(true);
}

void NCStartComic::OnExecute()
{
    const auto* owner = Agent().GetComponent<Engine::Graphs::GraphOwner>();
    const Engine::TemplateRef* comic = owner != nullptr ? owner->TemplateOf(comicTemplate) : nullptr;
    // The comic is started only if both the service and the template are found. Otherwise the step
    // is skipped quietly and still succeeds.
    if (UserGuideManager* guide = FindUserGuide(); guide != nullptr && comic != nullptr)
    {
        guide->StartComic(*comic);
    }
    EndAction(true);
}

void NCShowNextPanel::OnExecute()
{
    if (UserGuideManager* guide = FindUserGuide())
    {
        guide->ShowNextPanel();
    }
    // The action does not wait for the comic. A graph that has to know whether one is still open
    // tests NCIsComicOpen.
    EndAction(true);
}

bool NCIsComicOpen::OnCheck()
{
    const UserGuideManager* guide = FindUserGuide();
    // The order of the tests matters: the guide, its comics and the current comic can each be
    // null, and each test guards the call that follows it.
    return guide != nullptr && guide->Comics() != nullptr && guide->Comics()->CurrentComic() != nullptr;
}

void NCEventHandler::OnEnable()
{
    // Every enabling registers once more; the handlers stay with the service.
    UserGuideManager* guide = FindUserGuide();
    if (guide == nullptr)
    {
        // Nothing is registered in this case and the flag keeps its value. The next enabling looks
        // for the service again.
        Core::Debug::LogError("UserGuideManager NOT Found");
        return;
    }
    // Once heard, the event stays heard for the life of this task. The handler shares the flag, so it stays
    // harmless in the service's list once this condition is gone.
    const std::shared_ptr<bool> received = m_received;
    // The event's arguments are ignored, so the name alone decides: one event called eventName is
    // enough, whatever it carries.
    guide->RegisterForEvent(eventName, [received](const UserGuideManager::ObjectiveEventArgs&) { *received = true; });
}

bool NCIsAnyTutorialActive::OnCheck()
{
    const UserGuideManager* guide = FindUserGuide();
    return guide != nullptr && guide->IsAnyTutorialActive();
}

bool NCIsTutorialActive::OnCheck()
{
    const UserGuideManager* guide = FindUserGuide();
    Engine::SceneObject* held = Run().GetObject(tutorial);
    // The question is about the running copy held in the graph variable, not about a template. A
    // variable that holds no object gives false.
    return guide != nullptr && held != nullptr && guide->IsTutorialActive(held->GetComponent<Tutorial>());
}

std::string NCIsTutorialComplete::TutorialName() const
{
    // The variable names a tutorial's template, or a running copy; either carries the tutorial's name.
    const auto* owner = Agent().GetComponent<Engine::Graphs::GraphOwner>();
    // The template takes precedence. Once the variable yields one, the answer is settled here,
    // with an empty name if its definition is not available, and a running copy is not looked at.
    if (const Engine::TemplateRef* found = owner != nullptr ? owner->TemplateOf(tutorial) : nullptr)
    {
        const auto definition = found->Get();
        return definition != nullptr ? definition->Name() : std::string();
    }
    const Engine::SceneObject* held = Run().GetObject(tutorial);
    const Tutorial* copy = held != nullptr ? held->GetComponent<Tutorial>() : nullptr;
    return copy != nullptr ? copy->Name() : std::string();
}

bool NCIsTutorialComplete::OnCheck()
{
    const UserGuideManager* guide = FindUserGuide();
    const std::string name = TutorialName();
    // An empty name means that the variable led to no tutorial. It is answered with false, the
    // same as a tutorial that is known but not completed.
    return guide != nullptr && !name.empty() && guide->IsTutorialCompleted(name);
}

// False covers several cases: a service is missing, the condition is not defined, its evaluation
// threw, or it was evaluated and does not hold. The graph cannot tell them apart by the result;
// only the exception leaves a trace in the log from here.
bool NCConditionLibraryCommand::OnCheck()
{
    auto conditions = OptionalSystem<Core::IConditionLibrary>();
    auto gameData = OptionalSystem<Core::Data::IGameData>();
    if (conditions == nullptr || gameData == nullptr)
    {
        return false;
    }
    // Looked up quietly: a graph may ask about a condition that this content does not define.
    const auto condition = gameData->GetData<Core::Data::ConditionData>(conditionName, false);
    if (condition == nullptr)
    {
        return false;
    }
    try
    {
        // The context is new and empty for each check, so no value from the graph's run reaches
        // the condition.
        Core::ContextContainer context;
        return conditions->Evaluate(condition.get(), context);
    }
    catch (const std::exception& error)
    {
        // An exception derived from std::exception stops here, so that a condition that cannot be
        // evaluated counts as not met instead of breaking out into the graph that asked.
        Core::Debug::LogError("CondtionLibrary Evaluation Failed");
        Core::Debug::LogException(error);
        return false;
    }
}

std::span<const Core::Fields::TypeGetter> TutorialTaskTypes()
{
    // The returned span only points at this array, so the array has to be static; a plain local
    // one would be gone when the function returns. A new task needs an entry here as well as its
    // record definition, or callers of this function will not learn of it.
    static constexpr Core::Fields::TypeGetter TYPES[] = {
        &NCPushScreen::StaticType,
        &NCPopScreen::StaticType,
        &NCPopScreenIfOnTop::StaticType,
        &NCPopAllScreensAbove::StaticType,
        &NCUpdateDialogText::StaticType,
        &NCIsScreenOnTop::StaticType,
        &NCIsScreenPushed::StaticType,
        &NCIsScreenTransitioning::StaticType,
        &NCClickButtonWithTag::StaticType,
        &NCDisableButtons::StaticType,
        &NCDisableOtherButtons::StaticType,
        &NCSetObjectActive::StaticType,
        &NCIsObjectActive::StaticType,
        &NCHighlightObject::StaticType,
        &NCActionLibraryCommand::StaticType,
        &NCWaitForButtonClick::StaticType,
        &NCHasContextValue::StaticType,
        &NCAttachSceneObject::StaticType,
        &NCDetachSceneObject::StaticType,
        &NCCreateTilemapButton::StaticType,
        &NCIsWalkIdle::StaticType,
        &NCIsTileVisited::StaticType,
        &NCEndTutorial::StaticType,
        &NCOnlyRunOnce::StaticType,
        &NCStartTutorial::StaticType,
        &NCStartComic::StaticType,
        &NCShowNextPanel::StaticType,
        &NCIsComicOpen::StaticType,
        &NCEventHandler::StaticType,
        &NCIsAnyTutorialActive::StaticType,
        &NCIsTutorialActive::StaticType,
        &NCIsTutorialComplete::StaticType,
        &NCConditionLibraryCommand::StaticType,
    };
    return TYPES;
}

} // namespace Scripts
