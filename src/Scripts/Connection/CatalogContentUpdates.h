#pragma once
/// What the connection's version checks change on the device: the installed
/// content's version and its downloads (through the content catalog), the
/// saved dungeon run, and the program itself.

#include "ClientLib/Connection/ConnectionAlerts.h"
#include "CoreLib/Values/Object.h"

namespace Scripts
{

class CatalogContentUpdates final : public Core::IContentUpdates, public Core::Object
{
public:
    std::int32_t GameDataVersion() const override;
    void SetTrackedDataVersion(std::int32_t version) override;
    bool ClearDownloads() override;
    /// Deletes the player's saved run, which the new content may no longer be able to read.
    void ResetDungeonSession() override;
    Core::Task<bool> HasStoredDungeonSession() override;
    void QuitApplication() override;
};

} // namespace Scripts
