#pragma once
/// The buildings of the village stage: each has a hotspot that knows its
/// building, keeps the building's floating sign up to date and answers taps.
///
/// A hotspot is inert until its building's picture shows; `ColliderAdjustment`
/// then fits the tap area to the picture and sets the hotspot up once. The
/// hotspot binds its building from the session by definition name (or takes
/// the one its context holds), and pours
/// the building's display values into its own context and the sign's only when
/// whether something can be collected changes, so a village at rest converts
/// nothing. The sign shows the soonest collection's timer, or that something is
/// ready.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelContextObserver.h"
#include "Scripts/Stages/IStage.h"

namespace Core
{
class BuildingInstance;
}

namespace Scripts
{

class Stage;

/// The floating sign over a building.
class BuildingStageUI final : public Engine::Component
{
    QUARRIN_COMPONENT(BuildingStageUI)

public:
    Engine::Handle<Engine::UIFollowTarget> _uiFollowScript;
    Engine::Handle<EngineLib::ModelContextObserver> _observer;

    /// Remembers the building and makes the sign's observer listen to the hotspot's context.
    void Setup(std::shared_ptr<Core::BuildingInstance> building, EngineLib::ModelContext& context);
    EngineLib::ModelContext* modelContext() const;
    const std::shared_ptr<Core::BuildingInstance>& building() const { return _buildingInstance; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<Core::BuildingInstance> _buildingInstance;
};

class BuildingStageInteractible final : public Engine::Component, public IStageInteractible
{
    QUARRIN_COMPONENT(BuildingStageInteractible)

public:
    /// The screen a tap opens.
    static inline const char* const BUILDING_SCREEN = "BuildingScreen";
    /// Beside the building's own display values: whether any collection is ready, and the soonest one's timer.
    static inline const char* const CAN_COLLECT_KEY = "CanCollect";
    static inline const char* const TIMER_KEY = "Timer";

    Engine::Handle<EngineLib::ModelContext> modelContext;
    Engine::Handle<BuildingStageUI> _buildingStageUI;
    /// The definition name of the player's building this hotspot stands for; without one, the building its
    /// context holds under "Instance" when it is set up.
    std::string buildingName;

    void Setup();
    /// A tap: opens the building's screen one frame later, unless a screen is on its way or moving then.
    void OnSelected() override;
    void OnDeselected() override {}

    const std::shared_ptr<Core::BuildingInstance>& building() const { return _buildingInstance; }
    std::optional<bool> canCollect() const { return _canCollect; }
    bool IsSetUp() const { return m_setUp; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// Takes the player's building of `buildingName` when the session's list of buildings has changed.
    void BindBuilding();
    bool AnyCollectionReady() const;
    Engine::Routine OpenBuildingScreen();

    std::shared_ptr<Core::BuildingInstance> _buildingInstance;
    std::optional<bool> _canCollect;
    Stage* m_stage = nullptr;
    const void* m_boundList = nullptr;
    /// The number of the latest refresh; an older one that ends later writes nothing.
    std::shared_ptr<std::uint64_t> m_latestRefresh = std::make_shared<std::uint64_t>(0);
    bool m_setUp = false;
};

/// Fits a hotspot's tap area to its building's picture and sets the hotspot up, once the picture shows.
class ColliderAdjustment final : public Engine::Component
{
    QUARRIN_COMPONENT(ColliderAdjustment)

public:
    Engine::Handle<Engine::BoxCollider2D> col;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<BuildingStageInteractible> setupScript;

protected:
    void OnUpdate() override;
};

/// A button's way to open the building screen for the building of a model context.
class UpgradeBuilding final : public Engine::Component
{
    QUARRIN_COMPONENT(UpgradeBuilding)

public:
    Engine::Handle<EngineLib::ModelContext> modelContext;

    void PushBuildingScreen();
    void SetModelContext(EngineLib::ModelContext* other);
};

} // namespace Scripts
