#pragma once
/// A progress bar and a caption, polled every frame from two functions while
/// the screen is shown. Pushed on the overlay layer under the names
/// "TitleScreen" and "LightLoadingScreen" as well as its own.

#include <functional>
#include <string>

#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class LoadingScreen final : public UIScreen
{
    QUARRIN_COMPONENT(LoadingScreen)

public:
    struct SetupParameters : IScreenSetupParameters
    {
        /// From 0 to 1; NaN shows as 0.
        std::function<float()> progressProviderFunction;
        std::function<std::string()> progressNameProviderFunction;
    };

    Engine::Handle<Engine::UIProgressBar> m_progressBar;
    Engine::Handle<Engine::UILabel> m_label;

    /// Kept until the next setup.
    void Setup(SetupParameters parameters);
    using UIScreen::SetupWithDebugParameter;
    void SetupWithDebugParameter(const IScreenSetupParameters& parameters) override
    {
        if (const auto* loading = dynamic_cast<const SetupParameters*>(&parameters))
        {
            Setup(*loading);
        }
    }

protected:
    void OnUpdate() override;

private:
    SetupParameters m_cachedSetupParameters;
};

} // namespace Scripts
