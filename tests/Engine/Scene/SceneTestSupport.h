/*
 * Advances the clock and then runs the manager's phases in a set order, so that a test decides
 * exactly when time passes. JournalComponent turns the hooks called in those phases into strings
 * such as "c:update", which tests compare with an expected list. Both types hold references only,
 * so the manager and the journal must outlive them.
 */
#pragma once
/// A scene manager driven by hand, one frame at a time, with a fixed step.

#include <string>
#include <vector>

#include "Engine/Scene/SceneManager.h"

namespace Testing
{

class ManualFrames
{
public:
    explicit ManualFrames(Engine::SceneManager& manager, float step = 0.1F) : m_manager(manager), m_step(step) {}

    void Frame()
    {
        Engine::FrameClock& clock = m_manager.Clock();
        ++clock.frameCount;
        clock.unscaledDeltaTime = m_step;
        // Only scaled time follows timeScale: with a step of 0.1 and a scale of 0.5, time moves by
        // 0.05 and realTime by 0.1.
        clock.deltaTime = m_step * clock.timeScale;
        clock.time += clock.deltaTime;
        clock.realTime += m_step;
        // The clock is set before any phase reads it. The end of the frame comes last, so an
        // object destroyed during the frame still gets the phases before it.
        m_manager.RunStart();
        m_manager.RunFixedUpdate();
        m_manager.RunUpdate();
        m_manager.RunRoutines();
        m_manager.RunLateUpdate();
        m_manager.RunEndOfFrame();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }

private:
    Engine::SceneManager& m_manager;
    float m_step;
};

/// Writes each hook it hears to a shared journal.
class JournalComponent : public Engine::Component
{
public:
    explicit JournalComponent(std::vector<std::string>& journal, std::string name = "c")
        : m_journal(journal), m_name(std::move(name))
    {
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnParentChanged() override { Note("parent"); }
    void OnChildrenChanged() override { Note("children"); }

private:
    void Note(const char* hook) { m_journal.push_back(m_name + ":" + hook); }
    std::vector<std::string>& m_journal;
    std::string m_name;
};

} // namespace Testing
