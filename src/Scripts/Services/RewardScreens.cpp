/*
 * Turns a craft message or a direct call to `Show` into a routine on the screen manager, which
 * waits frame by frame until the screens are still and then pushes the reward screen. A coroutine
 * empties that screen's list and fills it once the goods are converted. `Show` is static, so
 * callers need no instance; an instance is only the hub subscription.
 */
#include "Scripts/Services/RewardScreens.h"

#include <memory>
#include <utility>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Systems/GameSystems.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts
{

namespace
{

// Together with `this` it identifies the subscription, so subscribing and unsubscribing must pass
// the same pair.
constexpr std::uint64_t CRAFTED = 1;

Core::Task<> FillWhenShown(ScreenToken pushed, std::vector<Core::Data::Obtainable> rewards)
{
    const Engine::Handle<UIScreen> screen = co_await pushed;
    if (UIScreen* shown = screen.Get(); shown != nullptr && shown->modelContext() != nullptr)
    {
        // A pooled screen still holds the goods it showed last.
        shown->modelContext()->SetValue(RewardScreens::REWARDS_KEY, Core::Value(ModelBinding::DisplayList()));
    }
    const ModelBinding::DisplayList values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(rewards));
    // Looked up afresh, as the screen may have closed during the conversion.
    UIScreen* shown = screen.Get();
    if (EngineLib::ModelContext* context = shown != nullptr ? shown->modelContext() : nullptr; context != nullptr)
    {
        context->SetValue(RewardScreens::REWARDS_KEY, Core::Value(values));
    }
}

Engine::Routine ShowWhenStill(std::vector<Core::Data::Obtainable> rewards)
{
    // The first check comes a frame later, so a transition begun after the call in the same frame
    // still counts.
    co_yield Engine::Waits::NextFrame{};
    // The manager is fetched anew each round, since it may disappear between frames; that ends the
    // wait.
    for (ScreenManager* manager = ScreenManager::Instance().Get();
         manager != nullptr && manager->AnyScreenTransitioning(); manager = ScreenManager::Instance().Get())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    IScreenStack* layer = systems != nullptr ? Actions::DefaultLayer(*systems) : nullptr;
    if (layer == nullptr)
    {
        co_return;
    }
    static_cast<void>(
        FillWhenShown(layer->PushScreen(ScreenRequest::Named(RewardScreens::SCREEN_NAME)), std::move(rewards)));
}

} // namespace

RewardScreens::RewardScreens(std::shared_ptr<Core::MessageHub> hub) : m_hub(std::move(hub))
{
    m_hub->Subscribe<Core::EventBus::Messages::CraftingCompleteMessage>(
        this, CRAFTED,
        [](const Core::EventBus::Messages::CraftingCompleteMessage& message)
        {
            if (const auto& row = message.newItem; row != nullptr)
            {
                Show({Core::Data::Obtainable(row->type, row->subType, row->level)});
            }
        });
}

RewardScreens::~RewardScreens()
{
    m_hub->Unsubscribe<Core::EventBus::Messages::CraftingCompleteMessage>(this, CRAFTED);
}

void RewardScreens::Show(std::vector<Core::Data::Obtainable> rewards)
{
    // An empty list starts nothing, so no blank screen appears.
    if (ScreenManager* manager = ScreenManager::Instance().Get(); manager != nullptr && !rewards.empty())
    {
        manager->StartRoutine(ShowWhenStill(std::move(rewards)));
    }
}

} // namespace Scripts
