#pragma once
/// The connection's alerts as the player sees them: an alert screen on the
/// "servermessage" layer, above every other screen, titled and worded with
/// localised texts and one button per choice.
///
/// A button runs its choice and nothing more: the choice itself closes the
/// alert (`PopTop`) or asks for a restart, which clears the layer.

#include "ClientLib/Connection/ConnectionAlerts.h"
#include "CoreLib/Values/Object.h"

namespace Scripts
{

class ScreenConnectionAlerts final : public Core::IConnectionAlerts, public Core::Object
{
public:
    void Push(Core::ConnectionAlert alert) override;
    void PopTop() override;
    bool HasTopScreen() const override;
    bool AnyScreenTransitioning() const override;
    void OpenStorePageAndQuit() override;
};

} // namespace Scripts
