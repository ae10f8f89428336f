#pragma once
/// The requests kept to be sent later: table "QueuedRequests" of
/// "connection.db". A row holds the request through the request root and, for
/// a person to read, as JSON. Neither ever holds a secret: the session token
/// and sign-in tokens are cleared from the stored copy, since the file is not
/// owner-only and a queued request is stamped afresh when it is sent.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "TypeModel/Stored/TableRows.h"

namespace Core
{

class RequestQueueStore
{
public:
    static constexpr std::string_view TABLE_NAME = "QueuedRequests";

    explicit RequestQueueStore(std::filesystem::path dataFolder);

    /// Opens the table (made with its file when missing) and reads the queue back in table order. A row
    /// that does not decode is logged by the codec and skipped; a file that cannot be read is logged, left as it is,
    /// and gives an empty queue.
    std::vector<RequestPtr> Load();
    /// Stores the request at that place of the queue; a store that fails is logged, and the request stays
    /// queued in memory for this run.
    void Queue(std::int64_t index, const BaseRequestMessage& request);
    /// Deletes the rows at the first `count` places of the queue, one statement per place; a failed delete
    /// is logged and the others still run.
    void Clear(std::size_t count);

private:
    std::filesystem::path m_dataFolder;
    std::unique_ptr<Platform::DatabaseTable<Storage::QueuedRequestEntity>> m_table;
};

} // namespace Core
