/*
 * Gathers rewards in one shared pending list and shows them in a single popup that closes after a
 * set time or when another screen is pushed. AddRecentRewards pushes the popup or refreshes the
 * one on show, and the transition handlers do the rest: the push's end lays out the items, the
 * pop's start empties the list, and the pop's end pushes again if more rewards came in meanwhile.
 * The state lives outside the popup because rewards can arrive while none exists.
 */
#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"

#include <algorithm>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(RecentRewardsCollectionScreen, "Scripts.RecentRewardsCollectionScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&RecentRewardsCollectionScreen::rewardCollection>("rewardCollection", 0),
                                        Field<&RecentRewardsCollectionScreen::viewDuration>("viewDuration", 0)),
                         QUARRIN_OPERATIONS(Operation<&RecentRewardsCollectionScreen::PopNow>("PopNow")))

namespace
{

struct SharedState
{
    /// The screen manager the state belongs to; a new one (a new user interface) starts afresh.
    Engine::Handle<Engine::Component> manager;
    // Set when a pushed popup is being set up and cleared when its pop has finished, so it is
    // still filled during the pop transition.
    Engine::Handle<RecentRewardsCollectionScreen> current;
    std::vector<Core::Data::Obtainable> rewards;
    // True from the push request until the popup is set up or the push fails. It keeps rewards
    // that arrive in between from pushing a second popup.
    bool pushPending = false;
    std::uint32_t beforePushKey = 0;
    // Raw pointer to the manager that beforePushKey belongs to; Unsubscribe uses it only while the
    // `manager` handle still resolves.
    IScreenManager* subscribedManager = nullptr;
    /// The keys of the four transition handlers on the current popup's transitioner.
    std::uint32_t pushStartedKey = 0;
    std::uint32_t pushFinishedKey = 0;
    std::uint32_t popStartedKey = 0;
    std::uint32_t popFinishedKey = 0;
};

SharedState& State()
{
    static SharedState state;
    return state;
}

std::shared_ptr<IScreenManager> Screens()
{
    std::shared_ptr<IScreenManager> screens;
    Core::Systems::GameSystems::TryGet(screens);
    return screens;
}

// May be called at any time, also twice in a row: a key of 0 means there is no subscription, and
// the fields are reset in either case.
void Unsubscribe()
{
    SharedState& state = State();
    // The manager is gone with the user interface it served; so is its event.
    if (state.subscribedManager != nullptr && state.beforePushKey != 0 && state.manager.Get() != nullptr)
    {
        state.subscribedManager->beforeScreenPushedEvent().Remove(state.beforePushKey);
    }
    state.subscribedManager = nullptr;
    state.beforePushKey = 0;
}

// The item may be cleared from the collection while its reward is converted, so its context is
// resolved only after the wait.
Core::Task<> Populate(Engine::Handle<EngineLib::ModelContext> item, Core::Data::Obtainable reward)
{
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(reward);
    EngineLib::ModelContext* context = item.Get();
    if (context == nullptr || values == nullptr)
    {
        co_return;
    }
    context->SetValues(*values);
    // The look's own entries too, so the item's picture finds the icon beside the amount.
    if (const Core::Value* look = ModelBinding::Find(*values, "Aesthetic"))
    {
        context->SetValuesOf(*look);
    }
}

} // namespace

RecentRewardsCollectionScreen* RecentRewardsCollectionScreen::Current()
{
    return State().current.Get();
}

const std::vector<Core::Data::Obtainable>& RecentRewardsCollectionScreen::Pending()
{
    return State().rewards;
}

// The subscription is removed first, because the fresh state no longer holds the key needed to
// remove it.
void RecentRewardsCollectionScreen::Reset()
{
    Unsubscribe();
    State() = SharedState{};
}

// Rewards are stored before deciding what to show. With no popup one is pushed, unless a push is
// pending. A popup at rest is laid out again, which also restarts its time. During a transition
// nothing more is done here: OnPushFinished shows the list, or OnPopFinished pushes a new popup
// for it.
void RecentRewardsCollectionScreen::AddRecentRewards(const std::vector<Core::Data::Obtainable>& incomingRewards)
{
    SharedState& state = State();
    ScreenManager* manager = ScreenManager::Instance().Get();
    if (manager == nullptr)
    {
        return;
    }
    if (state.manager.Get() != manager)
    {
        state = SharedState{};
        state.manager = manager->GetHandle();
    }
    state.rewards.insert(state.rewards.end(), incomingRewards.begin(), incomingRewards.end());
    RecentRewardsCollectionScreen* current = state.current.Get();
    if (current == nullptr)
    {
        if (!state.pushPending)
        {
            PushInstance();
        }
        return;
    }
    if (!current->transitioner().isTransitioning())
    {
        current->DisplayRewards();
    }
}

void RecentRewardsCollectionScreen::PushInstance()
{
    const auto screens = Screens();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr;
    // The rewards stay in the list, so the next call of AddRecentRewards tries the push again.
    if (layer == nullptr)
    {
        return;
    }
    // Set before the push, since the set-up callback clears it. Set afterwards, it would stay true
    // if that callback had already run, and no further popup would be pushed.
    State().pushPending = true;
    auto token = layer->PushScreen<RecentRewardsCollectionScreen>(
        SCREEN_NAME,
        [](RecentRewardsCollectionScreen& screen)
        {
            SharedState& shared = State();
            shared.pushPending = false;
            shared.current = screen.HandleAs<RecentRewardsCollectionScreen>();
            IScreenTransitioner& transitioner = screen.transitioner();
            shared.pushStartedKey = transitioner.pushTransitionStartedEvent().Add(&OnPushStarted);
            shared.pushFinishedKey = transitioner.pushTransitionFinishedEvent().Add(&OnPushFinished);
            shared.popStartedKey = transitioner.popTransitionStartedEvent().Add(&OnPopStarted);
            shared.popFinishedKey = transitioner.popTransitionFinishedEvent().Add(&OnPopFinished);
        });
    // A push that never made its screen leaves the rewards for the next collection to show.
    token.RegisterOnComplete(
        [](const Engine::Handle<RecentRewardsCollectionScreen>& screen)
        {
            if (screen.Get() == nullptr)
            {
                State().pushPending = false;
            }
        });
}

// From here on the popup listens for other screens being pushed. The old subscription is dropped
// first so that there is never more than one, and items left in the collection from an earlier
// showing are cleared.
void RecentRewardsCollectionScreen::OnPushStarted()
{
    RecentRewardsCollectionScreen* current = Current();
    const auto screens = Screens();
    Unsubscribe();
    if (screens != nullptr)
    {
        State().subscribedManager = screens.get();
        State().beforePushKey = screens->beforeScreenPushedEvent().Add(&OnAnyScreenPushed);
    }
    if (current != nullptr && current->rewardCollection.Get() != nullptr)
    {
        current->rewardCollection->Clear();
    }
}

void RecentRewardsCollectionScreen::OnPushFinished()
{
    if (RecentRewardsCollectionScreen* current = Current())
    {
        current->DisplayRewards();
    }
}

// Makes way for the incoming screen, whichever layer stack it is pushed on.
void RecentRewardsCollectionScreen::OnAnyScreenPushed(IScreenStack*)
{
    if (RecentRewardsCollectionScreen* current = Current())
    {
        current->PopNow();
    }
}

// The list is emptied at the start of the pop, not at its end: these rewards have been shown,
// while those added during the transition remain and bring up the next popup. Unsubscribing keeps
// later pushes from closing a popup that is already leaving.
void RecentRewardsCollectionScreen::OnPopStarted()
{
    Unsubscribe();
    State().rewards.clear();
}

void RecentRewardsCollectionScreen::OnPopFinished()
{
    SharedState& state = State();
    // The handlers leave the popup's transitioner, so a pooled popup pushed again hears only those its next set-up
    // adds.
    if (RecentRewardsCollectionScreen* current = state.current.Get())
    {
        IScreenTransitioner& transitioner = current->transitioner();
        transitioner.pushTransitionStartedEvent().Remove(state.pushStartedKey);
        transitioner.pushTransitionFinishedEvent().Remove(state.pushFinishedKey);
        transitioner.popTransitionStartedEvent().Remove(state.popStartedKey);
        transitioner.popTransitionFinishedEvent().Remove(state.popFinishedKey);
    }
    state.pushStartedKey = state.pushFinishedKey = state.popStartedKey = state.popFinishedKey = 0;
    // Cleared before the next push, whose set-up stores the new popup in the same field.
    state.current = {};
    if (!state.rewards.empty() && !state.pushPending)
    {
        PushInstance();
    }
}

float RecentRewardsCollectionScreen::Now() const
{
    return static_cast<float>(Manager().Clock().time);
}

void RecentRewardsCollectionScreen::OnPush()
{
    // A popup that is pushed again would otherwise still carry the NEVER that PopNow left behind.
    // DisplayRewards sets the time anew once the transition is over.
    popTarget = Now() + viewDuration;
    UIScreen::OnPush();
}

void RecentRewardsCollectionScreen::OnPop()
{
    UIScreen::OnPop();
}

void RecentRewardsCollectionScreen::OnUpdate()
{
    UIScreen::OnUpdate();
    if (Now() >= popTarget)
    {
        PopNow();
    }
}

void RecentRewardsCollectionScreen::PopNow()
{
    // Reset first, so that OnUpdate does not ask for the pop again on the following frames. The
    // pushed check makes a repeated call harmless.
    popTarget = NEVER;
    if (isPushed())
    {
        PopScreenWithLayer();
    }
}

void RecentRewardsCollectionScreen::DisplayRewards()
{
    if (UICollection* collection = rewardCollection.Get())
    {
        // One item per kind: a press that yields thirty coins one by one shows thirty coins once. The pending list
        // holds everything this popup shows, so the items are laid out afresh from it.
        std::vector<Core::Data::Obtainable> merged;
        // Merges by type and subtype in order of first appearance: coin 1, gem 2, coin 1 becomes
        // coin 2, gem 2. The pending list itself stays unmerged, so each layout starts from the
        // full amounts and counts nothing twice.
        for (const Core::Data::Obtainable& reward : State().rewards)
        {
            auto same = std::find_if(merged.begin(), merged.end(), [&](const Core::Data::Obtainable& kept)
                                     { return kept.type == reward.type && kept.subType == reward.subType; });
            if (same == merged.end())
            {
                merged.push_back(reward);
            }
            else
            {
                // A sum beyond the range of the amount wraps round instead of being a signed
                // overflow.
                same->amount = Core::Math::WrappingAdd(same->amount, reward.amount);
            }
        }
        collection->Clear();
        for (const Core::Data::Obtainable& reward : merged)
        {
            // The reward is captured by value, as `merged` is gone once this method returns.
            collection->Add(
                [reward](Engine::SceneObject& item)
                {
                    if (auto* context = item.GetComponent<EngineLib::ModelContext>())
                    {
                        static_cast<void>(Populate(context->HandleAs<EngineLib::ModelContext>(), reward));
                    }
                });
        }
    }
    // Each layout grants the full duration again. With viewDuration 3, a push at 10 sets 13, its
    // end at 10.5 sets 13.5, and a reward added at 12 moves the close to 15.
    popTarget = Now() + viewDuration;
}

} // namespace Scripts
