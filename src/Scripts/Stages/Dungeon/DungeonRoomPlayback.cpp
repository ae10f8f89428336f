#include "Scripts/Stages/Dungeon/DungeonRoomPlayback.h"

#include "EngineLib/Scheduling/BehaviourUtility.h"

namespace Scripts
{

DungeonRoomPlayback::~DungeonRoomPlayback()
{
    Reset();
}

Engine::Component& DungeonRoomPlayback::Host() const
{
    if (EngineLib::BehaviourUtility* utility = EngineLib::BehaviourUtility::Instance().Get())
    {
        return *utility;
    }
    return m_stage;
}

void DungeonRoomPlayback::Enqueue(Entry entry)
{
    m_queue.push_back(std::move(entry));
    if (!m_running.IsRunning())
    {
        m_running = Host().StartRoutine(Drain());
    }
}

void DungeonRoomPlayback::Reset()
{
    m_queue.clear();
    Host().StopRoutine(m_current);
    Host().StopRoutine(m_running);
    m_current = {};
    m_running = {};
    executingRoom = false;
}

Engine::Routine DungeonRoomPlayback::Drain()
{
    while (!m_queue.empty())
    {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_current = Host().StartRoutine(entry());
        co_yield Engine::Waits::Handle{m_current};
        m_current = {};
        executingRoom = false;
    }
}

} // namespace Scripts
