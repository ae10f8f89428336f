#pragma once
/// The popup that lists the goods just collected from the village's buildings.
///
/// Collections hand their rewards in through `AddRecentRewards`. The first
/// pushes the popup; while it is up, more rewards join the visible list and
/// restart its timer; it closes itself `viewDuration` seconds after the last,
/// at once when any other screen is about to be pushed, or by its close
/// button. Rewards that arrive while it closes wait for a fresh popup, which
/// opens as soon as the old one is gone. A push on its way counts as a popup
/// already up, so two quick collections open one popup between them.

#include <cstdint>
#include <limits>
#include <vector>

#include "Engine/Scene/Handle.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Scripts
{

class IScreenStack;

class RecentRewardsCollectionScreen final : public UIScreen
{
    QUARRIN_COMPONENT(RecentRewardsCollectionScreen)

public:
    static inline const char* const SCREEN_NAME = "RecentRewardsCollectionPopup";
    static constexpr float NEVER = std::numeric_limits<float>::max();

    /// The list widget, one item per reward.
    Engine::Handle<UICollection> rewardCollection;
    /// Seconds the popup stays after its last update.
    float viewDuration = 6.0F;
    /// Game time at which it closes itself; `NEVER` for none.
    float popTarget = NEVER;

    static void AddRecentRewards(const std::vector<Core::Data::Obtainable>& incomingRewards);
    /// The popup up now, or null.
    static RecentRewardsCollectionScreen* Current();
    /// The rewards waiting for or shown by the popup.
    static const std::vector<Core::Data::Obtainable>& Pending();
    /// Forgets the shared state; for a restart, which drops every screen.
    static void Reset();

    void OnPush() override;
    void OnPop() override;
    /// The close button.
    void PopNow();
    /// Lists what the popup holds, one item per kind, and restarts its timer.
    void DisplayRewards();

protected:
    void OnUpdate() override;

private:
    static void PushInstance();
    static void OnPushStarted();
    static void OnPushFinished();
    static void OnAnyScreenPushed(IScreenStack* layer);
    static void OnPopStarted();
    static void OnPopFinished();

    float Now() const;
};

} // namespace Scripts
