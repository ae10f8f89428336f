#pragma once
/// Screens with no behaviour of their own: their templates show everything
/// through model bindings and the framework's bound actions. They exist as
/// classes so they can be pushed by class name.

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Widgets/BackButtonListener.h"

namespace Engine
{
class UIButton;
}

namespace EngineLib
{
class ModelContext;
}

namespace Scripts
{

class LeaderAbilitiesScreen final : public UIScreen
{
    QUARRIN_COMPONENT(LeaderAbilitiesScreen)

public:
    struct SetupParameters : IScreenSetupParameters
    {
    };

    /// Offered to the framework's debug set-up.
    SetupParameters m_debug;

    void Setup(const SetupParameters& /*parameters*/) {}
};

class MonsterScreen final : public UIScreen
{
    QUARRIN_COMPONENT(MonsterScreen)
};

class ItemSelectionPopupScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ItemSelectionPopupScreen)

public:
    /// The back-button variable (the title bar's own when left out) and the close button whose press a back
    /// press stands for, while the screen is on top.
    Engine::Shared<EngineLib::BoolScriptableVariable> m_backButtonPressed;
    Engine::Handle<Engine::UIButton> m_closeButton;

    /// Bound to the template's items, each passing its own context; choosing is the template's own business.
    void OnItemSelected(EngineLib::ModelContext* /*item*/) {}

    void OnPush() override;
    void OnPop() override;
    void OnLeave(UIScreen* toScreen) override;
    void OnReturn(UIScreen* fromScreen) override;

private:
    void OnBackButtonPressed(bool pressed);

    BackButtonListener m_backListener{{this, &ItemSelectionPopupScreen::OnBackButtonPressed}};
};

} // namespace Scripts
