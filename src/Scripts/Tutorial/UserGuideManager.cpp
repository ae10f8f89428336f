/*
 * Runs tutorials as copies of manifest templates placed under the manager's own object, and
 * records how far the player got. Init has to come first, as it supplies the connection and
 * creates the progress store; StartSystem then loads the stored rows, and Apply turns them into
 * completed names and restarted copies. Later server responses with tutorial data take the same
 * path through UserSyncListener. Game events take another one: SendEvent looks up the handlers
 * registered under the event's name and calls them in order of registration. StopSystem takes the
 * listener off and drops the player's state through Forget.
 */
#include "Scripts/Tutorial/UserGuideManager.h"

#include <algorithm>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Text/StringUtil.h"
#include "Engine/Graphs/Graph.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Scripts/Tutorial/Comics.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/UI/UITypes.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UserGuideManager, "Scripts.UserGuideManager", Engine::Component,
                         QUARRIN_FIELDS(Field<&UserGuideManager::tutorialManifest>("tutorialManifest", 0),
                                        Field<&UserGuideManager::exampleComicTemplate>("ExampleComicTemplate", 0)),
                         QUARRIN_OPERATIONS(Operation<&UserGuideManager::TestComic>("TestComic")))

namespace
{
// Add and Remove have to use the same object and number, since the removals pass a delegate with
// an empty body in place of the one that was added.
constexpr std::uint64_t SYNC_LISTENER = 1;

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form makes texts of different length unequal without reading past the
    // shorter one. The casts matter because tolower is undefined for negative char values.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y)
        { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}
} // namespace

void UserGuideManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Start("StartSystem", &UserGuideManager::StartSystem);
    description.Stop("StopSystem", &UserGuideManager::StopSystem);
}

UserGuideManager::UserGuideManager() = default;

UserGuideManager::~UserGuideManager()
{
    // The flag is set only between a start and a stop, so this covers a manager destroyed without
    // being stopped: its delegate captures this and must not stay on the connection.
    if (m_listening && m_connection != nullptr)
    {
        m_connection->onServerResponse.Remove(
            Core::Delegate<void(Core::ResponsePtr)>(this, SYNC_LISTENER, [](const Core::ResponsePtr&) {}));
    }
}

std::shared_ptr<UserGuideManager> UserGuideManager::AsShared()
{
    // The empty deleter leaves the component's life to its scene object: dropping the last pointer
    // frees nothing, and holding one does not keep the component alive.
    return std::shared_ptr<UserGuideManager>(this, [](UserGuideManager*) {});
}

UserGuideManager& UserGuideManager::Init(bool enableTutorials, Core::IConnectionManager* connection,
                                         std::filesystem::path dataFolder)
{
    // Without a connection the service counts as off. Code behind a check of this flag may
    // therefore use the connection and the progress store without testing them for null.
    m_tutorialsEnabled = enableTutorials && connection != nullptr;
    // The graphs of the tutorial copies name these tasks.
    Manager().Services().Get<Engine::Graphs::GraphTaskTypes>().Add(TutorialTaskTypes());
    // A repeated Init keeps the comic manager it already has, while a given connection brings a
    // new progress store.
    if (m_comics.Get() == nullptr)
    {
        m_comics = Object().AddComponent<ComicManager>().HandleAs<ComicManager>();
    }
    m_connection = connection;
    if (connection != nullptr)
    {
        m_progress = std::make_unique<Core::TutorialProgressSync>(*connection, std::move(dataFolder));
    }
    return *this;
}

std::shared_ptr<Core::Dependency::JobExecutionState> UserGuideManager::StartSystem()
{
    if (!m_tutorialsEnabled)
    {
        return Core::Dependency::JobExecutionState::Completed();
    }
    auto state = std::make_shared<Core::Dependency::JobExecutionState>();
    // Handlers registered before the start belong to no loaded tutorial.
    m_handlersByEventName.clear();
    m_progress->Open();
    // The load is handed to the state and not awaited here, so a caller has to wait on the state,
    // not on this return, before it relies on the completed names.
    state->AddPendingTask(LoadProgress());
    m_connection->onServerResponse.Add(Core::Delegate<void(Core::ResponsePtr)>(
        this, SYNC_LISTENER, [this](const Core::ResponsePtr& response) { UserSyncListener(response); }));
    m_listening = true;
    return state;
}

void UserGuideManager::StopSystem(Core::ResetSettings)
{
    // A stop without a start, or a second stop, skips the removal but still forgets the player's
    // state.
    if (m_listening)
    {
        m_connection->onServerResponse.Remove(
            Core::Delegate<void(Core::ResponsePtr)>(this, SYNC_LISTENER, [](const Core::ResponsePtr&) {}));
        m_listening = false;
    }
    Forget();
}

void UserGuideManager::Forget()
{
    // The copies' tasks hold handlers and screens of the player who stops; the next load restarts what runs.
    m_handlersByEventName.clear();
    for (const Engine::Handle<Tutorial>& tutorial : m_activeTutorials)
    {
        // The handle reads null when the copy has already been destroyed elsewhere.
        if (Tutorial* alive = tutorial.Get())
        {
            Manager().Destroy(alive->Object());
        }
    }
    // Ended copies stay under the manager, inactive; they go too.
    for (size_t i = 0; i < Object().ChildCount(); ++i)
    {
        Manager().Destroy(Object().Child(i));
    }
    // The comic manager is a component of this object and not a child, so the loop above leaves it
    // in place and it can still close its comic.
    EndComic();
    m_activeTutorials.clear();
    m_completedTutorials.clear();
    // The store is emptied but kept, so the service can start again without another Init. It is
    // null when Init was given no connection.
    if (m_progress != nullptr)
    {
        m_progress->Clear();
    }
}

Core::Task<void> UserGuideManager::LoadProgress()
{
    // With no manifest there is nothing to start, so the stored rows are not read.
    if (tutorialManifest.empty())
    {
        co_return;
    }
    const Core::TutorialRows merged = co_await m_progress->Load();
    Apply(merged);
}

void UserGuideManager::Apply(const Core::TutorialRows& merged)
{
    for (const Core::TutorialRow& row : merged)
    {
        const std::string name(row->name);
        // Completed wins over active: a row with both set to 1 is only noted as completed and not
        // restarted.
        if (row->completed == 1)
        {
            m_completedTutorials.push_back(name);
        }
        else if (row->active == 1)
        {
            // Stored names are matched with exact case. A row whose tutorial is no longer in the
            // manifest is passed over.
            if (const Engine::TemplateRef* found = FindTemplate(name, false))
            {
                StartTutorial(*found, false);
            }
        }
    }
    // This asks about the whole completed list, not only these rows. If the rows hold just one
    // active tutorial that is not the first of the manifest, that one and the first both end up
    // running. If the first is already running, StartTutorial turns the call down.
    if (m_completedTutorials.empty() && !tutorialManifest.empty())
    {
        StartTutorial(tutorialManifest.front(), false);
    }
}

void UserGuideManager::UserSyncListener(const Core::ResponsePtr& response)
{
    // Responses of every kind arrive here; the cast gives null for a null response and for one
    // that carries no sync data, and both are ignored.
    const auto* sync = dynamic_cast<const Core::ISyncContainer*>(response.get());
    Core::TutorialRows merged;
    if (sync != nullptr && m_progress->FromSync(*sync, merged))
    {
        Apply(merged);
    }
}

// The result points into tutorialManifest, so it holds only until that list changes; it is null
// when nothing matches. Entries whose template does not resolve are skipped.
const Engine::TemplateRef* UserGuideManager::FindTemplate(std::string_view name, bool ignoreCase) const
{
    const Engine::TemplateRef* found = nullptr;
    for (const Engine::TemplateRef& entry : tutorialManifest)
    {
        const auto definition = entry.Get();
        if (definition == nullptr)
        {
            continue;
        }
        if (ignoreCase ? SameIgnoringCase(definition->Name(), name) : definition->Name() == name)
        {
            found = &entry;
            // An exact search stops at the first match, while a search ignoring case walks on and
            // lets later matches replace earlier ones. With the entries "Intro" and "INTRO", an
            // exact search for "Intro" gives the first, and a search for "intro" ignoring case
            // gives the second.
            if (!ignoreCase)
            {
                return found;
            }
        }
    }
    return found;
}

void UserGuideManager::StartTutorial(std::string_view tutorialName, bool forceStart)
{
    if (tutorialName.empty())
    {
        Core::Debug::LogError("Could not start tutorial. Tutorial name is invalid");
        return;
    }
    if (tutorialManifest.empty())
    {
        Core::Debug::LogError("Could not start tutorial. Tutorial manifest not found, or empty");
        return;
    }
    // The last entry of that name wins, as the whole manifest is walked.
    const Engine::TemplateRef* found = FindTemplate(tutorialName, true);
    if (found == nullptr)
    {
        Core::Debug::LogError("Could not start tutorial because the tutorial manifest does not contain an entry for " +
                              std::string(tutorialName) + ".");
        return;
    }
    StartTutorial(*found, forceStart);
    // Only this overload publishes the Started message, with the name as the caller spelled it.
    // Restarts from Apply call the template overload directly and publish none.
    Publish(static_cast<int>(Core::EventBus::Messages::TutorialMessageType::Started), std::string(tutorialName));
}

void UserGuideManager::StartTutorial(const Engine::TemplateRef& tutorial, bool forceStart)
{
    if (!m_tutorialsEnabled)
    {
        return;
    }
    const auto definition = tutorial.Get();
    if (definition == nullptr)
    {
        Core::Debug::LogError("Cannot start NULL tutorial", Core::Value(std::string(DEBUG_LOG_FILTER)));
        return;
    }
    const std::string& name = definition->Name();
    // Forcing a start overrides the completed check only. A tutorial that is already running is
    // not started a second time, forced or not.
    if (IsTutorialActive(name) || (!forceStart && IsTutorialCompleted(name)))
    {
        return;
    }
    Engine::SceneObject* copy = tutorial.Instantiate(Object());
    Tutorial* component = copy != nullptr ? copy->GetComponent<Tutorial>() : nullptr;
    if (component == nullptr)
    {
        Core::Debug::LogError("The tutorial " + name + " has no Tutorial component");
        // The copy is already under the manager at this point, so it is destroyed to leave no
        // stray object behind.
        if (copy != nullptr)
        {
            Manager().Destroy(*copy);
        }
        return;
    }
    // The copy takes the template's name, since the active check above and the progress rows go by
    // that name.
    copy->SetName(name);
    copy->SetActive(true);
    component->UpdateState(Tutorial::TutorialState::Active);
    // The copy is active and in its Active state when the graph hears this, but it joins the
    // running list only afterwards. Code that runs inside the event does not find it through
    // IsTutorialActive yet.
    component->SendEvent("start");
    m_activeTutorials.push_back(component->HandleAs<Tutorial>());
    m_progress->Started(name);
    // Raised last, so listeners find the tutorial in the running list and its start already passed
    // to the progress store.
    TutorialStarted.Invoke(component);
}

void UserGuideManager::EndTutorial(Tutorial* tutorial)
{
    if (tutorial == nullptr)
    {
        return;
    }
    const std::string name = tutorial->Name();
    // Sent while the copy is still active and listed as running; the deactivation comes two steps
    // later.
    tutorial->SendEvent("end");
    tutorial->UpdateState(Tutorial::TutorialState::Completed);
    // The copy is only switched off and stays under the manager until Forget, so the pointer given
    // to TutorialEnded below still refers to an existing object.
    tutorial->Object().SetActive(false);
    // Entries whose copy was destroyed elsewhere are swept out along with the ended one.
    std::erase_if(m_activeTutorials, [tutorial](const Engine::Handle<Tutorial>& held)
                  { return held.Get() == tutorial || held.Get() == nullptr; });
    m_completedTutorials.push_back(name);
    m_progress->Completed(name);
    TutorialEnded.Invoke(tutorial);
    Publish(static_cast<int>(Core::EventBus::Messages::TutorialMessageType::Ended), name);
}

void UserGuideManager::SaveTutorialAsCompleted(const Tutorial* tutorial)
{
    if (tutorial != nullptr && m_progress != nullptr)
    {
        m_progress->Completed(tutorial->Name());
    }
}

bool UserGuideManager::IsTutorialActive(const Tutorial* tutorial) const
{
    // The null test is needed because a handle to a destroyed copy also reads null, and a null
    // argument would otherwise match it.
    return std::any_of(m_activeTutorials.begin(), m_activeTutorials.end(),
                       [tutorial](const Engine::Handle<Tutorial>& held)
                       { return tutorial != nullptr && held.Get() == tutorial; });
}

bool UserGuideManager::IsTutorialActive(std::string_view tutorialName) const
{
    // Case counts here, unlike in the manifest search that the name overload of StartTutorial
    // makes.
    return std::any_of(m_activeTutorials.begin(), m_activeTutorials.end(),
                       [tutorialName](const Engine::Handle<Tutorial>& held)
                       { return held.Get() != nullptr && held.Get()->Name() == tutorialName; });
}

bool UserGuideManager::IsAnyTutorialActive() const
{
    // A non-empty list is not enough, as handles of destroyed copies can stay in it until the next
    // sweep.
    return std::any_of(m_activeTutorials.begin(), m_activeTutorials.end(),
                       [](const Engine::Handle<Tutorial>& held) { return held.Get() != nullptr; });
}

bool UserGuideManager::IsTutorialCompleted(const Tutorial* tutorial) const
{
    return tutorial != nullptr && IsTutorialCompleted(tutorial->Name());
}

bool UserGuideManager::IsTutorialCompleted(std::string_view tutorialName) const
{
    return std::find(m_completedTutorials.begin(), m_completedTutorials.end(), tutorialName) !=
           m_completedTutorials.end();
}

std::vector<Tutorial*> UserGuideManager::ActiveTutorials() const
{
    std::vector<Tutorial*> alive;
    for (const Engine::Handle<Tutorial>& held : m_activeTutorials)
    {
        if (Tutorial* tutorial = held.Get())
        {
            alive.push_back(tutorial);
        }
    }
    return alive;
}

void UserGuideManager::RegisterForEvent(const std::string& eventName, EventHandler handler)
{
    // The first registration for a name creates its list.
    m_handlersByEventName[eventName].push_back(std::move(handler));
}

void UserGuideManager::SendEvent(std::string_view eventName, std::int64_t progress, Core::ContextContainer* context,
                                 std::int32_t eventSubType)
{
    const auto found = m_handlersByEventName.find(eventName);
    if (found == m_handlersByEventName.end())
    {
        return;
    }
    // A handler may register more; those hear the next event.
    const std::vector<EventHandler> handlers = found->second;
    for (const EventHandler& handler : handlers)
    {
        // Calling an empty std::function throws, so empty handlers are passed over. The context
        // pointer below is passed on as it came, and may be null.
        if (handler)
        {
            handler({std::string(eventName), progress, context, eventSubType});
        }
    }
}

void UserGuideManager::StartComic(const Engine::TemplateRef& comicTemplate)
{
    // The handle is empty before Init; the comic calls then do nothing.
    if (ComicManager* comics = m_comics.Get())
    {
        comics->StartComic(comicTemplate);
    }
}

void UserGuideManager::ShowNextPanel()
{
    if (ComicManager* comics = m_comics.Get())
    {
        comics->ShowNextPanel();
    }
}

void UserGuideManager::EndComic()
{
    if (ComicManager* comics = m_comics.Get())
    {
        comics->EndComic();
    }
}

void UserGuideManager::TestComic()
{
    if (exampleComicTemplate.IsSet())
    {
        StartComic(exampleComicTemplate);
    }
}

void UserGuideManager::Debug_RestartTutorial(Tutorial* tutorial)
{
    if (tutorial == nullptr)
    {
        return;
    }
    // The copy is made from the tutorial's own object, which is there whether or not the manifest still lists
    // it; its graph starts from its first state, as the running state is no field of the copy.
    const std::string name = tutorial->Name();
    // Cloning has to come before the destroy, because the tutorial's object is the source of the
    // copy.
    Engine::SceneObject& copy = Engine::CloneObject(tutorial->Object(), &Object(), GameComponentRegistry());
    Manager().Destroy(tutorial->Object());
    // The source may be an ended tutorial, whose object EndTutorial has switched off.
    copy.SetActive(true);
    copy.SetName(name);
    if (auto* graph = copy.GetComponent<Engine::Graphs::GraphOwner>())
    {
        graph->SetEnabled(true);
    }
    // The old pointer is only compared here, not followed, since its object has been given up for
    // destruction above. If its handle already reads null, the second test removes the entry.
    std::erase_if(m_activeTutorials, [tutorial](const Engine::Handle<Tutorial>& held)
                  { return held.Get() == tutorial || held.Get() == nullptr; });
    Tutorial* restarted = copy.GetComponent<Tutorial>();
    if (restarted == nullptr)
    {
        return;
    }
    // Neither TutorialStarted nor a message follows, so listeners are not told that another copy
    // has taken over.
    restarted->UpdateState(Tutorial::TutorialState::Active);
    restarted->SendEvent("debug_restart");
    m_activeTutorials.push_back(restarted->HandleAs<Tutorial>());
}

Core::ValueMap UserGuideManager::ToDebugObject() const
{
    Core::ValueList active;
    for (const Tutorial* tutorial : ActiveTutorials())
    {
        active.emplace_back(tutorial->Name());
    }
    Core::ValueList completed;
    for (const std::string& name : m_completedTutorials)
    {
        completed.emplace_back(name);
    }
    Core::ValueMap debug;
    debug.insert_or_assign("ActiveTutorials", Core::Value(std::make_shared<Core::ValueList>(std::move(active))));
    debug.insert_or_assign("CompletedTutorials", Core::Value(std::make_shared<Core::ValueList>(std::move(completed))));
    return debug;
}

Core::Task<void> UserGuideManager::SendPendingTutorialProgressToServer()
{
    if (m_progress == nullptr)
    {
        // An already completed task lets callers await the result in either case.
        return Core::Tasks::Completed();
    }
    return m_progress->SendPending();
}

std::int64_t UserGuideManager::GetTutorialId(std::string_view tutorialName) const
{
    return m_progress != nullptr ? m_progress->GetTutorialId(tutorialName) : 0;
}

void UserGuideManager::Publish(int type, const std::string& tutorialName)
{
    if (messageHub != nullptr)
    {
        // The number is cast straight back, so callers may pass only values of
        // TutorialMessageType.
        messageHub->Publish(Core::EventBus::Messages::TutorialEventMessage{
            this, static_cast<Core::EventBus::Messages::TutorialMessageType>(type), tutorialName});
    }
}

} // namespace Scripts
