#pragma once
/// What happens on the tiles a walk ends on, played one at a time in the
/// order the tiles were reached: a room's entry (its timeline and effect
/// around the room's rules), a plain tile handed to the walk, the exit's
/// screens.
///
/// Entries never overlap, so two rooms never run at once on the walk's one
/// generator, and the exit waits for the room before it. Each entry is a
/// routine of its own on the host: one that fails is logged by the host and
/// the next one still runs, and input blocked by a failed entry is released.
/// `Reset` stops the entry that is running and forgets the waiting ones, so a
/// room of a walk that has ended never wakes in the next walk.
///
/// The entries run on the behaviour utility when there is one: a fight covers
/// the dungeon stage with the combat stage, which deactivates the stage's
/// object and would stop its routines, while the room's entry must wait
/// through the fight and resume the timeline after it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "Engine/Animation/Timeline.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Scripts
{

class DungeonStage;

class DungeonRoomPlayback
{
public:
    using Entry = std::function<Engine::Routine()>;

    explicit DungeonRoomPlayback(DungeonStage& stage) : m_stage(stage) {}
    ~DungeonRoomPlayback();
    DungeonRoomPlayback(const DungeonRoomPlayback&) = delete;
    DungeonRoomPlayback& operator=(const DungeonRoomPlayback&) = delete;

    /// Runs the entry once those before it have ended; at once when none is running.
    void Enqueue(Entry entry);
    /// Queues the entry of a tile the walk has just reached for the first time: the room's entry timeline around
    /// the room's rules, or, for a tile without one, the plain entry handed to the walk.
    void EnterTile(std::int32_t index);
    /// Queues the offer to leave, shown once the room before it has ended.
    void ExitDungeon();
    void Reset();

    /// True while an entry runs or waits.
    bool busy() const { return m_running.IsRunning() || !m_queue.empty(); }
    /// Set by an entry for the time the player may not walk on; cleared whenever an entry ends.
    bool executingRoom = false;

private:
    Engine::Routine Drain();
    /// Plays the timeline up to where it pauses for the room, runs the room, waits for its screens to go, and
    /// plays the rest.
    Engine::Routine RoomEntry(std::int32_t index, std::shared_ptr<Engine::TimelineAsset> timeline);
    /// The room's entry effect for the tile, made and pooled under its template's address the first time;
    /// empty when the room has none.
    Engine::Handle<Engine::SceneObject> PooledEntryEffect(std::int32_t index);
    /// Shows the effect on the tile for as long as its particles play (and a tenth of a second more), then hides
    /// it; an effect without particles is hidden at once.
    Engine::Routine ShowEntryEffect(Engine::Handle<Engine::SceneObject> effect, std::int32_t index);
    Engine::Routine PlainTile(std::int32_t index);
    Engine::Routine Exit();
    /// Where the entries run: the behaviour utility, or the stage itself without one.
    Engine::Component& Host() const;

    DungeonStage& m_stage;
    std::deque<Entry> m_queue;
    Engine::RoutineHandle m_running;
    Engine::RoutineHandle m_current;
};

} // namespace Scripts
