/*
 * Plays what happens when the marker enters a tile, one entry at a time and in the order the
 * requests come. EnterTile and ExitDungeon put functions into a queue, and Drain starts their
 * routines one by one, waiting for each to end. A room's entry runs the timeline up to its pause,
 * shows the effect, lets the room play out and then resumes the timeline. The entries work on the
 * stage's own members, so the stage must be there while they run; Reset stops them and empties the
 * queue.
 */
#include "Scripts/Stages/Dungeon/DungeonRoomPlayback.h"

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Screens/Expedition/DungeonExits.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/Dungeon/DungeonTapGate.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

// The running routines hold this object's pointer, so they are stopped before it goes.
DungeonRoomPlayback::~DungeonRoomPlayback()
{
    Reset();
}

// Starting and stopping both go through here, so that a routine is stopped on the component it was
// started on. The stage serves when there is no utility.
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
    // A drain that is still running picks the new entry up by itself, since it tests the queue
    // again after each entry. Starting a second one would let two entries play at once.
    if (!m_running.IsRunning())
    {
        m_running = Host().StartRoutine(Drain());
    }
}

void DungeonRoomPlayback::ExitDungeon()
{
    // Queued like a tile, so the offer to leave waits until the entries before it have finished.
    Enqueue([this] { return Exit(); });
}

void DungeonRoomPlayback::Reset()
{
    // The queue is emptied first, so nothing is left to start once the routines have been stopped.
    // Stopping cuts off the code that would clear executingRoom, so the flag is cleared here too.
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
        // Runs as a routine of its own whose handle is kept in m_current, so Reset can stop the
        // entry as well as the drain.
        m_current = Host().StartRoutine(entry());
        co_yield Engine::Waits::Handle{m_current};
        m_current = {};
        // Cleared here as well, so the flag does not stay set when an entry ends before its own
        // last line.
        executingRoom = false;
    }
}

void DungeonRoomPlayback::EnterTile(std::int32_t index)
{
    std::shared_ptr<Engine::TimelineAsset> timeline = m_stage.m_dungeonInstance->TryGetDungeonRoom(index) != nullptr
                                                          ? m_stage.m_assets->EntryTimeline(index)
                                                          : nullptr;
    // A tile with an entry timeline gets the full room entry and the others just the playback
    // step. On a debug boot a tile without a timeline queues nothing.
    if (timeline != nullptr)
    {
        Enqueue([this, index, timeline] { return RoomEntry(index, timeline); });
    }
    else if (!GameLoader::isBootingAsDebug())
    {
        Enqueue([this, index] { return PlainTile(index); });
    }
}

Engine::Routine DungeonRoomPlayback::PlainTile(std::int32_t index)
{
    co_yield EngineLib::Coroutines::Await(m_stage.Playback().EnterTile(index));
}

// Keeps one object per effect name and uses it again for other tiles with the same effect. The
// result is an empty handle when the tile has no effect, which ShowEntryEffect accepts.
Engine::Handle<Engine::SceneObject> DungeonRoomPlayback::PooledEntryEffect(std::int32_t index)
{
    const DungeonTileAssets::EntryEffect effect =
        m_stage.m_assets != nullptr ? m_stage.m_assets->EntryEffectOf(index) : DungeonTileAssets::EntryEffect{};
    if (effect.source == nullptr)
    {
        return {};
    }
    auto& pool = m_stage.m_pooledOnEnterTileTemplates;
    // The handle is tested too, since the pooled object may have been destroyed. In that case a
    // new one is made and replaces the dead entry below.
    if (const auto pooled = pool.find(effect.name); pooled != pool.end() && pooled->second.Get() != nullptr)
    {
        return pooled->second;
    }
    Engine::SceneObject& made = effect.source->source.Instantiate(m_stage.Object());
    made.GetTransform().SetWorldPosition(m_stage.GetWorldPositionOfTile(index));
    made.GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    // Shown only once the entry's timeline reaches the room.
    made.SetActive(false);
    pool.insert_or_assign(effect.name, made.GetHandle());
    return made.GetHandle();
}

Engine::Routine DungeonRoomPlayback::ShowEntryEffect(Engine::Handle<Engine::SceneObject> effect, std::int32_t index)
{
    Engine::SceneObject* shown = effect.Get();
    if (shown == nullptr)
    {
        co_return;
    }
    // A pooled object may still stand at the tile it was last shown on, so it is moved before it
    // is switched on.
    shown->GetTransform().SetWorldPosition(m_stage.GetWorldPositionOfTile(index));
    shown->SetActive(true);
    const auto* particles = shown->GetComponentInChildren<Engine::ParticleSystem>(true);
    if (particles != nullptr)
    {
        // Leaves the particles a little longer than one run: a duration of 1.5 gives 1.6 seconds.
        co_yield Engine::Waits::Seconds{static_cast<double>(particles->duration) + 0.1};
    }
    // Looked up again, because the object may have been destroyed during the wait.
    if (Engine::SceneObject* after = effect.Get())
    {
        after->SetActive(false);
    }
}

Engine::Routine DungeonRoomPlayback::RoomEntry(std::int32_t index, std::shared_ptr<Engine::TimelineAsset> timeline)
{
    executingRoom = true;
    const Engine::Handle<Engine::SceneObject> effect = PooledEntryEffect(index);
    Engine::TimelinePlayer* player = m_stage.m_timelinePlayer.Get();
    if (player != nullptr)
    {
        player->SetTimeline(timeline);
        player->Play();
    }
    // The timeline pauses itself where the room is to run, or stops at its end.
    co_yield Engine::Waits::Until{[this]
                                  {
                                      const Engine::TimelinePlayer* at = m_stage.m_timelinePlayer.Get();
                                      return at == nullptr || at->State() != Engine::TimelineState::Playing;
                                  }};
    co_yield ShowEntryEffect(effect, index);
    // The time is noted before the room runs, so the timeline can go on from its pause even if its
    // time is moved meanwhile. The handle is tested first, as the player may have gone during the
    // waits above.
    const double resumeAt = player != nullptr && m_stage.m_timelinePlayer.Get() != nullptr ? player->Time() : 0.0;

    // A debug boot does not run the room: a short pause takes its place, and the timeline then
    // goes on as usual.
    if (GameLoader::isBootingAsDebug())
    {
        co_yield Engine::Waits::Seconds{0.2};
    }
    else
    {
        if (m_stage.m_roomEncountered)
        {
            // The room's name is published before the tile is entered, so whoever reads the value
            // while the room runs finds the present room.
            if (const Core::Data::SavedRoomInstance* saved = m_stage.m_dungeonInstance->TryGetDungeonRoom(index))
            {
                m_stage.m_roomEncountered->SetValue(Core::Value(saved->definitionName.str()));
            }
        }
        co_yield EngineLib::Coroutines::Await(m_stage.Playback().EnterTile(index));
        // The room's screens come and go; the entry ends once the walk's screen is back on top.
        co_yield Engine::Waits::Until{[]
                                      {
                                          const auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
                                          return screens == nullptr || DungeonTapGate::ExpeditionScreenShows(
                                                                           *screens, ScreenManager::OVERLAY_LAYER_NAME);
                                      }};
    }
    // The rest of the timeline is held back until no transition is running, so it does not play
    // behind one.
    co_yield Engine::Waits::Until{[]
                                  {
                                      const auto transitions = Core::Systems::GameSystems::Get<ITransitionManager>();
                                      return transitions == nullptr || !transitions->isTransitioning();
                                  }};
    // A timeline that ran to its end instead of pausing has nothing left to play, and the entry
    // finishes without resuming it.
    if (Engine::TimelinePlayer* at = m_stage.m_timelinePlayer.Get();
        at != nullptr && at->State() == Engine::TimelineState::Paused)
    {
        at->SetTime(resumeAt);
        at->Resume();
        co_yield Engine::Waits::Until{[this]
                                      {
                                          const Engine::TimelinePlayer* now = m_stage.m_timelinePlayer.Get();
                                          return now == nullptr || now->State() != Engine::TimelineState::Playing;
                                      }};
    }
    executingRoom = false;
}

Engine::Routine DungeonRoomPlayback::Exit()
{
    // Session and instance are tested when the entry's turn comes, not when it was queued, as
    // either may have gone by then. Without them no exit is offered.
    if (m_stage.m_dungeonSession != nullptr && m_stage.m_dungeonInstance != nullptr)
    {
        DungeonExits::OfferExit(*m_stage.m_dungeonSession, DungeonStage::DefinitionOf(*m_stage.m_dungeonInstance));
    }
    // Makes this function a coroutine, which the queue needs, although it waits for nothing.
    co_return;
}

} // namespace Scripts
