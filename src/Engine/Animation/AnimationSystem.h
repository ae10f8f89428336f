#pragma once
/// Steps every enabled animator and timeline player once a frame, after the
/// routines and tweens and before the late update.

#include <vector>

#include "Engine/Scene/SceneManager.h"

namespace Engine
{

class Animator;
class TimelinePlayer;

class AnimationSystem final : public IFrameSystem
{
public:
    /// The system of a scene manager, joining its frame order on first use.
    static AnimationSystem& Of(SceneManager& manager);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(TimelinePlayer& player);
    void Remove(TimelinePlayer& player);

    void Step(FramePhase phase) override;

private:
    SceneManager* m_manager = nullptr;
    std::vector<Animator*> m_animators;
    std::vector<TimelinePlayer*> m_players;
    bool m_stepping = false;
};

} // namespace Engine
