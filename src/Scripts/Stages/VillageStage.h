#pragma once
/// The game world behind the village screen: the village's ground, its
/// buildings with their hotspots and the pan-and-zoom camera. It takes taps
/// and camera moves only while the village screen is on top and nothing
/// covers it.

#include "Scripts/Stages/Stage.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class VillageStage : public Stage
{
    QUARRIN_COMPONENT(VillageStage)

public:
    static constexpr const char* STAGE_NAME = "VillageStage";

    std::string debugSceneName() const override { return STAGE_NAME; }
    std::string StageName() const override { return STAGE_NAME; }
    bool enableInput() override;
    void OnStagePushed() override;

protected:
    void OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                  const Engine::RaycastHit2D& hit) override;
    void OnDeselect() override;

private:
    /// Set while the camera is moved by code; nothing reads it yet.
    bool m_changingCameraState = false;
};

} // namespace Scripts
