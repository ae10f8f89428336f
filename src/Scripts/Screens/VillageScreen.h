#pragma once
/// The player's home screen, at the bottom of the default layer while the
/// village is the stage. Whenever it is the top screen it celebrates the
/// objectives completed since the last time, one popup at a time, the most
/// recent first.

#include <memory>

#include "CoreLib/Events/Delegate.h"
#include "Engine/Frame/Routine.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

class VillageScreen final : public UIScreen
{
    QUARRIN_COMPONENT(VillageScreen)

public:
    static inline const char* const DESIRED_SCREEN_KEY = "DesiredScreen";
    static inline const char* const DEFAULT_CELEBRATION_SCREEN = "ObjectiveCompletePopup";

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;

    void CelebrateCompletedObjectives(const ModelBinding::DisplayList& list);

private:
    Engine::Routine CelebrateCompletedObjectivesRoutine();
    /// The top of its layer, with no push or transition on its way.
    bool IsSettledOnTop() const;

    std::shared_ptr<ModelBinding::SessionData> m_session;
    Core::Delegate<void(const ModelBinding::DisplayList&)> m_listener{this,
                                                                      &VillageScreen::CelebrateCompletedObjectives};
};

} // namespace Scripts
