#pragma once
/// The small screens around a walk: the question asked before a walk starts
/// while some leader could still take more units, the popup of the exit tile,
/// and the shell screen from which walks are chosen.

#include <functional>
#include <memory>
#include <vector>

#include "Scripts/UI/Screens/UIScreen.h"

namespace Core
{
class EntityInstance;
}

namespace Scripts
{

class ExpeditionConfirmationPopup final : public UIScreen
{
    QUARRIN_COMPONENT(ExpeditionConfirmationPopup)

public:
    static inline const char* const LEADERS_KEY = "Leaders";

    struct SetupParameters : IScreenSetupParameters
    {
        SetupParameters() = default;
        SetupParameters(std::vector<std::shared_ptr<Core::EntityInstance>> pLeaders,
                        std::function<void()> pOnExpeditionAction)
            : leaders(std::move(pLeaders)), onExpeditionAction(std::move(pOnExpeditionAction))
        {
        }
        std::vector<std::shared_ptr<Core::EntityInstance>> leaders;
        std::function<void()> onExpeditionAction;
    };

    /// Writes "Leaders", the leaders' display values.
    void Setup(SetupParameters parameters);
    /// Closes the popup, then launches the walk when there is a launch to run.
    void LaunchExpedition();

private:
    SetupParameters m_setupParameters;
};

class DungeonExitPopup final : public UIScreen
{
    QUARRIN_COMPONENT(DungeonExitPopup)

public:
    static inline const char* const DESCRIPTION_KEY = "Description";

    struct SetupParameters : IScreenSetupParameters
    {
        std::function<void()> onExitConfirmed;
    };

    void Setup(SetupParameters parameters) { m_setupParameters = std::move(parameters); }
    /// Runs the confirmation; closing the popup is the confirmation's job.
    void OnExitButtonPressed();
    void OnPop() override;

    void SetupWithDebugParameter(const IScreenSetupParameters& parameters) override;
    using UIScreen::SetupWithDebugParameter;

protected:
    std::vector<ScreenDebugParameters> DebugParameters() override;

private:
    /// The set-up offered to the screen framework's try-out: a confirmation that does nothing.
    SetupParameters m_debug;
    SetupParameters m_setupParameters;
};

class ExpeditionSelectionScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ExpeditionSelectionScreen)
};

} // namespace Scripts
