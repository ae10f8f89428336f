#pragma once
/// The one road by which a shown walk reaches its session: tile entries, the
/// exit, a withdrawal and the party's death run one at a time, in the order
/// they were asked for, each once everything asked before it has ended.
///
/// The server re-runs the walk from its record in order, so two rooms must
/// never run at once on the walk's one generator, and the end of a walk must
/// never be submitted before the room that led to it has recorded its
/// result. `Cancel` (a reset, a run that ended) ends every step not yet
/// begun; a step already running ends on its own.

#include <cstdint>
#include <functional>
#include <memory>

#include "CoreLib/Tasks/Task.h"

namespace Quarrin
{

class QuarrinDungeonSession;

class RoomPlayback
{
public:
    /// Without a walk (null), every step is refused (canceled).
    explicit RoomPlayback(std::shared_ptr<QuarrinDungeonSession> session);
    ~RoomPlayback();

    RoomPlayback(const RoomPlayback&) = delete;
    RoomPlayback& operator=(const RoomPlayback&) = delete;

    /// The room's result (0 for a tile without a room); faults when the room faulted; canceled by `Cancel`.
    Core::Task<std::int32_t> EnterTile(std::int32_t index);
    Core::Task<> ExitDungeon();
    Core::Task<> PlayerDeath();
    /// False when the withdrawal could not be paid: the walk goes on.
    Core::Task<bool> PaidExit();

    /// A step is running or waiting for its turn.
    bool IsBusy() const;
    /// Steps not yet begun end canceled, and so does every step asked for later.
    void Cancel();

    const std::shared_ptr<QuarrinDungeonSession>& session() const { return m_session; }

private:
    struct Line;
    using Step = std::function<Core::Task<std::int32_t>()>;

    static Core::Task<std::int32_t> Run(std::shared_ptr<Line> line, Step step);

    std::shared_ptr<QuarrinDungeonSession> m_session;
    std::shared_ptr<Line> m_line;
};

} // namespace Quarrin
