#pragma once
/// The end of a walk, pushed as "DungeonRewardScreen" when the party reached
/// the exit and as "DungeonFailScreen" when it was defeated. Its return
/// button goes home: behind the loading cover the walk's stage and screens go,
/// the walk's end runs, and the cover lifts only once the server has heard of
/// the walk, so the village never shows before the run was submitted.
///
/// The reward screen lists the run's spoils under "Rewards": what the walk
/// secured on the way and what its end gives.
///
/// The fail screen is pushed without an end to run: the dungeon stage winds
/// the walk up itself once the screen has closed, so its button only closes
/// it.

#include <functional>

#include "CoreLib/Tasks/Task.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class DungeonResultsScreen final : public UIScreen
{
    QUARRIN_COMPONENT(DungeonResultsScreen)

public:
    static inline const char* const REWARD_SCREEN = "DungeonRewardScreen";
    static inline const char* const FAIL_SCREEN = "DungeonFailScreen";
    static inline const char* const REWARDS_KEY = "Rewards";

    struct SetupParameters : IScreenSetupParameters
    {
        std::function<Core::Task<>()> onExitAction;
    };

    void Setup(SetupParameters parameters) { m_setupParameters = std::move(parameters); }
    void GoToVillage();
    /// Lists the run's spoils ("Rewards") on the reward screen.
    void OnPush() override;
    void OnPop() override;

    void SetupWithDebugParameter(const IScreenSetupParameters& parameters) override;
    using UIScreen::SetupWithDebugParameter;

protected:
    std::vector<ScreenDebugParameters> DebugParameters() override;

private:
    /// The set-up offered to the screen framework's try-out: no walk's end to run.
    SetupParameters m_debug;
    SetupParameters m_setupParameters;
};

} // namespace Scripts
