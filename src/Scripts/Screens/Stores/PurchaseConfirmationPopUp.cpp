/*
 * Shows a purchase and reports at most one answer for each Setup. Setup hooks up the opener's
 * callbacks, fills the two contexts and arms the buttons; a button goes through Answer, which
 * publishes the event and then raises the matching callback list. OnPop disarms the popup and
 * clears what it showed, so Setup must run again before the next use.
 */
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    PurchaseConfirmationPopUp, "Scripts.PurchaseConfirmationPopUp", UIScreen,
    QUARRIN_FIELDS(Field<&PurchaseConfirmationPopUp::m_obtainableContext>("m_obtainableContext", 0)),
    QUARRIN_OPERATIONS(Operation<&PurchaseConfirmationPopUp::CancelButtonClicked>("CancelButtonClicked"),
                       Operation<&PurchaseConfirmationPopUp::ConfirmButtonClicked>("ConfirmButtonClicked")))

namespace Messages = Core::EventBus::Messages;

// Without a screen manager or message hub the event is dropped silently; the opener's callback
// does not depend on it.
void PublishPurchaseEvent(const void* sender, Messages::PurchaseStoreType storeType,
                          Messages::PurchaseItemType itemType, Messages::PurchaseMessageType type)
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    if (manager == nullptr || manager->messageHub == nullptr)
    {
        return;
    }
    manager->messageHub->Publish(Messages::PurchaseEventMessage{
        .sender = sender, .storeType = storeType, .itemType = itemType, .messageType = type});
}

void PurchaseConfirmationPopUp::Setup(SetupParameters parameters)
{
    // Listeners of an earlier Setup go first; otherwise a reused popup would also call the
    // previous opener.
    CancelClicked.Remove(m_cancelListener);
    ConfirmClicked.Remove(m_confirmListener);
    m_setupParameters = std::move(parameters);
    m_answered = false;
    if (m_setupParameters.OnCancelClicked)
    {
        m_cancelListener = CancelClicked.Add(m_setupParameters.OnCancelClicked);
    }
    if (m_setupParameters.OnConfirmClicked)
    {
        m_confirmListener = ConfirmClicked.Add(m_setupParameters.OnConfirmClicked);
    }
    EngineLib::ModelContext* model = modelContext();
    EngineLib::ModelContext* good = m_obtainableContext.Get();
    const EngineLib::ModelContext* context = m_setupParameters.context.Get();
    if (context != nullptr && model != nullptr)
    {
        model->SetValues(*context);
    }
    // Each context falls back on the other's values. With only `context` given, both show it; with
    // only `obtainableContext`, both show that; with both given, the popup's model shows the first
    // and the child context the second.
    if (m_setupParameters.obtainableContext == nullptr)
    {
        if (context != nullptr && good != nullptr)
        {
            good->SetValues(*context);
        }
        return;
    }
    if (good != nullptr)
    {
        good->SetValues(*m_setupParameters.obtainableContext);
    }
    if (context == nullptr && model != nullptr)
    {
        model->SetValues(*m_setupParameters.obtainableContext);
    }
}

void PurchaseConfirmationPopUp::Answer(Messages::PurchaseMessageType type, CallbackList<>& event)
{
    // The first answer is final: a second tap while the opener is still at work (a paid refresh waits for the
    // server) must neither pay again nor close another screen.
    if (m_answered)
    {
        return;
    }
    // Set before the event goes out, so a press made from inside a subscriber or callback is
    // refused too.
    m_answered = true;
    PublishPurchaseEvent(this, m_setupParameters.storeType, m_setupParameters.itemType, type);
    event.Raise();
}

void PurchaseConfirmationPopUp::CancelButtonClicked()
{
    Answer(Messages::PurchaseMessageType::Cancelled, CancelClicked);
}

void PurchaseConfirmationPopUp::ConfirmButtonClicked()
{
    Answer(Messages::PurchaseMessageType::Confirmed, ConfirmClicked);
}

// Closing without a button raises neither callback and publishes nothing. The flag is set so that
// a press during the closing is ignored.
void PurchaseConfirmationPopUp::OnPop()
{
    CancelClicked.Remove(m_cancelListener);
    ConfirmClicked.Remove(m_confirmListener);
    m_cancelListener = 0;
    m_confirmListener = 0;
    m_answered = true;
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->ClearValues(true);
    }
    if (EngineLib::ModelContext* good = m_obtainableContext.Get())
    {
        good->ClearValues(true);
    }
    UIScreen::OnPop();
}

} // namespace Scripts
