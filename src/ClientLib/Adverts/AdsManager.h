#pragma once
/// Shows a rewarded video through the advert service and tells the caller
/// whether the player earned the reward. Every caller is answered exactly
/// once: with the video's outcome a second of game time after it closed, with
/// false when the show failed, was replaced by a newer one or was stopped.

#include <functional>
#include <memory>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/FrameTime.h"
#include "CoreLib/Values/Object.h"
#include "Platform/Adverts/IAdvertService.h"

namespace Core
{

class IAdsManager
{
    QUARRIN_SYSTEM_NAME(IAdsManager, "Core.IAdsManager")

public:
    virtual ~IAdsManager() = default;
    virtual void ShowVideoAd(std::function<void(bool rewarded)> callback) = 0;
};

class AdsManager final : public IAdsManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AdsManager, "Core.AdsManager")

    enum class VideoState
    {
        None = 0,
        VideoOpen = 1,
        Closed = 2,
    };

    struct VideoAdInstance
    {
        VideoState currentState = VideoState::None;
        bool rewarded = false;
        std::function<void(bool)> callback;
    };

    /// `time` gives the scaled game time the close waits on.
    AdsManager(Platform::IAdvertService& service, IBehaviourUtility& scheduler, const ITime& time, std::string appKey);
    ~AdsManager() override;

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    void ShowVideoAd(std::function<void(bool rewarded)> callback) override;

    /// The instance of the demand-only rewarded video, which a developer's controls load and show.
    static constexpr std::string_view DEMAND_ONLY_INSTANCE = "0";
    void LoadDemandOnlyRewardedVideo();
    /// Shows the demand-only video once it has loaded; nothing before.
    void ShowDemandOnlyRewardedVideo();

private:
    static void Answer(const std::shared_ptr<VideoAdInstance>& video, bool rewarded);
    void WaitThenAnswer(std::shared_ptr<VideoAdInstance> video, float closedAt);

    Platform::IAdvertService& m_service;
    IBehaviourUtility& m_scheduler;
    const ITime& m_time;
    std::string m_appKey;
    std::shared_ptr<VideoAdInstance> m_pending;
    Subscription m_pause;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Core
