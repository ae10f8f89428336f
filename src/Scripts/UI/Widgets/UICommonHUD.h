#pragma once
/// The one title bar of the client. It follows the screens of one layer: after
/// every push and pop it places its panel just above or just below the new top
/// screen, shows that screen's title and back button, applies the screen's
/// title-bar state, counts full screens and popups, and tracks whether the top
/// screen handles the back button itself. It runs the back key and its back
/// and home buttons, and flies a collected building's rewards to the matching
/// currency chip with a pool of reward emitters, used in turn.
///
/// The override count holds one mark for each override screen that became top
/// and has not since stopped being top; a screen popped before it was ever
/// shown never added its mark, so it takes none away.

#include <string>
#include <vector>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIPanel.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Rewards/RewardMessages.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"
#include "Scripts/UI/Screens/IScreenManager.h"

namespace Scripts
{

class UICommonHUD final : public EngineLib::BehaviourSingleton<UICommonHUD>
{
    QUARRIN_COMPONENT(UICommonHUD)

public:
    static inline const char* const BACK_BUTTON_VARIABLE = "BackButtonPressed";

    // Set on the template.
    Engine::Handle<Engine::UIPanel> m_panel;
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    Engine::Shared<EngineLib::BoolScriptableVariable> m_backButtonPressed;
    std::string m_layer = "default";
    Engine::Handle<UICollection> m_currencyCollection;
    int m_floatAboveScreenDepth = 10;
    Engine::Handle<UIRewardEmitter> m_rewardEmitterTemplate;

    static constexpr int REWARD_EMITTER_COUNT = 8;

    int backButtonOverrideCount() const { return m_backButtonOverrideCount; }
    void SetBackButtonOverrideCount(int count) { m_backButtonOverrideCount = count; }

    /// Back: pops the followed layer's top unless a transition runs, the overlay shows a screen, or the top
    /// screen handles back itself (it hears of it through the variable).
    void BackButtonPressed();
    /// Pops the default layer down to the village screen.
    void HomeButtonPressed();
    void SettingsButtonPressed() {}
    void UpdateUI(UIScreen* from, UIScreen* to, IScreenStack* layer);
    /// Flies each reward from the building to its currency chip, a frame after the collection.
    void HandleObtainableGrantedEventMessage(const BuildingCollectionGrantedMessage& message);

    /// Takes its own panel and model context when the template left them out.
    void BehaviourConstructor() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void AfterLoad();
    void OnScreenPushedEvent(UIScreen* from, UIScreen* to, IScreenStack* layer);
    void OnScreenPoppedEvent(UIScreen* from, UIScreen* to, IScreenStack* layer);
    bool Follows(const IScreenStack* layer) const;
    void CountOverride(UIScreen* from, UIScreen* to);
    void FillRewardEmitterPool();
    static Core::Task<> FlyRewards(Engine::Handle<UICommonHUD> self, BuildingCollectionGrantedMessage message);
    /// Where the currency chip of `reward` is, in the emitter's space; the currencies' own place without one.
    glm::vec3 TargetOf(const UIRewardEmitter& emitter, const Core::Data::Obtainable& reward) const;
    void PlaceOver(UIRewardEmitter& emitter, const Engine::SceneObject& origin) const;

    IScreenManager* m_screenManager = nullptr;
    std::uint32_t m_pushedKey = 0;
    std::uint32_t m_poppedKey = 0;
    int m_backButtonOverrideCount = 0;
    /// The screens whose override mark is in the count.
    std::vector<Engine::Handle<UIScreen>> m_counted;
    std::vector<UIScreen*> m_auxilar;
    std::vector<Engine::Handle<UIRewardEmitter>> m_rewardEmitterPool;
    int m_rewardEmitterIndex = 0;
    Core::Subscription m_granted;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
