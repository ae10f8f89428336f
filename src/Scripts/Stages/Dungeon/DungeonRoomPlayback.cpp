#include "Scripts/Stages/Dungeon/DungeonRoomPlayback.h"

namespace Scripts
{

DungeonRoomPlayback::~DungeonRoomPlayback()
{
    m_queue.clear();
}

void DungeonRoomPlayback::Enqueue(Entry entry)
{
    m_queue.push_back(std::move(entry));
    if (!m_running.IsRunning())
    {
        m_running = m_host.StartRoutine(Drain());
    }
}

void DungeonRoomPlayback::Reset()
{
    m_queue.clear();
    m_host.StopRoutine(m_current);
    m_host.StopRoutine(m_running);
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
        m_current = m_host.StartRoutine(entry());
        co_yield Engine::Waits::Handle{m_current};
        m_current = {};
        executingRoom = false;
    }
}

} // namespace Scripts
