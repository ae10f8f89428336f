#pragma once
/// The outside advert mediation service: rewarded videos shown on request,
/// with their events. `LocalAdverts` is the local stand-in: it reaches no
/// service and never has a video available.

#include <functional>
#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Platform
{

class IAdvertService
{
    QUARRIN_SYSTEM_NAME(IAdvertService, "Platform.IAdvertService")

public:
    /// The rewarded video's events, heard on the main thread; empty members are not called.
    struct Events
    {
        std::function<void()> opened;
        std::function<void()> rewarded;
        std::function<void()> closed;
        std::function<void(std::string)> showFailed;
    };

    virtual ~IAdvertService() = default;
    virtual void Initialize(std::string_view appKey, Events events) = 0;
    /// Drops the events given to `Initialize`.
    virtual void Shutdown() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    /// A demand-only rewarded video is loaded and shown by its instance id, with the same events.
    virtual void LoadDemandOnlyRewardedVideo(std::string_view instanceId) = 0;
    virtual bool IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) const = 0;
    virtual void ShowDemandOnlyRewardedVideo(std::string_view instanceId) = 0;
};

class LocalAdverts final : public IAdvertService, public Core::Object
{
public:
    void Initialize(std::string_view, Events events) override { m_events = std::move(events); }
    void Shutdown() override { m_events = {}; }
    void SetPaused(bool) override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    /// Nothing can be shown: the show fails at once.
    void ShowRewardedVideo() override
    {
        if (m_events.showFailed)
        {
            m_events.showFailed("no video available");
        }
    }
    void LoadDemandOnlyRewardedVideo(std::string_view) override {}
    bool IsDemandOnlyRewardedVideoAvailable(std::string_view) const override { return false; }
    void ShowDemandOnlyRewardedVideo(std::string_view) override { ShowRewardedVideo(); }

private:
    Events m_events;
};

} // namespace Platform
