/*
 * Runs one rewarded video at a time and passes its outcome to the caller's callback. ShowVideoAd
 * stores the video in m_pending, the service's events act on whatever is pending since they name
 * no video, and a close starts a wait that checks again frame by frame. Replacing, failing,
 * stopping and the end of the wait all go through Answer, which empties the callback so that no
 * second answer can follow.
 */
#include "ClientLib/Adverts/AdsManager.h"

namespace Core
{

void AdsManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &AdsManager::StartSystem);
    description.Stop("StopSystem", &AdsManager::StopSystem);
}

AdsManager::AdsManager(Platform::IAdvertService& service, IBehaviourUtility& scheduler, const ITime& time,
                       std::string appKey)
    : m_service(service), m_scheduler(scheduler), m_time(time), m_appKey(std::move(appKey))
{
}

AdsManager::~AdsManager()
{
    // A caller still pending is answered here, so its callback can run during destruction.
    StopSystem(ResetSettings::Default);
}

std::shared_ptr<Dependency::JobExecutionState> AdsManager::StartSystem()
{
    // The service and the scheduler may keep these callbacks longer than the manager lives. Each
    // one tests the weak pointer before it reads a member.
    std::weak_ptr<bool> alive = m_alive;
    Platform::IAdvertService::Events events;
    events.opened = [this, alive]
    {
        if (!alive.expired() && m_pending != nullptr)
        {
            m_pending->currentState = VideoState::VideoOpen;
        }
    };
    events.rewarded = [this, alive]
    {
        if (!alive.expired() && m_pending != nullptr)
        {
            m_pending->rewarded = true;
        }
    };
    events.closed = [this, alive]
    {
        if (!alive.expired() && m_pending != nullptr)
        {
            // The video stays pending during the wait, so a reward reported after the close still
            // counts: the flag is read only when the answer is given.
            m_pending->currentState = VideoState::Closed;
            WaitThenAnswer(m_pending, m_time.Time());
        }
    };
    events.showFailed = [this, alive](const std::string&)
    {
        if (!alive.expired() && m_pending != nullptr)
        {
            // The pending slot is emptied before the callback runs, so a callback that shows
            // another video does not have its new entry wiped.
            Answer(std::exchange(m_pending, nullptr), false);
        }
    };
    m_service.Initialize(m_appKey, std::move(events));
    // This handler captures the manager without the alive test, so it depends on the subscription
    // being reset in StopSystem.
    m_pause = m_scheduler.SubscribeApplicationPaused([this](bool paused) { m_service.SetPaused(paused); });
    return Dependency::JobExecutionState::Completed();
}

void AdsManager::StopSystem(ResetSettings)
{
    m_service.Shutdown();
    m_pause.Reset();
    // The caller still waits for its answer; a stopped video earned nothing.
    Answer(std::exchange(m_pending, nullptr), false);
}

void AdsManager::ShowVideoAd(std::function<void(bool rewarded)> callback)
{
    if (!m_service.IsRewardedVideoAvailable())
    {
        // Kept: with no video to show, the player is not made to pay for the missing advert.
        if (callback)
        {
            callback(true);
        }
        return;
    }
    auto video = std::make_shared<VideoAdInstance>();
    video->callback = std::move(callback);
    // A newer show replaces the pending one, whose caller is answered now rather than never.
    Answer(std::exchange(m_pending, video), false);
    // Called last, because an event raised during this call must already find the new video
    // pending.
    m_service.ShowRewardedVideo();
}

void AdsManager::LoadDemandOnlyRewardedVideo()
{
    m_service.LoadDemandOnlyRewardedVideo(DEMAND_ONLY_INSTANCE);
}

void AdsManager::ShowDemandOnlyRewardedVideo()
{
    if (m_service.IsDemandOnlyRewardedVideoAvailable(DEMAND_ONLY_INSTANCE))
    {
        m_service.ShowDemandOnlyRewardedVideo(DEMAND_ONLY_INSTANCE);
    }
}

void AdsManager::Answer(const std::shared_ptr<VideoAdInstance>& video, bool rewarded)
{
    if (video == nullptr || !video->callback)
    {
        return;
    }
    // The callback is taken out before it is called, so a nested Answer for the same video finds
    // nothing. The empty callback also tells a running wait to end.
    std::function<void(bool)> callback = std::exchange(video->callback, nullptr);
    callback(rewarded);
}

void AdsManager::WaitThenAnswer(std::shared_ptr<VideoAdInstance> video, float closedAt)
{
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.RunAfterFrames(1,
                               [this, alive, video, closedAt]
                               {
                                   if (alive.expired() || video->callback == nullptr)
                                   {
                                       return;
                                   }
                                   // Closed at 10.0, the video is put off another frame at 10.9
                                   // and answered at 11.0. The first close time is passed along,
                                   // so the second is not restarted, and while game time stands
                                   // still the wait goes on.
                                   if (m_time.Time() - closedAt < 1.0F)
                                   {
                                       WaitThenAnswer(video, closedAt);
                                       return;
                                   }
                                   // The video answered is the one that closed, whatever is pending now.
                                   if (m_pending == video)
                                   {
                                       m_pending = nullptr;
                                   }
                                   Answer(video, video->rewarded);
                               });
}

} // namespace Core
