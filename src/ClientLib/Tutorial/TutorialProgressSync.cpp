#include "ClientLib/Tutorial/TutorialProgressSync.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Stores/DBUtils.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Players/SkillPoints.h"
#include "TypeModel/Messages/BaseResponseMessage.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

using Shared::DTO::TutorialProgress;

TutorialProgressSync::TutorialProgressSync(IConnectionManager& connection, std::filesystem::path dataFolder)
    : m_connection(connection), m_dataFolder(std::move(dataFolder))
{
}

TutorialProgressSync::~TutorialProgressSync() = default;

void TutorialProgressSync::Open()
{
    _tutorialProgressTable.reset();
    try
    {
        const std::filesystem::path folder = DBUtils::DirectoryPath(m_dataFolder);
        const bool fresh = !std::filesystem::exists(folder / DBUtils::TUTORIAL_DB_NAME);
        std::filesystem::create_directories(folder);
        _tutorialProgressTable = std::make_unique<Platform::DatabaseTable<TutorialProgress>>(
            folder, std::string(DBUtils::TUTORIAL_DB_NAME), std::string(DBUtils::TUTORIAL_PROGRESS_TABLE));
        if (fresh)
        {
            _tutorialProgressTable->CreateTable();
        }
    }
    catch (const std::exception& error)
    {
        // Tutorials still run; their progress lives until the next start.
        Debug::LogException(error);
        _tutorialProgressTable.reset();
    }
}

std::int64_t TutorialProgressSync::PlayerId() const
{
    return m_connection.storageData().userId.Value();
}

std::int64_t TutorialProgressSync::GetTutorialId(std::string_view tutorialName) const
{
    return GetHashedIdForUser(PlayerId(), tutorialName);
}

TutorialRow TutorialProgressSync::Row(std::string_view tutorialName, std::int32_t active, std::int32_t completed) const
{
    auto row = std::make_shared<TutorialProgress>();
    row->id = GetTutorialId(tutorialName);
    row->playerId = PlayerId();
    row->name = std::string(tutorialName);
    row->active = active;
    row->completed = completed;
    return row;
}

TutorialRows TutorialProgressSync::LocalRows() const
{
    TutorialRows rows;
    if (_tutorialProgressTable == nullptr)
    {
        return rows;
    }
    try
    {
        _tutorialProgressTable->SelectWhere("playerId", Value(PlayerId()), rows);
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
        rows.clear();
    }
    return rows;
}

void TutorialProgressSync::UpdateCurrentProgress(const TutorialRows& local, TutorialRows& server)
{
    TutorialRows unmatched;
    for (const TutorialRow& mine : local)
    {
        TutorialRow theirs;
        for (const TutorialRow& row : server)
        {
            if (row->id == mine->id)
            {
                theirs = row;
                break;
            }
        }
        if (theirs == nullptr)
        {
            unmatched.push_back(mine);
        }
        else if (mine->completed == 1 || (theirs->completed != 1 && mine->active == 1))
        {
            theirs->active = mine->active;
            theirs->completed = mine->completed;
        }
        else if (theirs->completed == 1)
        {
            mine->active = theirs->active;
            mine->completed = theirs->completed;
        }
    }
    server.insert(server.end(), unmatched.begin(), unmatched.end());
}

Task<TutorialRows> TutorialProgressSync::Load()
{
    TutorialRows server;
    ResponsePtr reply;
    try
    {
        reply = co_await m_connection.SendRequest(std::make_shared<Shared::NetMessages::LoadTutorialProgressRequest>());
    }
    catch (const TaskCanceled&)
    {
        // A stop while the request was on its way; the local rows decide, as without an answer.
    }
    // The offline server answers with a plain success: no list, so the local rows alone decide.
    if (const auto* loaded = dynamic_cast<const Shared::NetMessages::LoadTutorialProgressResponse*>(reply.get());
        loaded != nullptr && loaded->tutorialProgressDTO != nullptr)
    {
        server = loaded->tutorialProgressDTO->tutorialProgress;
    }
    const TutorialRows local = LocalRows();
    UpdateCurrentProgress(local, server);
    UpdatePendingProgress(local);
    co_return server;
}

bool TutorialProgressSync::FromSync(const ISyncContainer& reply, TutorialRows& merged)
{
    auto& container = const_cast<ISyncContainer&>(reply);
    const std::shared_ptr<Shared::DTO::TutorialProgressDTO>& dto = container.SyncTutorialProgress();
    if (dto == nullptr)
    {
        return false;
    }
    merged = dto->tutorialProgress;
    const TutorialRows local = LocalRows();
    UpdateCurrentProgress(local, merged);
    UpdatePendingProgress(local);
    return true;
}

void TutorialProgressSync::Started(std::string_view tutorialName)
{
    TutorialRow row = Row(tutorialName, 1, 0);
    if (_tutorialProgressTable != nullptr)
    {
        try
        {
            _tutorialProgressTable->Insert(*row);
        }
        catch (const std::exception& error)
        {
            Debug::LogException(error);
        }
    }
    UpdatePendingProgress(row);
}

void TutorialProgressSync::Completed(std::string_view tutorialName)
{
    SavedTutorialProgress(Row(tutorialName, 0, 1));
}

void TutorialProgressSync::SavedTutorialProgress(const TutorialRow& row)
{
    if (_tutorialProgressTable != nullptr)
    {
        try
        {
            _tutorialProgressTable->Update(*row);
        }
        catch (const std::exception& error)
        {
            Debug::LogException(error);
        }
    }
    UpdatePendingProgress(row);
}

void TutorialProgressSync::UpdatePendingProgress(const TutorialRow& row)
{
    for (const TutorialRow& queued : _pendingProgess)
    {
        if (queued->id == row->id)
        {
            queued->active = row->active;
            queued->completed = row->completed;
            return;
        }
    }
    _pendingProgess.push_back(row);
}

void TutorialProgressSync::UpdatePendingProgress(const TutorialRows& rows)
{
    for (const TutorialRow& row : rows)
    {
        UpdatePendingProgress(row);
    }
}

TutorialRows TutorialProgressSync::Pending() const
{
    return _pendingProgess;
}

Task<void> TutorialProgressSync::SendPending()
{
    if (_pendingProgess.empty())
    {
        co_return;
    }
    // The request carries the queued rows themselves, as they stand when it is written.
    auto request = std::make_shared<Shared::NetMessages::SaveTutorialProgressRequest>();
    request->tutorialProgressDTO->tutorialProgress = _pendingProgess;
    ResponsePtr reply;
    try
    {
        reply = co_await m_connection.SendRequest(request);
    }
    catch (const TaskCanceled&)
    {
        // The client stops: the rows stay queued, and the next start queues them from the table anyway.
        co_return;
    }
    // Any answer, an error too, empties the queue, rows queued while it was on its way included: the table
    // keeps every row, and the next load queues them all again.
    if (reply != nullptr)
    {
        _pendingProgess.clear();
    }
}

} // namespace Core
