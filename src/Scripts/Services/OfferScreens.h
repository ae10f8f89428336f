#pragma once
/// The screens of promotional offers: pushed on the default layer of the
/// screen manager, each filled with the display values of its real-money offer
/// once they are converted.

#include "ClientLib/Offers/RealMoneyPushManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"

namespace Scripts
{

class OfferScreens final : public Core::IOfferScreens
{
public:
    OfferScreens(IScreenManager& screens, std::shared_ptr<Core::DataRef<Core::Data::IGameData>> gameData);

    bool AnyScreenTransitioning() const override { return m_screens.AnyScreenTransitioning(); }
    void PushOffer(std::string templateName, std::string purchaseName) override;

private:
    IScreenManager& m_screens;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> m_gameData;
};

} // namespace Scripts
