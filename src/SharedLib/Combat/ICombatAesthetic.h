#pragma once
/// The presentation of a combat as the rules see it: named effects to show
/// and the life of the statuses on the fighters.
///
/// The simulation calls `Play` from its worker thread and takes nothing back
/// from it. An implementation that shows the effect may block the caller for
/// as long as the effect lasts; one that shows nothing returns at once. No
/// implementation ever draws from the combat's generator, so what is shown
/// never changes what happens.

#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

class StatusInstance;

class ICombatAesthetic : public Object
{
public:
    QUARRIN_SYSTEM_NAME(ICombatAesthetic, "Core.ICombatAesthetic")

    /// Shows the effect `aestheticName` for the event `eventName`; `context` holds what it concerns
    /// ("Source", "Target", "Value" and the like).
    virtual void Play(std::string_view aestheticName, std::string_view eventName, ContextContainer& context) = 0;
    virtual void OnStatusAdded(StatusInstance& statusInstance) = 0;
    virtual void OnStatusDestroyed(StatusInstance& statusInstance) = 0;
    virtual void OnStatusChanged(StatusInstance& statusInstance) = 0;
};

/// A presentation that shows nothing, for combats that no one watches (the server's re-run, tests, the
/// offline simulation of a fight).
class DummyCombatAesthetic final : public ICombatAesthetic
{
public:
    void Play(std::string_view, std::string_view, ContextContainer&) override {}
    void OnStatusAdded(StatusInstance&) override {}
    void OnStatusDestroyed(StatusInstance&) override {}
    void OnStatusChanged(StatusInstance&) override {}
};

} // namespace Core
