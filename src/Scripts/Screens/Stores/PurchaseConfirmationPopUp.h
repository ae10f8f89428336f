#pragma once
/// The popup that asks the player to confirm a purchase. It only reports the
/// answer: the opener hands it a confirm and a cancel callback and closes it
/// itself. Every answer is also published as a purchase event.
///
/// The popup's own model context shows the thing being bought; a child context
/// of the template (`m_obtainableContext`) shows the good itself, which for a
/// paid refresh is a token standing for the refresh.

#include <functional>
#include <memory>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Values/Value.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class PurchaseConfirmationPopUp final : public UIScreen
{
    QUARRIN_COMPONENT(PurchaseConfirmationPopUp)

public:
    using StoreType = Core::EventBus::Messages::PurchaseStoreType;
    using ItemType = Core::EventBus::Messages::PurchaseItemType;

    struct SetupParameters final : IScreenSetupParameters
    {
        StoreType storeType = StoreType::Unknown;
        ItemType itemType = ItemType::Unknown;
        std::function<void()> OnCancelClicked;
        std::function<void()> OnConfirmClicked;
        /// Display context of the thing being bought, or none.
        Engine::Handle<EngineLib::ModelContext> context;
        /// Display values of what the obtainable context shows, or none.
        std::shared_ptr<Core::ValueMap> obtainableContext;
    };

    // Set on the template.
    Engine::Handle<EngineLib::ModelContext> m_obtainableContext;

    CallbackList<> CancelClicked;
    CallbackList<> ConfirmClicked;

    void Setup(SetupParameters parameters);
    /// The cancel button: publishes Cancelled, then tells the opener.
    void CancelButtonClicked();
    /// The confirm button: publishes Confirmed, then tells the opener.
    void ConfirmButtonClicked();

    void OnPop() override;

private:
    void Answer(Core::EventBus::Messages::PurchaseMessageType type, CallbackList<>& event);

    SetupParameters m_setupParameters;
    std::uint32_t m_cancelListener = 0;
    std::uint32_t m_confirmListener = 0;
    bool m_answered = true;
};

/// Publishes one purchase event on the screens' message hub, when there is one.
void PublishPurchaseEvent(const void* sender, Core::EventBus::Messages::PurchaseStoreType storeType,
                          Core::EventBus::Messages::PurchaseItemType itemType,
                          Core::EventBus::Messages::PurchaseMessageType type);

} // namespace Scripts
