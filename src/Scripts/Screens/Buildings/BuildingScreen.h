#pragma once
/// One village building: its level, its timed collections and its upgrades
/// with their costs. The upgrade itself is the action configured on the
/// upgrade button's action component; the screen runs it and shows the
/// building again.
///
/// Pushed without a setup (the village's upgrade sign publishes the building
/// through the shared "selectedBuilding" instead), the screen shows that
/// building, else the one it showed last.

#include <memory>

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

private:
    static Core::Task<> Show(Engine::Handle<BuildingScreen> self, std::shared_ptr<Core::BuildingInstance> building);

    std::shared_ptr<Core::BuildingInstance> m_building;
    bool m_setUp = false;
};

} // namespace Scripts
