#pragma once
/// The player's tutorial progress: one row per player and tutorial in the
/// local table, mirrored to the server through a queue of changed rows.
///
/// What the client believes is decided at each load by merging the local rows
/// into the server's: a completed row wins over a running or idle one, and a
/// local running row over a server idle one. Every local row of the player is
/// queued again at each load, so rows that never reached the server go again.
/// A queued row leaves the queue only when a send that carried it was
/// accepted (an error reply keeps it) and the row has not changed since.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

class IConnectionManager;
class ISyncContainer;

using TutorialRow = std::shared_ptr<Shared::DTO::TutorialProgress>;
using TutorialRows = std::vector<TutorialRow>;

class TutorialProgressSync
{
public:
    TutorialProgressSync(IConnectionManager& connection, std::filesystem::path dataFolder);
    ~TutorialProgressSync();

    /// Opens the table, making the folder, file and table when there are none; a failure is logged.
    void Open();
    /// Asks the server for its rows and merges this player's local rows into them; a reply without a list (or
    /// none at all) counts as an empty server list.
    Task<TutorialRows> Load();
    /// The same merge for a reply that carries a synchronisation; nothing when it carries no progress list.
    bool FromSync(const ISyncContainer& reply, TutorialRows& merged);

    /// A tutorial started: its row {active 1, completed 0} replaces any row of the id, and is queued.
    void Started(std::string_view tutorialName);
    /// A tutorial ended or was marked completed: its row {active 0, completed 1} is updated and queued.
    void Completed(std::string_view tutorialName);
    /// Updates the row in the table (a row never inserted stays absent there), then queues it all the same.
    void SavedTutorialProgress(const TutorialRow& row);
    /// Queues a row: a queued row of the same id takes its `active` and `completed`, else the row itself joins.
    void UpdatePendingProgress(const TutorialRow& row);
    /// Queues each row, in order.
    void UpdatePendingProgress(const TutorialRows& rows);

    Task<void> SendPending();
    /// Forgets the queue, for a stop: the next load queues the stored rows again.
    void Clear() { _pendingProgess.clear(); }
    /// The queued rows, in queue order.
    TutorialRows Pending() const;

    /// The row id of a tutorial for the current player.
    std::int64_t GetTutorialId(std::string_view tutorialName) const;
    std::int64_t PlayerId() const;

    /// Merges the local rows into the server's (see the header), which receive the result; only `active` and
    /// `completed` are copied.
    static void UpdateCurrentProgress(const TutorialRows& clientProgress, TutorialRows& playerProgress);

private:
    TutorialRows LocalRows() const;
    TutorialRow Row(std::string_view tutorialName, std::int32_t active, std::int32_t completed) const;

    IConnectionManager& m_connection;
    std::filesystem::path m_dataFolder;
    std::unique_ptr<Platform::DatabaseTable<Shared::DTO::TutorialProgress>> _tutorialProgressTable;
    /// The queued rows, at most one per id, in the order they first came.
    TutorialRows _pendingProgess;
};

} // namespace Core
