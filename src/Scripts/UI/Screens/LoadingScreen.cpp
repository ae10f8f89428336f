/*
 * Feeds a progress bar and a caption from two functions that Setup replaces together, asking them
 * on each update while the screen is pushed.
 */
#include "Scripts/UI/Screens/LoadingScreen.h"

#include <cmath>

#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LoadingScreen, "Scripts.LoadingScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&LoadingScreen::m_progressBar>("m_progressBar", 0),
                                        Field<&LoadingScreen::m_label>("m_label", 0)),
                         QUARRIN_OPERATIONS())

void LoadingScreen::Setup(SetupParameters parameters)
{
    m_cachedSetupParameters = std::move(parameters);
}

void LoadingScreen::OnUpdate()
{
    if (!isPushed())
    {
        return;
    }
    if (m_cachedSetupParameters.progressProviderFunction)
    {
        const float progress = m_cachedSetupParameters.progressProviderFunction();
        if (Engine::UIProgressBar* bar = m_progressBar.Get())
        {
            // Only NaN is replaced; a value outside 0 to 1 is passed on as it is.
            bar->SetValue(std::isnan(progress) ? 0.0F : progress);
        }
    }
    if (m_cachedSetupParameters.progressNameProviderFunction)
    {
        // The name function is called only when the label exists, whereas the progress function is
        // called either way.
        if (Engine::UILabel* label = m_label.Get())
        {
            label->SetText(m_cachedSetupParameters.progressNameProviderFunction());
        }
    }
}

} // namespace Scripts
