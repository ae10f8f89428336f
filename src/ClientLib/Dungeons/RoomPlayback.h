#pragma once
/// The one road by which a shown walk reaches its session: tile entries, the
/// exit, a withdrawal and the party's death run one at a time, in the order
/// they were asked for, each once everything asked before it has ended.
///
/// The server re-runs the walk from its record in order, so two rooms must
/// never run at once on the walk's one generator, and the end of a walk must
/// never be submitted before the room that led to it has recorded its
/// result. `Cancel` (a reset, a defeat that ends the run) ends every step not
/// yet begun; a step already running ends on its own.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/Task.h"

namespace Quarrin
{

class QuarrinDungeonSession;

class RoomPlayback
{
public:
    explicit RoomPlayback(std::shared_ptr<QuarrinDungeonSession> session);
    ~RoomPlayback();

    RoomPlayback(const RoomPlayback&) = delete;
    RoomPlayback& operator=(const RoomPlayback&) = delete;

    /// The room's result (0 for a tile without a room); faults when the room faulted, is canceled by `Cancel`.
    Core::Task<std::int32_t> EnterTile(std::int32_t index);
    Core::Task<> ExitDungeon();
    Core::Task<> PlayerDeath();
    /// False when the withdrawal could not be paid: the walk goes on.
    Core::Task<bool> PaidExit();

    /// A step is running or waiting.
    bool IsBusy() const;
    /// Steps not yet begun end canceled; later calls are refused (canceled) too.
    void Cancel();

    const std::shared_ptr<QuarrinDungeonSession>& session() const { return m_session; }

private:
    template <typename T>
    Core::Task<T> Queue(std::function<Core::Task<T>()> step);

    std::shared_ptr<QuarrinDungeonSession> m_session;
    /// The end of the last step asked for; the next step waits for it.
    std::shared_ptr<Core::AwaitToken<bool>> m_tail;
    std::int32_t m_pending = 0;
    bool m_canceled = false;
};

} // namespace Quarrin
