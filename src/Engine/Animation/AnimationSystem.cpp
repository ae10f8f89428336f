/*
 * Keeps two lists of plain pointers, which components join when enabled and leave when disabled,
 * and walks both in the Routines phase. Animators are updated first and timeline players after
 * them, so a player's writes come later in the frame. The lists own nothing, so a component must
 * be removed before it is destroyed.
 */
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/Timeline.h"

namespace Engine
{

AnimationSystem& AnimationSystem::Of(SceneManager& manager)
{
    AnimationSystem& system = manager.Services().Get<AnimationSystem>();
    // A null m_manager marks a system that has not joined the frame order yet. Later calls find it
    // set, so the system is not added twice.
    if (system.m_manager == nullptr)
    {
        system.m_manager = &manager;
        manager.AddFrameSystem(system);
    }
    return system;
}

void AnimationSystem::Add(Animator& animator)
{
    m_animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    // Emptied, not erased, while a step walks the list.
    std::replace(m_animators.begin(), m_animators.end(), &animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Add(TimelinePlayer& player)
{
    m_players.push_back(&player);
}

void AnimationSystem::Remove(TimelinePlayer& player)
{
    std::replace(m_players.begin(), m_players.end(), &player, static_cast<TimelinePlayer*>(nullptr));
}

void AnimationSystem::Step(FramePhase phase)
{
    // A Step reached from inside an event handler returns here, so no component advances twice in
    // one frame.
    if (phase != FramePhase::Routines || m_stepping)
    {
        return;
    }
    m_stepping = true;
    const FrameClock& clock = m_manager->Clock();
    // Those added by an event of this step take part from the next frame.
    const std::size_t animators = m_animators.size();
    // Indexed on purpose: an event may add to the list and reallocate it, which would break
    // iterators.
    for (std::size_t i = 0; i < animators; ++i)
    {
        if (Animator* animator = m_animators[i])
        {
            try
            {
                animator->Update(animator->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
            }
            catch (...)
            {
                // One failing component is logged and the others still get their step.
                Core::Debug::LogException(std::current_exception());
            }
        }
    }
    const std::size_t players = m_players.size();
    for (std::size_t i = 0; i < players; ++i)
    {
        if (TimelinePlayer* player = m_players[i])
        {
            try
            {
                player->Advance(player->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
            }
            catch (...)
            {
                Core::Debug::LogException(std::current_exception());
            }
        }
    }
    // With both walks over, the emptied slots can go without shifting entries under an index.
    std::erase(m_animators, nullptr);
    std::erase(m_players, nullptr);
    m_stepping = false;
}

} // namespace Engine
