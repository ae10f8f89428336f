#pragma once
/// What the start flows and the expedition start need of the dungeon stage:
/// set a walk up, replay a stored walk's moves and redraw afterwards, and the
/// playback through which every tile entry and the walk's end reach the
/// session.

#include <cstdint>
#include <memory>
#include <string_view>

#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"

namespace Quarrin
{
class QuarrinDungeonSession;
class RoomPlayback;
} // namespace Quarrin

namespace Scripts::Dungeons
{

class IDungeonStage
{
public:
    /// The stage name under which the dungeon stage registers.
    static constexpr std::string_view STAGE_NAME = "DungeonStage";

    virtual ~IDungeonStage() = default;

    /// Loads and draws the walk's map and enters the dungeon (`OnEnterDungeon`); the token completes with true
    /// once the map is shown, and also (false, logged) when the set-up failed, so a waiting flow always ends.
    virtual Core::AwaitToken<bool> Setup(std::shared_ptr<Quarrin::QuarrinDungeonSession> session) = 0;
    /// Puts the party on `tile` as a replay does, without running its room; false, logged, when the tile cannot
    /// be entered, which ends the replay.
    virtual Core::Task<bool> SimulateMove(std::int32_t tile) = 0;
    /// Redraws the marker, the tile states and the fog from the walk as it now stands; callers wait for it.
    virtual Engine::Routine ForceUpdateState() = 0;
    /// The walk's playback; valid from `Setup` until the stage is popped or reset.
    virtual Quarrin::RoomPlayback& Playback() = 0;
};

/// The expedition screen's set-up, for those that push it (the expedition start, the start flows).
struct ExpeditionScreenSetup
{
    std::shared_ptr<Quarrin::QuarrinDungeonSession> session;
    std::int32_t level = 1;
};

class IExpeditionScreen
{
public:
    static constexpr std::string_view SCREEN_NAME = "ExpeditionScreen";

    virtual ~IExpeditionScreen() = default;
    virtual void Setup(ExpeditionScreenSetup setup) = 0;
};

} // namespace Scripts::Dungeons
