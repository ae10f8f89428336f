#pragma once
/// The popup that offers a rewarded video for extra goods on a collection.
///
/// The collect action sets it up with the offered rewards and their costs and
/// waits for its answer: true when the player watched the video to the end,
/// false when it failed or the popup closed first. Each set-up gives one
/// answer, exactly once.

#include <memory>
#include <optional>
#include <vector>

#include "CoreLib/Tasks/AwaitToken.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{
class IAdsManager;
}

namespace Scripts
{

class AdWatchForRewardScreen final : public UIScreen
{
    QUARRIN_COMPONENT(AdWatchForRewardScreen)

public:
    static inline const char* const SCREEN_NAME = "AdWatchForRewardPopup";
    static inline const char* const REWARDS_KEY = "rewards";
    static inline const char* const COSTS_KEY = "costs";
    static inline const char* const WATCHED_EVENT = "ad_watched";
    static inline const char* const COMPLETED_EVENT = "ad_watched_to_completion";

    void Initialize() override;
    void OnPop() override;

    Core::AwaitToken<bool> Setup(const std::vector<Core::Data::Obtainable>& rewards,
                                 const std::vector<Core::Data::Obtainable>& costs);
    /// The watch button: asks the advert service for a rewarded video.
    void WatchAd();

private:
    void Answer(bool watched);

    std::shared_ptr<Core::IAdsManager> m_ads;
    std::optional<Core::AwaitToken<bool>> m_token;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
