/*
 * Offers a video advert for rewards and passes the outcome to whoever called Setup, through an
 * awaitable token. Setup opens the token and fills the display model in the background; WatchAd
 * leads to Answer, which completes the token and closes the popup. OnPop completes a token that is
 * still open with false, so a waiting caller is not left hanging.
 */
#include "Scripts/Screens/Village/AdWatchForRewardScreen.h"

#include "ClientLib/Adverts/AdsManager.h"
#include "ClientLib/Analytics/AnalyticsManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(AdWatchForRewardScreen, "Scripts.AdWatchForRewardScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&AdWatchForRewardScreen::WatchAd>("WatchAd")))

namespace
{

// Takes copies of both lists, since it outlives the call that started it. The model is resolved
// anew after each conversion because the popup may be destroyed meanwhile.
Core::Task<> Fill(Engine::Handle<EngineLib::ModelContext> model, std::vector<Core::Data::Obtainable> rewards,
                  std::vector<Core::Data::Obtainable> costs)
{
    const ModelBinding::DisplayList offered = co_await ModelBinding::ToModeContextConversions::ToModelContext(rewards);
    if (EngineLib::ModelContext* context = model.Get())
    {
        context->SetValue(AdWatchForRewardScreen::REWARDS_KEY, Core::Value(offered));
    }
    const ModelBinding::DisplayList paid = co_await ModelBinding::ToModeContextConversions::ToModelContext(costs);
    if (EngineLib::ModelContext* context = model.Get())
    {
        context->SetValue(AdWatchForRewardScreen::COSTS_KEY, Core::Value(paid));
    }
}

} // namespace

void AdWatchForRewardScreen::Initialize()
{
    UIScreen::Initialize();
    Core::Systems::GameSystems::TryGet(m_ads);
}

Core::AwaitToken<bool> AdWatchForRewardScreen::Setup(const std::vector<Core::Data::Obtainable>& rewards,
                                                     const std::vector<Core::Data::Obtainable>& costs)
{
    m_token.emplace();
    if (EngineLib::ModelContext* model = modelContext())
    {
        static_cast<void>(Fill(model->HandleAs<EngineLib::ModelContext>(), rewards, costs));
    }
    return *m_token;
}

void AdWatchForRewardScreen::WatchAd()
{
    // Tries again if the service was not registered at Initialize; without one the button does
    // nothing and the popup stays open.
    if (m_ads == nullptr)
    {
        Core::Systems::GameSystems::TryGet(m_ads);
    }
    if (m_ads == nullptr)
    {
        return;
    }
    // The callback may come after this popup is destroyed. The weak pointer has expired by then,
    // so `this` is not touched.
    std::weak_ptr<bool> alive = m_alive;
    m_ads->ShowVideoAd(
        [this, alive](bool watched)
        {
            if (!alive.expired())
            {
                Answer(watched);
            }
        });
}

void AdWatchForRewardScreen::Answer(bool watched)
{
    // Completed before the pop, because OnPop would answer false to a token still open and a
    // watched video would go unrewarded.
    if (m_token.has_value() && !m_token->IsComplete())
    {
        m_token->SetResult(watched);
    }
    PopScreenWithLayer();
    std::shared_ptr<Core::IAnalyticsManager> analytics;
    if (Core::Systems::GameSystems::TryGet(analytics) && analytics != nullptr)
    {
        // Logged for either result; the completion event below is added only for a video watched
        // to its end.
        analytics->LogEvent(WATCHED_EVENT);
        if (watched)
        {
            analytics->LogEvent(COMPLETED_EVENT);
        }
    }
}

void AdWatchForRewardScreen::OnPop()
{
    if (m_token.has_value() && !m_token->IsComplete())
    {
        m_token->SetResult(false);
    }
    UIScreen::OnPop();
}

} // namespace Scripts
