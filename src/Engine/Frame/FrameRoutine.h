#pragma once
/// The frame-stepped routine that the scheduler interface of the core layer
/// names: a routine waiting to be started, and once started, the handle of its
/// run, so that it can be stopped again by the same object.

#include "Engine/Frame/Routine.h"

namespace Core
{

class FrameRoutine
{
public:
    explicit FrameRoutine(Engine::Routine routine) : m_routine(std::move(routine)) {}

    /// Takes the routine out to be started; a second start finds nothing.
    Engine::Routine Take() { return std::move(m_routine); }
    void SetHandle(Engine::RoutineHandle handle) { m_handle = std::move(handle); }
    const Engine::RoutineHandle& Handle() const { return m_handle; }
    bool IsRunning() const { return m_handle.IsRunning(); }

private:
    Engine::Routine m_routine;
    Engine::RoutineHandle m_handle;
};

} // namespace Core
