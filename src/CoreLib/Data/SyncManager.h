#pragma once
/// The client-side sync log: a text file per player to which systems append
/// lines and JSON snapshots while the sync between client and server is being
/// investigated. The game makes these calls only in builds that ask for them,
/// so in a normal build the file is never written.
///
/// Any thread may write; writes are serialised. A write that fails is logged
/// and dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Data/IDebuggable.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

class SyncManager final : public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(SyncManager, "Core.SyncManager")

    using PlayerIdSource = std::function<std::int64_t()>;

    /// `outputFilePath` is the path prefix of the log ("ClientSyncLogs" in the persistent data folder); the
    /// folder that holds it is created when missing. An empty path writes nowhere useful and creates nothing.
    explicit SyncManager(std::string outputFilePath);

    /// Where the player id comes from (the inventory's session data); without one the id is 0.
    void SetPlayerIdSource(PlayerIdSource source);
    /// The systems whose snapshots LogDebuggables reads; kept only when a path is set.
    void SetDebuggables(std::vector<std::shared_ptr<IDebuggable>> systems);

    /// The prefix, "_", the player id and ".txt", computed at each write, so lines written before the id is
    /// known go to the file of player 0.
    std::string OutputPath() const;

    void Log(std::string_view log, const Value& data);
    void Log(std::string_view log);
    /// Reads the snapshot of every debuggable system and writes nothing.
    void LogDebuggables(std::string_view caller);

    const std::vector<std::shared_ptr<IDebuggable>>& DebuggableSystems() const { return m_debuggableSystems; }

private:
    void Append(const std::string& line);

    std::string m_outputFilePath;
    PlayerIdSource m_playerId;
    std::vector<std::shared_ptr<IDebuggable>> m_debuggableSystems;
    std::mutex m_threadLock;
};

} // namespace Core
