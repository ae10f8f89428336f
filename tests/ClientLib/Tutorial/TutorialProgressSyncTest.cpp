/*
 * Checks how a player's tutorial progress, kept in a local table, is merged with the rows a server
 * reports and queued to go back to it. The fixture binds the main thread, sets player 7 and opens
 * a sync on a temporary folder. A test scripts the connection's answer first, then calls the sync
 * and drives its tasks through Finish, which pumps the main thread. Rows are shared pointers, so a
 * row changed in one list changes in the lists that share it, and several checks rest on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Tutorial/TutorialProgressSync.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace
{

using Core::TutorialProgressSync;
using Core::TutorialRow;
using Core::TutorialRows;
namespace Net = Shared::NetMessages;

// Every row belongs to player 7, the user the fixture sets, and has the same name, so the merge
// cases tell rows apart by id alone.
TutorialRow Row(std::int64_t id, std::int32_t active, std::int32_t completed)
{
    auto row = std::make_shared<Shared::DTO::TutorialProgress>();
    row->id = id;
    row->playerId = 7;
    row->name = std::string("Intro");
    row->active = active;
    row->completed = completed;
    return row;
}

class TutorialProgressSyncTest : public testing::Test
{
protected:
    TutorialProgressSyncTest()
    {
        // Finish pumps pending work on this thread, so the thread has to be bound as the main one
        // before a task starts.
        Core::MainThreadContext::BindCurrentThread();
        // The user is set before Open, so the sync starts with player 7 already known.
        connection.storage.userId.SetValue(7);
        sync.Open();
    }

    /// Runs a task of the sync to its end, pumping the main thread as a frame would.
    template <typename T>
    T Finish(Core::Task<T> task)
    {
        // The bound makes a task that never completes fail the check below instead of hanging the
        // test.
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i)
        {
            Core::MainThreadContext::RunPending();
        }
        // An EXPECT is needed here, as a fatal ASSERT does not compile in a function that returns
        // a value.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        if constexpr (!std::is_void_v<T>)
        {
            return task.Get();
        }
    }

    /// The server's answer to a load: its rows, in a reply of the load's own class.
    void ServerHas(TutorialRows rows)
    {
        // The list is captured by copy but its rows are shared, so repeated loads hand out the
        // same row objects.
        connection.answer = [rows](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            // A request other than a load gets a plain success, so sends count as answered.
            if (dynamic_cast<const Net::LoadTutorialProgressRequest*>(&request) == nullptr)
            {
                return std::make_shared<Core::SuccessResponse>();
            }
            auto reply = std::make_shared<Net::LoadTutorialProgressResponse>();
            reply->tutorialProgressDTO->tutorialProgress = rows;
            return reply;
        };
    }

    Testing::TempFolder folder;
    Testing::AnsweringConnection connection;
    // Declared last because it takes the connection and the folder; it is also destroyed first,
    // while both still exist.
    TutorialProgressSync sync{connection, folder.Path()};
};

// Completion on either side beats running, and running on either side beats nothing. Local (1, 0)
// against server (0, 1) gives (0, 1), while local (1, 0) against server (0, 0) stays (1, 0).
TEST_F(TutorialProgressSyncTest, MergeLetsCompletionWinThenLocalRunning)
{
    // (local active, completed), (server active, completed) -> what both believe
    const std::tuple<std::pair<int, int>, std::pair<int, int>, std::pair<int, int>> CASES[] = {
        {{1, 0}, {0, 1}, {0, 1}}, {{0, 1}, {1, 0}, {0, 1}}, {{1, 0}, {0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {1, 0}}, {{0, 0}, {0, 0}, {0, 0}}, {{0, 1}, {0, 1}, {0, 1}},
    };
    for (const auto& [local, server, merged] : CASES)
    {
        SCOPED_TRACE(testing::Message() << local.first << local.second << " " << server.first << server.second);
        const TutorialRows mine = {Row(1, local.first, local.second)};
        // The server's second row has no local partner and must come through the merge unchanged.
        TutorialRows theirs = {Row(1, server.first, server.second), Row(2, 0, 1)};
        // The result is written into the second list, which starts as the server's rows.
        TutorialProgressSync::UpdateCurrentProgress(mine, theirs);
        ASSERT_EQ(theirs.size(), 2U);
        EXPECT_EQ(std::make_pair(theirs[0]->active, theirs[0]->completed), merged);
        EXPECT_EQ(theirs[1]->completed, 1);
        // The vector is const but the rows behind its pointers are not, so the merge can also mark
        // the local row completed.
        if (merged.second == 1)
        {
            EXPECT_EQ(mine[0]->completed, 1) << "the local row goes back to the server completed";
        }
    }
    const TutorialRows mine = {Row(3, 1, 0)};
    TutorialRows theirs;
    TutorialProgressSync::UpdateCurrentProgress(mine, theirs);
    ASSERT_EQ(theirs.size(), 1U);
    // This compares pointers: a row the server lacks is added as the same object, not as a copy.
    EXPECT_EQ(theirs[0], mine[0]);
}

TEST_F(TutorialProgressSyncTest, ALoadWithoutAListLeavesTheLocalRowsToDecide)
{
    sync.Started("Intro");
    sync.Completed("Intro");
    sync.Started("Shop");
    // Both rows still come back from the load below, so clearing leaves the stored ones in place.
    sync.Clear();
    connection.answer = [](const Core::BaseRequestMessage&) -> Core::ResponsePtr
    { return std::make_shared<Core::SuccessResponse>(); };

    const TutorialRows merged = Finish(sync.Load());
    ASSERT_EQ(merged.size(), 2U);
    EXPECT_EQ(std::string(merged[0]->name), "Intro");
    EXPECT_EQ(merged[0]->completed, 1);
    EXPECT_EQ(merged[1]->active, 1);
    EXPECT_EQ(sync.Pending().size(), 2U) << "every local row goes again";
}

TEST_F(TutorialProgressSyncTest, NoReplyKeepsTheQueueAndAnyReplyEmptiesIt)
{
    sync.Started("Intro");
    connection.answer = nullptr;
    Finish(sync.SendPending());
    ASSERT_EQ(sync.Pending().size(), 1U) << "a send that got no reply goes again";

    // An error reply empties the queue all the same, rows queued while the send was on its way included.
    connection.answer = [](const Core::BaseRequestMessage&) -> Core::ResponsePtr
    { return std::make_shared<Core::ErrorResponse>(); };
    // Holding the reply keeps the send unfinished, so the two calls after it change the queue
    // while the request is under way.
    connection.hold = true;
    Core::Task<void> send = sync.SendPending();
    // Intro is already in the request as a shared row, so completing it now shows in what was
    // sent.
    sync.Completed("Intro");
    sync.Started("Shop");
    connection.ReleaseHeld();
    Finish(std::move(send));
    EXPECT_TRUE(sync.Pending().empty());
    // The cast to a reference throws if the last request is of another class, which fails the
    // test.
    const auto& saved = dynamic_cast<const Net::SaveTutorialProgressRequest&>(*connection.sent.back());
    // Shop was queued after the request was built, so it is not in it, yet the reply removed it
    // from the queue as well.
    ASSERT_EQ(saved.tutorialProgressDTO->tutorialProgress.size(), 1U);
    EXPECT_EQ(saved.tutorialProgressDTO->tutorialProgress[0]->completed, 1) << "the queued row itself went";

    // The table kept both rows, and the next load queues them again.
    connection.hold = false;
    ServerHas({});
    Finish(sync.Load());
    EXPECT_EQ(sync.Pending().size(), 2U);
}

TEST_F(TutorialProgressSyncTest, AnotherPlayerSeesNoneOfTheRows)
{
    sync.Started("Intro");
    sync.Clear();
    ServerHas({});
    connection.storage.userId.SetValue(8);
    EXPECT_TRUE(Finish(sync.Load()).empty());
    EXPECT_TRUE(sync.Pending().empty());
    // The right side is simply 0: a name has a nonzero id even for a player without rows.
    EXPECT_NE(sync.GetTutorialId("Intro"), Row(0, 0, 0)->id);

    connection.storage.userId.SetValue(7);
    // The server's row takes the sync's own id for the name, so it pairs with the stored local
    // row. With another id the merge would hold two rows instead of one.
    ServerHas({Row(sync.GetTutorialId("Intro"), 0, 1)});
    const TutorialRows merged = Finish(sync.Load());
    ASSERT_EQ(merged.size(), 1U);
    EXPECT_EQ(merged[0]->completed, 1) << "the server's completion wins over the running local row";
}

} // namespace
