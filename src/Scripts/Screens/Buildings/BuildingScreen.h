#pragma once
/// One village building: its level, its timed collections and its upgrades
/// with their costs. The upgrade itself is the action configured on the
/// upgrade button's action component; the screen runs it and shows the
/// building again. It also shows the building again when a collection that
/// was filling becomes ready, so the timers count down to a collect button.
///
/// Pushed without a setup (the village's upgrade sign publishes the building
/// through the shared "selectedBuilding" instead), the screen shows that
/// building, else the one it showed last.

#include <cstdint>
#include <memory>
#include <optional>

#include "CoreLib/Tasks/Task.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Core
{
class BuildingInstance;
}

namespace Scripts
{

class BuildingScreen final : public UIScreen
{
    QUARRIN_COMPONENT(BuildingScreen)

public:
    void OnPush() override;

    /// Shows `building`; the conversion finishes on a later frame.
    void Setup(std::shared_ptr<Core::BuildingInstance> building);

    /// Bound to the upgrade button, which passes its own action component.
    void UpgradeBuilding(RunActionLibrary* action);
    /// Bound: shows the kept building again.
    void UpdateScreen();
    /// Bound: lists what `other`'s values say is missing, with no premium alternative.
    void PushResourceMissingScreenn(EngineLib::ModelContext* other);

    const std::shared_ptr<Core::BuildingInstance>& building() const { return m_building; }

protected:
    /// Shows the building again once a collection that was still filling is ready, so its collect button appears
    /// and its timer gives way to what it holds.
    void OnUpdate() override;

private:
    static Core::Task<> Show(Engine::Handle<BuildingScreen> self, std::shared_ptr<Core::BuildingInstance> building);
    /// When, in the calendar's milliseconds, the next collection still filling is ready; none when none fills.
    static std::optional<std::int64_t> NextReady(const Core::BuildingInstance& building);

    std::shared_ptr<Core::BuildingInstance> m_building;
    bool m_setUp = false;
    std::optional<std::int64_t> m_refreshAt;
};

} // namespace Scripts
