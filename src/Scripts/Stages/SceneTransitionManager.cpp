/*
 * Runs loading transitions as nested routines behind one of two covers: an animated object picked
 * at random when a set is loaded, otherwise a screen pushed on the overlay layer. Both paths hold
 * a Cover guard for the input block and the m_isTransitioning flag, show their cover, yield to
 * LoadBehindCover, run the requested maintenance and then hide the cover. The same flag delays the
 * destruction of replaced transition objects until the running transition has ended. Low memory
 * and system stop both lead to a full wipe of the caches.
 */
#include "Scripts/Stages/SceneTransitionManager.h"

#include "Engine/Scene/Template.h"

#include <exception>

#include <malloc.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(SceneTransitionManager, "Scripts.SceneTransitionManager", Engine::Component,
                         QUARRIN_FIELDS(Field<&SceneTransitionManager::m_loadingDelay>("m_loadingDelay", 0)),
                         QUARRIN_OPERATIONS())

void SceneTransitionManager::Describe(Core::Systems::SystemDescription& description)
{
    // The screen manager is the one required service here; the optional ones may stay null, which
    // is why RunMaintenance tests them before use.
    description.Inject(&SceneTransitionManager::m_screenManager);
    description.InjectOptional(&SceneTransitionManager::m_behaviourUtility);
    description.InjectOptional(&SceneTransitionManager::m_blobManager);
    description.InjectOptional(&SceneTransitionManager::m_userGuide);
    description.Start("StartSystem", &SceneTransitionManager::StartSystem);
    description.Stop("StopSystem", &SceneTransitionManager::StopSystem);
}

namespace
{

// A missing animator counts as being in whatever state is asked for, so a transition object
// without one never holds up a wait.
bool IsLoadingScreenState(const Engine::Animator* animator, std::string_view state)
{
    return animator == nullptr || animator->IsInState(state);
}

} // namespace

// Blocks input and marks the manager as transitioning for as long as it lives. It is a local of
// the transition routines, so its destructor also gives both back when a routine is destroyed
// halfway. It holds handles because the manager or the screens may go first.
class SceneTransitionManager::Cover
{
public:
    explicit Cover(SceneTransitionManager& manager) : m_manager(manager.HandleAs<SceneTransitionManager>())
    {
        manager.m_isTransitioning = true;
        if (manager.m_screenManager != nullptr)
        {
            manager.m_screenManager->DisableInput({});
        }
        // The injected pointer alone cannot tell whether its object still exists, so a handle is
        // taken when the screen manager is a component. The flag keeps an implementation that is
        // not a component from being mistaken for a destroyed one, as its handle stays empty.
        if (auto* component = dynamic_cast<Engine::Component*>(manager.m_screenManager))
        {
            m_screens = component->GetHandle();
            m_screensAreComponent = true;
        }
    }
    ~Cover() { Lift(); }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    void EnableInput()
    {
        SceneTransitionManager* manager = m_manager.Get();
        // A cover lifted while the client is torn down can outlive the screen manager, which lives on another
        // object; once that has gone there is no input left to give back.
        const bool screensGone = m_screensAreComponent && m_screens.Get() == nullptr;
        if (!m_inputOn && manager != nullptr && manager->m_screenManager != nullptr && !screensGone)
        {
            manager->m_screenManager->EnableInput({});
        }
        // Set even when there was nothing to enable, so one DisableInput is answered at most once.
        // Behind the plain loading screen this method runs three times (directly, from Lift, from
        // the destructor) and only the first can enable input.
        m_inputOn = true;
    }
    void Lift()
    {
        EnableInput();
        if (SceneTransitionManager* manager = m_manager.Get())
        {
            manager->m_isTransitioning = false;
        }
    }

private:
    Engine::Handle<SceneTransitionManager> m_manager;
    Engine::Handle<Engine::Component> m_screens;
    bool m_screensAreComponent = false;
    bool m_inputOn = false;
};

void SceneTransitionManager::PlayTransition(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition)
{
    StartRoutine(PlayTransitionRoutine(std::move(loadingAction), std::move(loadingCompleteCondition)));
}

// An ordinary function and not a coroutine, so the kind of cover is settled at the call.
Engine::Routine SceneTransitionManager::PlayTransitionRoutine(LoadingAction loadingAction,
                                                              LoadingCondition loadingCompleteCondition)
{
    if (m_loadingScreenTransitionObjects.empty())
    {
        return BehindLoadingScreen(std::move(loadingAction), std::move(loadingCompleteCondition));
    }
    return BehindObjects(std::move(loadingAction), std::move(loadingCompleteCondition));
}

// Catches standard exceptions from both the action and the condition, so the calling routine goes
// on to its maintenance and lifts the cover. If the action throws, the condition is not waited
// for, since what it waits for may never come.
Engine::Routine SceneTransitionManager::LoadBehindCover(LoadingAction loadingAction,
                                                        LoadingCondition loadingCompleteCondition)
{
    try
    {
        if (loadingAction)
        {
            loadingAction();
        }
    }
    catch (const std::exception& error)
    {
        // A failed load still lifts the cover: the player sees whatever the action managed to show.
        Core::Debug::LogException(error);
        co_return;
    }
    if (loadingCompleteCondition)
    {
        bool failed = false;
        // Capturing by reference works because the condition and the flag live in this coroutine's
        // frame, which stays in place while it is suspended here.
        co_yield Engine::Waits::Until{[&]
                                      {
                                          try
                                          {
                                              return loadingCompleteCondition();
                                          }
                                          catch (const std::exception& error)
                                          {
                                              Core::Debug::LogException(error);
                                              // Returning true is what ends the wait, so the flag
                                              // is needed to tell a failed condition from one that
                                              // holds.
                                              failed = true;
                                              return true;
                                          }
                                      }};
        if (failed)
        {
            co_return;
        }
    }
    co_yield Engine::Waits::NextFrame{};
}

Engine::Routine SceneTransitionManager::BehindObjects(LoadingAction loadingAction,
                                                      LoadingCondition loadingCompleteCondition)
{
    Cover cover(*this);
    // Both bounds are inclusive: three objects give 0 to 2. The set must not be empty, as size() -
    // 1 would wrap around; PlayTransitionRoutine tests for that before choosing this path.
    std::uniform_int_distribution<std::size_t> index(0, m_loadingScreenTransitionObjects.size() - 1);
    Engine::Handle<Engine::SceneObject> chosen = m_loadingScreenTransitionObjects[index(m_pick)];
    Engine::SceneObject* object = chosen.Get();
    Engine::Animator* animator = object != nullptr ? object->GetComponentInChildren<Engine::Animator>(true) : nullptr;
    if (object != nullptr)
    {
        object->SetActive(true);
    }
    if (animator != nullptr)
    {
        // Cleared here as well as at the end, because a run cut short after raising it would leave
        // it true for the next use of this object.
        animator->SetBool(LOADING_COMPLETE, false);
        animator->Play("Intro");
    }
    // The handle is tested first, so the raw animator pointer is not touched once the object has
    // been destroyed; the wait then simply ends.
    co_yield Engine::Waits::Until{[chosen, animator]
                                  { return chosen.Get() == nullptr || IsLoadingScreenState(animator, "Loading"); }};
    // The pause occurs twice, here and before the object is hidden: a delay of 0.5 adds one second
    // to the transition.
    co_yield Engine::Waits::Seconds{m_loadingDelay};
    co_yield LoadBehindCover(std::move(loadingAction), std::move(loadingCompleteCondition));
    // Runs after the loading, so that releasing unused assets spares those the newly loaded
    // content has just begun to use.
    RunMaintenance();
    co_yield Engine::Waits::NextFrame{};
    if (chosen.Get() != nullptr && animator != nullptr)
    {
        animator->SetBool(LOADING_COMPLETE, true);
    }
    co_yield Engine::Waits::Until{[chosen, animator]
                                  { return chosen.Get() == nullptr || IsLoadingScreenState(animator, "Finished"); }};
    co_yield Engine::Waits::Seconds{m_loadingDelay};
    if (Engine::SceneObject* shown = chosen.Get())
    {
        shown->SetActive(false);
        if (animator != nullptr)
        {
            animator->SetBool(LOADING_COMPLETE, false);
        }
    }
    cover.Lift();
}

Engine::Routine SceneTransitionManager::BehindLoadingScreen(LoadingAction loadingAction,
                                                            LoadingCondition loadingCompleteCondition)
{
    return BehindScreen(LOADING_SCREEN, true, std::move(loadingAction), std::move(loadingCompleteCondition));
}

Engine::Routine SceneTransitionManager::PlayUIScreenTransitionRoutine(std::string screenName,
                                                                      LoadingAction loadingAction,
                                                                      LoadingCondition loadingCompleteCondition)
{
    return BehindScreen(std::move(screenName), false, std::move(loadingAction), std::move(loadingCompleteCondition));
}

// Pushes the screen, waits until it has settled, loads behind it, then pops it and waits until it
// has left. The plainLoadingScreen flag changes two things: input comes back before the pop, and
// the pop waits for other screens to finish their transitions.
Engine::Routine SceneTransitionManager::BehindScreen(std::string screenName, bool plainLoadingScreen,
                                                     LoadingAction loadingAction,
                                                     LoadingCondition loadingCompleteCondition)
{
    Cover cover(*this);
    IScreenStack* overlay =
        m_screenManager != nullptr ? m_screenManager->GetLayer(ScreenManager::OVERLAY_LAYER_NAME) : nullptr;
    // With no overlay layer the loading and the maintenance still run, only uncovered; leaving the
    // routine destroys the guard, which turns input on again.
    if (overlay == nullptr)
    {
        co_yield LoadBehindCover(std::move(loadingAction), std::move(loadingCompleteCondition));
        RunMaintenance();
        co_return;
    }
    Core::AwaitToken<Engine::Handle<LoadingScreen>> push =
        overlay->PushScreen<LoadingScreen>(std::move(screenName), std::function<void(LoadingScreen&)>());
    co_yield Engine::Waits::Until{[push] { return push.IsComplete(); }};
    // A failed push yields an empty handle. The waits below treat that as a screen already gone,
    // so the load still takes place and the transition still ends.
    Engine::Handle<LoadingScreen> screen = push.Failure() == nullptr ? push.Get() : Engine::Handle<LoadingScreen>();
    co_yield Engine::Waits::Until{
        [screen] { return screen.Get() == nullptr || !screen.Get()->transitioner().isTransitioning(); }};
    co_yield Engine::Waits::Seconds{m_loadingDelay};
    co_yield LoadBehindCover(std::move(loadingAction), std::move(loadingCompleteCondition));
    RunMaintenance();
    co_yield Engine::Waits::NextFrame{};
    co_yield Engine::Waits::Seconds{m_loadingDelay};
    if (plainLoadingScreen)
    {
        // Input returns before the wait below, which can last until the player has answered an
        // alert lying above the loading screen.
        cover.EnableInput();
    }
    // Only this transition's own screen goes: an alert pushed above it meanwhile stays until it is answered. The
    // plain loading screen also waits for every other screen to settle; the named one goes as soon as it is on top.
    IScreenManager* screens = m_screenManager;
    co_yield Engine::Waits::Until{
        [screens, overlay, screen, plainLoadingScreen]
        {
            return screen.Get() == nullptr ||
                   ((!plainLoadingScreen || !screens->AnyScreenTransitioning()) && overlay->GetTop() == screen.Get());
        }};
    // PopScreen takes whatever is on top; the wait above has just established that this is our
    // screen, or that our screen is gone and nothing may be popped.
    if (screen.Get() != nullptr)
    {
        overlay->PopScreen();
    }
    // Popping starts the screen's way out, so the guard is kept until the screen is off the stack
    // and its transition has finished.
    co_yield Engine::Waits::Until{
        [screen]
        {
            return screen.Get() == nullptr ||
                   (!screen.Get()->isPushed() && !screen.Get()->transitioner().isTransitioning());
        }};
    cover.Lift();
}

ITransitionManager& SceneTransitionManager::SetNextLoadingOperation(TransitionOperation next)
{
    // Replaces the earlier request and does not add to it. To have both kinds of work done in one
    // transition, pass a value with both bits set, 1 | 2 = 3.
    operation = next;
    return *this;
}

void SceneTransitionManager::RunMaintenance()
{
    const auto flags = static_cast<std::uint8_t>(operation);
    // Reset before the work starts, so the flags are used once and an operation requested during
    // the work is kept for the next transition.
    operation = TransitionOperation::None;
    if ((flags & static_cast<std::uint8_t>(TransitionOperation::ClearCache)) != 0)
    {
        if (EngineLib::AssetCatalogManager* catalog = EngineLib::AssetCatalogManager::Instance().Get())
        {
            catalog->ReleaseUnusedAssets();
        }
    }
    if ((flags & static_cast<std::uint8_t>(TransitionOperation::SendPendingRequests)) != 0)
    {
        // The results of both sends are dropped: the transition does not wait for the server and
        // does not learn of a failure.
        if (m_blobManager != nullptr)
        {
            (void)m_blobManager->SendBlobDataToServer();
        }
        if (m_userGuide != nullptr)
        {
            (void)m_userGuide->SendPendingTutorialProgressToServer();
        }
    }
}

void SceneTransitionManager::LoadScreenTransitionObjects(const std::vector<Engine::Template>& templates)
{
    if (!m_loadingScreenTransitionObjects.empty())
    {
        // Goes through the normal unload, so a set whose object is covering a running transition
        // is destroyed only after that transition.
        UnloadScreenTransitionObjects();
    }
    std::vector<Engine::Handle<Engine::SceneObject>> made;
    for (const Engine::Template& source : templates)
    {
        Engine::SceneObject* object = &source.Instantiate(Object());
        object->SetActive(false);
        const int layer = Object().Layer();
        // Walks the new object and all its descendants with an explicit stack, giving each one the
        // layer of the manager's own object.
        std::vector<Engine::SceneObject*> open{object};
        while (!open.empty())
        {
            Engine::SceneObject* next = open.back();
            open.pop_back();
            next->SetLayer(layer);
            for (std::size_t i = 0; i < next->ChildCount(); ++i)
            {
                open.push_back(&next->Child(i));
            }
        }
        made.push_back(object->GetHandle());
    }
    // Put in place only when complete. If making one of the objects throws, the member stays empty
    // and later transitions use the loading screen.
    m_loadingScreenTransitionObjects = std::move(made);
}

void SceneTransitionManager::UnloadScreenTransitionObjects()
{
    if (m_loadingScreenTransitionObjects.empty())
    {
        return;
    }
    // The member is emptied before anything is destroyed, so transitions requested while the old
    // objects wait for their end fall back to the loading screen.
    std::vector<Engine::Handle<Engine::SceneObject>> objects = std::move(m_loadingScreenTransitionObjects);
    m_loadingScreenTransitionObjects.clear();
    if (m_isTransitioning)
    {
        StartRoutine(DestroyObjectsAfterTransition(std::move(objects)));
        return;
    }
    DestroyObjects(objects);
}

// Takes the handles by value, so the routine owns the list while it waits and a newly loaded set
// is not affected.
Engine::Routine
SceneTransitionManager::DestroyObjectsAfterTransition(std::vector<Engine::Handle<Engine::SceneObject>> objects)
{
    co_yield Engine::Waits::Until{[this] { return !m_isTransitioning; }};
    DestroyObjects(objects);
}

void SceneTransitionManager::DestroyObjects(std::vector<Engine::Handle<Engine::SceneObject>>& objects)
{
    for (const Engine::Handle<Engine::SceneObject>& handle : objects)
    {
        // Objects that were already destroyed elsewhere give null and are skipped.
        if (Engine::SceneObject* object = handle.Get())
        {
            Manager().Destroy(*object);
        }
    }
    objects.clear();
}

// A full wipe empties the conversion and material caches first, so that assets held by nothing but
// those caches count as unused when the catalog releases them.
void SceneTransitionManager::ClearCaches(bool fullWipe)
{
    if (fullWipe)
    {
        ModelBinding::ToModeContextConversions::ClearCache();
        EngineLib::MaterialCache::Clear();
    }
    if (EngineLib::AssetCatalogManager* catalog = EngineLib::AssetCatalogManager::Instance().Get())
    {
        catalog->ReleaseUnusedAssets();
    }
}

void SceneTransitionManager::OnLowMemory()
{
    // What the heap holds at this moment, read without freeing anything.
    const std::size_t held = mallinfo2().uordblks;
    Core::Debug::LogError(Core::Format("Low memory! {0}b are available", static_cast<std::uint64_t>(held)));
    ClearCaches(true);
}

std::shared_ptr<Core::Dependency::JobExecutionState> SceneTransitionManager::StartSystem()
{
    // There is nothing to prepare: transition objects come later through
    // LoadScreenTransitionObjects, and until then the loading screen serves.
    return Core::Dependency::JobExecutionState::Completed();
}

void SceneTransitionManager::StopSystem(Core::ResetSettings /*reset*/)
{
    // Runs while the flag still tells whether a transition is under way, so objects in use are
    // handed to the waiting routine and not destroyed at once. Clearing the flag afterwards lets
    // that routine finish.
    UnloadScreenTransitionObjects();
    m_isTransitioning = false;
    ClearCaches(true);
}

} // namespace Scripts
