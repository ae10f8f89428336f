/*
 * Finds a missing variable first, then registers or unregisters the callback only when the wanted
 * state differs from the remembered one.
 */
#include "Scripts/UI/Widgets/BackButtonListener.h"

#include "Scripts/UI/Widgets/UICommonHUD.h"

namespace Scripts
{

void BackButtonListener::Listen(Engine::Shared<EngineLib::BoolScriptableVariable>& variable, bool listen)
{
    if (variable.value == nullptr)
    {
        if (UICommonHUD* titleBar = UICommonHUD::Instance().Get())
        {
            variable = titleBar->m_backButtonPressed;
        }
    }
    // Without a variable the flag stays unchanged, so a later call can still start listening.
    if (variable.value == nullptr || listen == m_listening)
    {
        return;
    }
    m_listening = listen;
    if (listen)
    {
        variable.value->RegisterVariableChangeListener(m_callback);
    }
    else
    {
        variable.value->UnregisterVariableChangeListener(m_callback);
    }
}

} // namespace Scripts
