/*
 * Keeps the screens of one layer and carries each push through its steps. PushScreen answers at
 * once, joins a push that is still loading, or lets StartPush block input and load an instance.
 * OnInstance stacks that instance with its panels off, Show turns them on two frames later, and
 * Finish releases input and completes the tokens. PopScreen takes the top off at once, and
 * AfterPopTransition disposes of it when its transition ends. Handles of destroyed screens can
 * stay in m_screenStack until Prune runs.
 */
#include "Scripts/UI/Screens/ScreenStack.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

/// One push on its way, from its request to its completion.
struct ScreenStack::PendingPush
{
    ScreenRequest request;
    ScreenToken token;
    /// Set once the instance is stacked.
    Engine::Handle<UIScreen> instance;
    // The top at the moment of stacking, kept as a handle because that screen may be destroyed
    // before Show uses it.
    Engine::Handle<UIScreen> previousTop;
    bool done = false;
    /// Pushes of the same name asked while the instance was loading.
    std::vector<std::pair<ScreenRequest, ScreenToken>> joiners;
};

ScreenStack::ScreenStack(std::string layerName, ScreenManager& controller, int startingDepth, int depthBetweenScreens)
    : m_startingDepth(startingDepth), m_depthBetweenScreens(depthBetweenScreens), m_screenManager(&controller),
      m_layerName(std::move(layerName))
{
    m_screenStack.reserve(8);
    m_pendingPush.reserve(8);
}

ScreenStack::ScreenStack()
{
    m_screenStack.reserve(8);
    m_pendingPush.reserve(8);
}

ScreenStack::~ScreenStack()
{
    *m_alive = false;
}

// Returns a token that may already be complete. The before event is raised first, so its listeners
// hear of a push even when it reuses a stacked screen or joins another push.
ScreenToken ScreenStack::PushScreen(ScreenRequest request)
{
    ScreenToken token;
    m_beforeScreenPushedEvent.Raise(this);
    // Drops dead handles, since the loop below uses stacked.Get() without a null test.
    Prune();

    for (const Engine::Handle<UIScreen>& stacked : m_screenStack)
    {
        UIScreen* screen = stacked.Get();
        if (screen->Object().Name() == request.name && !screen->allowMultipleInstances())
        {
            // A single-instance screen that is already stacked answers the push and keeps its
            // place in the stack. The token gets an empty handle if request.find finds nothing on
            // that object.
            token.SetResult(request.find(screen->Object()) != nullptr ? stacked : Engine::Handle<UIScreen>());
            return token;
        }
    }
    // Whether the screen allows a second instance is known only once the first has come: until then a push of
    // the same name waits for it rather than loading a second one.
    for (const std::shared_ptr<PendingPush>& pending : m_pendingPush)
    {
        if (!pending->instance && pending->request.name == request.name)
        {
            pending->joiners.emplace_back(std::move(request), token);
            return token;
        }
    }
    StartPush(std::move(request), token);
    return token;
}

void ScreenStack::StartPush(ScreenRequest request, ScreenToken token)
{
    if (m_screenManager == nullptr)
    {
        Core::Debug::LogError("ScreenName: " + request.name + " cannot be pushed on a layer without a screen manager");
        // Nothing is blocked or queued yet, so the token is completed here and not through Finish,
        // which calls the manager.
        token.SetResult(Engine::Handle<UIScreen>());
        return;
    }
    auto push = std::make_shared<PendingPush>();
    push->request = std::move(request);
    push->token = std::move(token);
    // The block and the queue entry come before the load, because Finish undoes both and the load
    // callback can lead straight to it.
    m_screenManager->DisableInput("PushScreen");
    m_pendingPush.push_back(push);

    // The callbacks hold a raw this. m_alive is released with the stack's members, so an expired
    // pointer tells them that the stack is gone.
    std::weak_ptr<bool> alive = m_alive;
    m_screenManager->LoadScreenInstance(push->request.name, push->request.find,
                                        [this, alive, push](UIScreen* screen)
                                        {
                                            if (!alive.expired())
                                            {
                                                OnInstance(push, screen);
                                            }
                                        });
}

void ScreenStack::OnInstance(const std::shared_ptr<PendingPush>& push, UIScreen* screen)
{
    if (push->done)
    {
        // A stop ended the push while its instance was loading.
        if (screen != nullptr)
        {
            screen->Object().SetActive(false);
            m_screenManager->ReturnScreenInstanceToPool(*screen);
        }
        return;
    }
    if (screen == nullptr)
    {
        Finish(push, nullptr);
        return;
    }

    // Read before the push_back below, after which GetTop would return the new screen itself.
    UIScreen* previousTop = GetTop();
    m_screenStack.push_back(screen->HandleAs<UIScreen>());
    screen->currentLayer = m_layerName;
    const int count = static_cast<int>(m_screenStack.size());
    // count includes the new screen. With a starting depth of 100 and a spacing of 5, the first
    // screen gets 105 and the second 110; three panels of the first take 105, 106 and 107.
    const int depth = m_startingDepth + m_depthBetweenScreens * count;
    screen->Object().SetSiblingIndex(static_cast<size_t>(count));
    int offset = 0;
    for (const Engine::Handle<Engine::UIPanel>& handle : screen->m_panels)
    {
        if (Engine::UIPanel* panel = handle.Get())
        {
            panel->SetEnabled(false);
            panel->SetDepth(depth + offset);
        }
        // A destroyed panel still uses up its number.
        ++offset;
    }
    screen->Object().SetActive(true);
    // Set before the joiners are started: PushScreen adds joiners only to a push without an
    // instance, so the list cannot grow while the loop below walks it.
    push->instance = screen->HandleAs<UIScreen>();
    push->previousTop = previousTop != nullptr ? previousTop->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();

    if (screen->allowMultipleInstances())
    {
        // The waiting pushes can now load instances of their own. For a single-instance screen
        // they stay in the list, and Finish answers them with this same screen.
        for (auto& [request, token] : push->joiners)
        {
            StartPush(std::move(request), std::move(token));
        }
        push->joiners.clear();
    }

    if (push->request.setup)
    {
        push->request.setup(*screen);
    }
    screen->OnPush();

    // Kept: the screen shows two frames after it is stacked, so that its views have filled in from the setup
    // before its panels draw.
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::BehaviourExtensions::RunAfterFramesEx(*m_screenManager, 2,
                                                     [this, alive, push]
                                                     {
                                                         if (!alive.expired())
                                                         {
                                                             Show(push);
                                                         }
                                                     });
}

void ScreenStack::Show(const std::shared_ptr<PendingPush>& push)
{
    if (push->done)
    {
        return;
    }
    UIScreen* screen = push->instance.Get();
    // A screen popped or destroyed while it waited gets no events or transition, but Finish below
    // still runs so that the input block is released.
    if (screen != nullptr && ContainsScreen(*screen))
    {
        for (const Engine::Handle<Engine::UIPanel>& handle : screen->m_panels)
        {
            if (Engine::UIPanel* panel = handle.Get())
            {
                panel->SetEnabled(true);
            }
        }
        UIScreen* previousTop = push->previousTop.Get();
        if (screen->hidePreviousScreen() && previousTop != nullptr)
        {
            previousTop->Object().SetActive(false);
        }
        m_onScreenPushedEvent.Raise(previousTop, screen, this);
        screen->SetPushed();
        if (previousTop != nullptr)
        {
            previousTop->OnLeave(screen);
        }
    }
    Finish(push, screen);
}

// Ends a queued push. done is set before the manager or a token is called, so a nested call
// returns early and input is not enabled twice for one push.
void ScreenStack::Finish(const std::shared_ptr<PendingPush>& push, UIScreen* screen)
{
    if (push->done)
    {
        return;
    }
    push->done = true;
    std::erase(m_pendingPush, push);
    m_screenManager->EnableInput("PushScreen");

    const Engine::Handle<UIScreen> result =
        screen != nullptr ? screen->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();
    push->token.SetResult(result);
    for (auto& [request, token] : push->joiners)
    {
        // A joiner may look for something else on the same object, so its own find decides. After
        // a failed load the joiners get empty handles.
        token.SetResult(screen != nullptr && request.find(screen->Object()) != nullptr ? result
                                                                                       : Engine::Handle<UIScreen>());
    }
    push->joiners.clear();
}

void ScreenStack::FinishPendingPushes()
{
    // A copy, because Finish erases from m_pendingPush while this loop runs.
    const std::vector<std::shared_ptr<PendingPush>> pending = m_pendingPush;
    for (const std::shared_ptr<PendingPush>& push : pending)
    {
        if (push->instance)
        {
            Show(push);
        }
        else
        {
            Finish(push, nullptr);
        }
    }
}

// Pops the top if the predicate accepts it or is null; returns null when the stack is empty or the
// top is refused. prePop runs with the screen already off the stack but before its transition and
// events.
UIScreen* ScreenStack::PopScreen(bool (*is)(const UIScreen& screen), const std::function<void(UIScreen&)>& prePop)
{
    // GetTop skips dead handles but pop_back does not, so without this the wrong entry could be
    // removed.
    Prune();
    UIScreen* popped = GetTop();
    if (popped == nullptr || (is != nullptr && !is(*popped)))
    {
        return nullptr;
    }
    m_screenStack.pop_back();
    if (prePop)
    {
        prePop(*popped);
    }

    std::weak_ptr<bool> alive = m_alive;
    // Added before OnPop, which starts the transition: UIScreenTransitioner ends it within that
    // same call, and a handler added later would miss it.
    popped->transitioner().popTransitionFinishedEvent().Add(
        [this, alive, handle = popped->HandleAs<UIScreen>()]
        {
            if (!alive.expired())
            {
                AfterPopTransition(handle);
            }
        });
    popped->OnPop();

    UIScreen* newTop = GetTop();
    if (newTop != nullptr)
    {
        // Shown again first: a screen told that it is back may start its routines.
        if (popped->hidePreviousScreen())
        {
            newTop->Object().SetActive(true);
        }
        newTop->OnReturn(popped);
    }
    m_onScreenPoppedEvent.Raise(popped, newTop, this);
    return popped;
}

void ScreenStack::AfterPopTransition(const Engine::Handle<UIScreen>& handle)
{
    UIScreen* screen = handle.Get();
    if (screen == nullptr || ContainsScreen(*screen))
    {
        // Destroyed meanwhile, or pushed again before its pop transition ended.
        return;
    }
    if (screen->destroyOnPop())
    {
        screen->Manager().Destroy(screen->Object());
        return;
    }
    screen->Object().SetActive(false);
    m_screenManager->ReturnScreenInstanceToPool(*screen);
    screen->ClearCachedValues();
}

void ScreenStack::PopAllScreens()
{
    // Counted once, so the loop ends even if a pop callback stacks another screen.
    const int count = GetStackCount();
    for (int i = 0; i < count; ++i)
    {
        PopScreen();
    }
}

// With A, B and C stacked from the bottom, target A pops C and B, and includingAboveTarget pops A
// as well. If the name occurs twice, the topmost one stops the loop.
void ScreenStack::PopAllScreensAbove(std::string_view name, bool includingAboveTarget)
{
    // Without this test an absent target would empty the whole stack.
    if (!ContainsScreen(name))
    {
        return;
    }
    while (GetTop() != nullptr && GetTop()->Object().Name() != name)
    {
        PopScreen();
    }
    if (includingAboveTarget)
    {
        PopScreen();
    }
}

void ScreenStack::PopAllScreensAbove(const UIScreen& screen, bool includingAboveTarget)
{
    // The isPushed test also turns away a screen that is stacked but not yet shown.
    if (!ContainsScreen(screen) || !screen.isPushed())
    {
        return;
    }
    while (GetTop() != nullptr && GetTop() != &screen)
    {
        PopScreen();
    }
    if (includingAboveTarget)
    {
        PopScreen();
    }
}

// The predicate must not be null here, unlike in PopScreen.
void ScreenStack::PopAllScreensAbove(bool (*is)(const UIScreen& screen), bool includingAboveTarget)
{
    std::vector<UIScreen*> screens;
    if (GetScreens(screens, [is](const UIScreen& screen) { return is(screen); }).empty())
    {
        return;
    }
    while (GetTop() != nullptr && !is(*GetTop()))
    {
        PopScreen();
    }
    if (includingAboveTarget)
    {
        PopScreen();
    }
}

// Walks down past the handles of destroyed screens, so it needs no Prune first.
UIScreen* ScreenStack::GetTop() const
{
    for (auto at = m_screenStack.rbegin(); at != m_screenStack.rend(); ++at)
    {
        if (UIScreen* screen = at->Get())
        {
            return screen;
        }
    }
    return nullptr;
}

UIScreen* ScreenStack::GetTopActive() const
{
    for (auto at = m_screenStack.rbegin(); at != m_screenStack.rend(); ++at)
    {
        UIScreen* screen = at->Get();
        if (screen != nullptr && screen->IsActiveAndEnabled())
        {
            return screen;
        }
    }
    return nullptr;
}

// Appends to the list without clearing it, bottom screen first; an empty filter accepts every live
// screen.
std::vector<UIScreen*>& ScreenStack::GetScreens(std::vector<UIScreen*>& list,
                                                const std::function<bool(const UIScreen&)>& filter) const
{
    for (const Engine::Handle<UIScreen>& handle : m_screenStack)
    {
        UIScreen* screen = handle.Get();
        if (screen != nullptr && (!filter || filter(*screen)))
        {
            list.push_back(screen);
        }
    }
    return list;
}

bool ScreenStack::ContainsScreen(const UIScreen& screen) const
{
    return std::ranges::any_of(m_screenStack, [&](const Engine::Handle<UIScreen>& at) { return at.Get() == &screen; });
}

bool ScreenStack::ContainsScreen(std::string_view name) const
{
    return std::ranges::any_of(m_screenStack, [&](const Engine::Handle<UIScreen>& at)
                               { return at.Get() != nullptr && at->Object().Name() == name; });
}

int ScreenStack::GetStackCount() const
{
    Prune();
    return static_cast<int>(m_screenStack.size());
}

std::vector<std::string> ScreenStack::GetStackedScreenNames() const
{
    std::vector<std::string> names;
    for (const Engine::Handle<UIScreen>& handle : m_screenStack)
    {
        if (UIScreen* screen = handle.Get())
        {
            names.push_back(screen->Object().Name());
        }
    }
    return names;
}

// Const so that GetStackCount can call it, which is why m_screenStack is mutable.
void ScreenStack::Prune() const
{
    std::erase_if(m_screenStack, [](const Engine::Handle<UIScreen>& at) { return at.Get() == nullptr; });
}

} // namespace Scripts
