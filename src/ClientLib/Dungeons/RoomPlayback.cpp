#include "ClientLib/Dungeons/RoomPlayback.h"

#include <deque>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Tasks/AwaitToken.h"

namespace Quarrin
{

/// The steps in their order. Steps are asked for on the main thread and end on whichever thread their work
/// ended; both hold the world lock, so the line needs no lock of its own.
struct RoomPlayback::Line
{
    /// The turn of each step still waiting, first to go first.
    std::deque<Core::AwaitToken<bool>> waiting;
    bool running = false;
    bool canceled = false;

    /// The turn of a new step: its own start when the line is idle.
    Core::AwaitToken<bool> Join()
    {
        Core::AwaitToken<bool> turn;
        if (canceled)
        {
            turn.Cancel();
        }
        else if (!running)
        {
            running = true;
            turn.SetResult(true);
        }
        else
        {
            waiting.push_back(turn);
        }
        return turn;
    }

    void Leave()
    {
        if (waiting.empty())
        {
            running = false;
            return;
        }
        Core::AwaitToken<bool> next = waiting.front();
        waiting.pop_front();
        next.SetResult(true);
    }
};

namespace
{

Core::Task<std::int32_t> AsResult(Core::Task<> work)
{
    co_await std::move(work);
    co_return 0;
}

Core::Task<std::int32_t> AsResult(Core::Task<bool> work)
{
    co_return co_await std::move(work) ? 1 : 0;
}

} // namespace

RoomPlayback::RoomPlayback(std::shared_ptr<QuarrinDungeonSession> session)
    : m_session(std::move(session)), m_line(std::make_shared<Line>())
{
    m_line->canceled = m_session == nullptr;
}

RoomPlayback::~RoomPlayback()
{
    Cancel();
}

Core::Task<std::int32_t> RoomPlayback::Run(std::shared_ptr<Line> line, Step step)
{
    co_await line->Join();
    std::exception_ptr failure;
    std::int32_t result = 0;
    try
    {
        result = co_await step();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    line->Leave();
    if (failure != nullptr)
    {
        std::rethrow_exception(failure);
    }
    co_return result;
}

Core::Task<std::int32_t> RoomPlayback::EnterTile(std::int32_t index)
{
    return Run(m_line,
               [session = m_session, index]() -> Core::Task<std::int32_t>
               {
                   std::optional<Core::Task<std::int32_t>> room = session->OnEnterTile(index);
                   return room.has_value() ? std::move(*room) : Core::Tasks::FromResult<std::int32_t>(0);
               });
}

Core::Task<> RoomPlayback::ExitDungeon()
{
    co_await Run(m_line, [session = m_session] { return AsResult(session->OnExitDungeon()); });
}

Core::Task<> RoomPlayback::PlayerDeath()
{
    co_await Run(m_line, [session = m_session] { return AsResult(session->OnPlayerDeath()); });
}

Core::Task<bool> RoomPlayback::PaidExit()
{
    co_return co_await Run(m_line, [session = m_session] { return AsResult(session->OnPaidExit()); }) != 0;
}

bool RoomPlayback::IsBusy() const
{
    return m_line->running;
}

void RoomPlayback::Cancel()
{
    m_line->canceled = true;
    std::deque<Core::AwaitToken<bool>> waiting;
    waiting.swap(m_line->waiting);
    for (Core::AwaitToken<bool>& turn : waiting)
    {
        turn.Cancel();
    }
}

} // namespace Quarrin
