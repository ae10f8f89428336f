/*
 * Pushes the screen and looks its offer up in one call, then leaves the filling to a coroutine
 * that first waits for the screen and next for the converted offer. The values go into the
 * screen's own model context, key by key.
 */
#include "Scripts/Services/OfferScreens.h"

#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"

namespace Scripts
{

namespace
{

Core::Task<> FillWhenShown(ScreenToken pushed, std::shared_ptr<const Core::Data::RealMoneyDefinition> offer)
{
    const Engine::Handle<UIScreen> screen = co_await pushed;
    if (offer == nullptr || screen.Get() == nullptr)
    {
        co_return;
    }
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(offer);
    // The screen may have gone during the conversion, so the handle is looked up again.
    UIScreen* shown = screen.Get();
    EngineLib::ModelContext* context = shown != nullptr ? shown->modelContext() : nullptr;
    if (context == nullptr || values == nullptr)
    {
        co_return;
    }
    for (const auto& [key, value] : *values)
    {
        context->SetValue(key, value);
    }
}

} // namespace

OfferScreens::OfferScreens(IScreenManager& screens, std::shared_ptr<Core::DataRef<Core::Data::IGameData>> gameData)
    : m_screens(screens), m_gameData(std::move(gameData))
{
}

void OfferScreens::PushOffer(std::string templateName, std::string purchaseName)
{
    IScreenStack* layer = m_screens.GetLayer({});
    if (layer == nullptr)
    {
        return;
    }
    const auto data = m_gameData->Ref();
    // An unknown purchase still pushes its screen; the null offer only ends the filling.
    auto offer = data != nullptr ? data->GetData<Core::Data::RealMoneyDefinition>(purchaseName) : nullptr;
    // The task is dropped, so `PushOffer` returns before the screen is filled.
    const Core::Task<> filled =
        FillWhenShown(layer->PushScreen(ScreenRequest::Named(std::move(templateName))), std::move(offer));
}

} // namespace Scripts
