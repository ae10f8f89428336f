#pragma once
/// The screen service: named layers of stacked screens, the input block that
/// covers every widget while a screen is on its way, and the relay of every
/// layer's push and pop events.

#include <string_view>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "Engine/Widgets/UICamera.h"
#include "Scripts/UI/Screens/IScreenStack.h"

namespace Scripts
{

class IScreenManager
{
    QUARRIN_SYSTEM_NAME(IScreenManager, "Scripts.IScreenManager")

public:
    virtual ~IScreenManager() = default;

    /// (layer) before any push on any layer.
    virtual ScreenStackBeforeEvent& beforeScreenPushedEvent() = 0;
    /// (from, to, layer) when a pushed screen is shown.
    virtual ScreenStackEvent& onScreenPushedEvent() = 0;
    /// (from, to, layer) after a pop.
    virtual ScreenStackEvent& onScreenPoppedEvent() = 0;

    virtual int depthBetweenScreens() const = 0;
    virtual Engine::UICamera* screenCamera() const = 0;
    /// An empty name is the default layer; a name that is not configured gives null.
    virtual IScreenStack* GetLayer(std::string_view layerName) = 0;
    virtual std::vector<IScreenStack*> GetLayers() = 0;
    /// A push on its way, or a top screen whose transition runs, on any layer.
    virtual bool AnyScreenTransitioning() const = 0;
    /// Pops every screen of every layer but "overlay".
    virtual void Unload() = 0;
    /// Adds and removes one request to block widget input; the reason names the caller.
    virtual void DisableInput(std::string_view reason) = 0;
    virtual void EnableInput(std::string_view reason) = 0;
};

} // namespace Scripts
