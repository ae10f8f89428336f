#pragma once
/// The village's shortcut bar: one per program, shown exactly while the
/// village is the current stage. One button sets off with the first scroll
/// the player owns (or, with none, offers the market), another closes every
/// screen above the village screen.
///
/// The chosen scroll's values go into the bar's context, which is published
/// through the scroll variable; the bar's use action, when the template gives
/// one, then runs on that context (the portal's way into an expedition) once
/// the player has agreed to the question that names the dungeon. Every
/// screen push plays the bar's tweens back to their start, and the bar starts
/// from there whenever it shows again.

#include <cstdint>
#include <memory>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UITweener.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "Scripts/Actions/RunActionLibrary.h"

namespace Scripts
{

class IStage;
class IScreenStack;
class UIScreen;

class UIVillageShortcutBar final : public EngineLib::BehaviourSingleton<UIVillageShortcutBar>
{
    QUARRIN_COMPONENT(UIVillageShortcutBar)

public:
    static inline const char* const NO_SCROLL_TITLE_ID = "NOT_ENOUGH_SCROLLS";
    static inline const char* const NO_SCROLL_TEXT_ID = "CANNOT_CREATE_PORTAL_WITHOUT_SCROLLS";
    /// The question before the use action spends the chosen scroll: its text names the dungeon as "{Dungeon}".
    static inline const char* const SET_OUT_TEXT_ID = "ShortcutSetOutQuestion";
    static inline const char* const SET_OUT_BUTTON_ID = "ShortcutSetOut";
    /// Where the chosen scroll's values hold the text id of its name.
    static inline const char* const SCROLL_NAME_KEY = "Aesthetic/locNameId";

    /// The bar's own context when the template names none.
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    /// The bar's own variable when the template names none.
    Engine::Shared<EngineLib::ModelContextVariable> m_scrollVariable;
    std::vector<Engine::Handle<Engine::UITweener>> m_shortcutBarTweens;
    /// Run on the bar's context once a scroll is chosen and the player has agreed to spend it; none only
    /// publishes.
    Engine::Handle<RunActionLibrary> m_useAction;

    void BehaviourConstructor() override {}

    void UseBestScroll();
    void CloseAllScreensAboveVillageScreen();
    void StageChangedHandler(IStage* stage);
    void ScreenPushedHandler(UIScreen* from, UIScreen* to, IScreenStack* layer);

    EngineLib::ModelContextVariable& scrollVariable();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Core::Task<> UseScroll(Engine::Handle<UIVillageShortcutBar> self);
    void AfterLoad();
    /// Names the scroll's dungeon and runs the use action only once the player agrees.
    void AskToSetOut(IScreenStack& layer, EngineLib::ModelContext& scroll);
    void RunActionOnTweens(void (*action)(Engine::UITweener&));

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<EngineLib::ModelContextVariable> m_ownScroll;
    std::uint32_t m_pushedKey = 0;
    bool m_subscribed = false;
};

} // namespace Scripts
