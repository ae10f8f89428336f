/*
 * Registers three screens with the component framework; only the item chooser adds code. It
 * listens to its back-button variable from OnPush or OnReturn until OnLeave or OnPop, so a back
 * press reaches it only while it is the top screen. The press is then passed on as a click of the
 * close button.
 */
#include "Scripts/Screens/Shell/ShellScreens.h"

#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LeaderAbilitiesScreen, "Scripts.LeaderAbilitiesScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(MonsterScreen, "Scripts.MonsterScreen", UIScreen, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(ItemSelectionPopupScreen, "Scripts.ItemSelectionPopupScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&ItemSelectionPopupScreen::m_backButtonPressed>("m_backButtonPressed", 0),
                                        Field<&ItemSelectionPopupScreen::m_closeButton>("m_closeButton", 0)),
                         QUARRIN_OPERATIONS(Operation<&ItemSelectionPopupScreen::OnItemSelected>("OnItemSelected")))

void ItemSelectionPopupScreen::OnPush()
{
    UIScreen::OnPush();
    m_backListener.Listen(m_backButtonPressed, true);
}

void ItemSelectionPopupScreen::OnPop()
{
    UIScreen::OnPop();
    m_backListener.Listen(m_backButtonPressed, false);
}

void ItemSelectionPopupScreen::OnLeave(UIScreen* toScreen)
{
    UIScreen::OnLeave(toScreen);
    // Covered, the back press belongs to whatever covers the chooser.
    m_backListener.Listen(m_backButtonPressed, false);
}

void ItemSelectionPopupScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    m_backListener.Listen(m_backButtonPressed, true);
}

// The pressed value is ignored, since being called is the signal. A template without a close
// button makes the press do nothing, and isPushed() keeps a late notification from clicking the
// button of a chooser that is already gone.
void ItemSelectionPopupScreen::OnBackButtonPressed(bool)
{
    // The close button also takes the stage behind the chooser away, which a plain pop would leave up.
    if (Engine::UIButton* close = m_closeButton.Get(); close != nullptr && isPushed())
    {
        close->OnClick();
    }
}

} // namespace Scripts
