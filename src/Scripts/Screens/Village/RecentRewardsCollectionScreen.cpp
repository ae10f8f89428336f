#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"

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
    Engine::Handle<RecentRewardsCollectionScreen> current;
    std::vector<Core::Data::Obtainable> rewards;
    bool pushPending = false;
    std::uint32_t beforePushKey = 0;
    IScreenManager* subscribedManager = nullptr;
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

Core::Task<> Populate(Engine::Handle<EngineLib::ModelContext> item, Core::Data::Obtainable reward)
{
    const ModelBinding::DisplayDictionary values = co_await ModelBinding::ToModeContextConversions::ToModelContext(reward);
    if (EngineLib::ModelContext* context = item.Get(); context != nullptr && values != nullptr)
    {
        context->SetValues(*values);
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

void RecentRewardsCollectionScreen::Reset()
{
    Unsubscribe();
    State() = SharedState{};
}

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
        current->DisplayRewards(incomingRewards);
    }
}

void RecentRewardsCollectionScreen::PushInstance()
{
    const auto screens = Screens();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    State().pushPending = true;
    auto token = layer->PushScreen<RecentRewardsCollectionScreen>(
        SCREEN_NAME,
        [](RecentRewardsCollectionScreen& screen)
        {
            SharedState& shared = State();
            shared.pushPending = false;
            shared.current = screen.HandleAs<RecentRewardsCollectionScreen>();
            IScreenTransitioner& transitioner = screen.transitioner();
            transitioner.pushTransitionStartedEvent().Add(&OnPushStarted);
            transitioner.pushTransitionFinishedEvent().Add(&OnPushFinished);
            transitioner.popTransitionStartedEvent().Add(&OnPopStarted);
            transitioner.popTransitionFinishedEvent().Add(&OnPopFinished);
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
        const std::vector<Core::Data::Obtainable> all = State().rewards;
        current->DisplayRewards(all);
    }
}

void RecentRewardsCollectionScreen::OnAnyScreenPushed(IScreenStack*)
{
    if (RecentRewardsCollectionScreen* current = Current())
    {
        current->PopNow();
    }
}

void RecentRewardsCollectionScreen::OnPopStarted()
{
    Unsubscribe();
    State().rewards.clear();
}

void RecentRewardsCollectionScreen::OnPopFinished()
{
    SharedState& state = State();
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
    popTarget = NEVER;
    if (isPushed())
    {
        PopScreenWithLayer();
    }
}

void RecentRewardsCollectionScreen::DisplayRewards(const std::vector<Core::Data::Obtainable>& rewards)
{
    if (UICollection* collection = rewardCollection.Get())
    {
        for (const Core::Data::Obtainable& reward : rewards)
        {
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
    popTarget = Now() + viewDuration;
}

} // namespace Scripts
