/*
 * Tests a store of inventory rows, kept per player, against a real database file in a temporary
 * folder. Rows reach the file in two ways: Save replaces all rows of one player, while the Queue
 * calls collect changes that SaveAll writes as one batch. Most checks read the file back through
 * StoredRows instead of asking the storage. Two tests cut or fail the writes one by one, to show
 * that the file holds either the old rows or the new ones and no mixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "ClientLib/Stores/FaultyFiles.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

using Core::EngineInventoryStorage;
using Testing::InventoryRowOf;
using Testing::StoredRows;

namespace
{

constexpr std::int64_t PLAYER = 42;
using Stored = std::vector<std::pair<std::uint32_t, std::int64_t>>;

// GoogleTest builds a new fixture for each test, so no rows carry over. The folder is declared
// before the storage, which needs its path, and is destroyed after it.
class EngineInventoryStorageTest : public ::testing::Test
{
protected:
    std::filesystem::path File() const { return Core::DBUtils::DatabasePath(folder.Path(), "local.db"); }

    Testing::TempFolder folder;
    EngineInventoryStorage storage{folder.Path()};
};

} // namespace

TEST_F(EngineInventoryStorageTest, AFirstLoadMakesAnEmptyTableAndDeletingMissingFilesIsQuiet)
{
    storage.Load();
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_TRUE(storage.Retrieve(PLAYER).empty());

    storage.Reset();
    // A journal left behind by a killed process goes with its file: beside a new file it would be played into it.
    std::ofstream(File().string() + "-wal") << "left over";
    storage.DeleteStorage();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
    // Both files are gone by now; a second deletion has to pass without throwing.
    storage.DeleteStorage();
}

// For each kind of loss, the batch is cut at write 1, then 2, and so on. After each cut the 40
// rows must all hold 1 or all hold 2. A batch with 12 writes, for instance, would be cut in rounds
// 1 to 12 and run whole in round 13, which ends the loop.
TEST_F(EngineInventoryStorageTest, WhatAKillOrALossOfPowerLeavesOnDiskHoldsTheLastWholeBatch)
{
    Core::InventoryRows rows;
    Stored first;
    Stored second;
    for (std::uint32_t i = 1; i <= 40; ++i)
    {
        rows.push_back(InventoryRowOf(PLAYER, i, 1));
        first.emplace_back(i, 1);
        second.emplace_back(i, 2);
    }
    struct Case
    {
        const char* what;
        bool powerLost;
        // Chooses, by the ending of the file name, which files lose their unsynced writes; left
        // empty, it chooses all of them.
        std::string_view lostIn;
    };
    const Case cases[] = {
        {"killed", false, {}},
        {"power lost before any unsynced write landed", true, {}},
        {"power lost with the file's writes landed before the journal's", true, "-journal"},
    };
    for (const Case& c : cases)
    {
        // Keeps the test from passing for nothing: if no cut ever left the old rows, the cuts did
        // not land before the batch took effect.
        bool sawFirst = false;
        // The batch is cut at each of its writes in turn, until one batch runs whole.
        for (int n = 1;; ++n)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", at write " << n);
            // The round before reset the storage, so it is loaded anew, and Save puts every row
            // back to 1 whichever state the last cut left. Both run before the power cut is armed,
            // so their writes are not counted.
            storage.Load();
            storage.Save(PLAYER, rows);
            for (std::uint32_t i = 1; i <= 40; ++i)
            {
                storage.QueueUpdate(InventoryRowOf(PLAYER, i, 2));
            }
            bool cut = false;
            {
                // The scope ends before the file is inspected, so that the checks below open it
                // through the real file system.
                Testing::FaultyFiles faults;
                faults.CutPowerAt(n);
                {
                    // What the library says of a disk that stopped taking writes does not matter: nobody is left
                    // to hear it.
                    Testing::ExpectLog anything("", 0);
                    // The result is ignored because dropped writes report success: it says nothing
                    // about what is on disk.
                    storage.SaveAll();
                    // Runs while writes are still being dropped, so anything written on the way
                    // out is lost too, as it is when a process is killed.
                    storage.Reset();
                }
                cut = faults.Failed();
                if (c.powerLost)
                {
                    faults.LosePower(c.lostIn);
                }
            }
            // The next open plays back the journal of a batch cut short.
            ASSERT_EQ(Testing::IntegrityOf(File()), "ok");
            const Stored stored = StoredRows(File(), PLAYER);
            if (!cut)
            {
                // LosePower has run on the uncut batch as well in the power-loss cases, so this
                // also shows that a finished batch no longer depends on unsynced writes.
                EXPECT_EQ(stored, second);
                break;
            }
            // Both outcomes are right: a cut after the batch has taken effect, during the
            // clean-up, leaves the new rows.
            ASSERT_TRUE(stored == first || stored == second);
            sawFirst = sawFirst || stored == first;
        }
        EXPECT_TRUE(sawFirst);
    }
}

TEST_F(EngineInventoryStorageTest, QueuedChangesOfOneRowMergeIntoOneWrite)
{
    using Step = std::function<void(EngineInventoryStorage&, const Core::InventoryRow&)>;
    const Step add = [](EngineInventoryStorage& s, const Core::InventoryRow& r) { s.QueueAdd(r); };
    const Step update = [](EngineInventoryStorage& s, const Core::InventoryRow& r) { s.QueueUpdate(r); };
    const Step remove = [](EngineInventoryStorage& s, const Core::InventoryRow& r) { s.QueueDelete(r); };
    // With storedBefore, row 1 starts out in the file with the value 1; otherwise the player
    // starts with no rows.
    struct Case
    {
        const char* name;
        bool storedBefore;
        std::vector<Step> steps;
        // The value stored afterwards; absent when the row is not stored.
        std::optional<std::int64_t> after;
    };
    const std::vector<Case> cases = {
        {"add then delete writes nothing", false, {add, remove}, std::nullopt},
        {"add then update adds the last row", false, {add, update}, 2},
        {"update then delete deletes", true, {update, remove}, std::nullopt},
        {"delete then update still deletes", true, {remove, update}, std::nullopt},
        {"add, delete, delete deletes what was never there", false, {add, remove, remove}, std::nullopt},
        {"update rewrites with the last row", true, {update, update}, 2},
    };
    storage.Load();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one storage. An empty Save clears what the case before left, such as the
        // row with value 2 from "add then update".
        storage.Save(PLAYER,
                     c.storedBefore ? Core::InventoryRows{InventoryRowOf(PLAYER, 1, 1)} : Core::InventoryRows{});
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            // Step i carries the value i + 1, so the stored value shows whose row was written: for
            // {add, update} the add carries 1 and the update 2, and 2 must be stored.
            c.steps[i](storage, InventoryRowOf(PLAYER, 1, static_cast<std::int64_t>(i) + 1));
        }
        // One entry per row, however many steps touched it, and even when nothing will be written.
        // The count also relies on SaveAll having emptied the queue in the case before.
        EXPECT_EQ(storage.Changes().size(), 1u);
        EXPECT_TRUE(storage.SaveAll());
        const Stored expected = c.after ? Stored{{1, *c.after}} : Stored{};
        EXPECT_EQ(StoredRows(File(), PLAYER), expected);
    }

    storage.QueueAdd(InventoryRowOf(PLAYER, 5, 1));
    // Two adds of one row do not merge but throw, and the first add stays queued.
    EXPECT_THROW(storage.QueueAdd(InventoryRowOf(PLAYER, 5, 2)), std::invalid_argument);
    EXPECT_EQ(storage.Changes().size(), 1u);
}

TEST_F(EngineInventoryStorageTest, SaveReplacesOnlyThatPlayersRows)
{
    storage.Load();
    storage.Save(PLAYER, {InventoryRowOf(PLAYER, 1, 1), InventoryRowOf(PLAYER, 2, 1), InventoryRowOf(PLAYER, 3, 1)});
    // Uses row id 1 for a second player too, so the rows must be told apart by player and id
    // together.
    storage.Save(7, {InventoryRowOf(7, 1, 9)});

    // Fewer rows than stored, and one id twice: the later one wins.
    storage.Save(PLAYER, {InventoryRowOf(PLAYER, 2, 5), InventoryRowOf(PLAYER, 2, 6)});
    EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{2, 6}}));
    EXPECT_EQ(StoredRows(File(), 7), (Stored{{1, 9}}));
    const Core::InventoryRows back = storage.Retrieve(PLAYER);
    ASSERT_EQ(back.size(), 1u);
    // StoredRows gives only ids and values; this compares the whole data that was saved.
    EXPECT_EQ(back[0]->data, InventoryRowOf(PLAYER, 2, 6)->data);
}

TEST_F(EngineInventoryStorageTest, SuspendedWritingLastsUntilResetAndResetDropsTheQueue)
{
    storage.Load();
    storage.Save(PLAYER, {InventoryRowOf(PLAYER, 1, 1)});
    storage.ClearSaveQueue();
    storage.QueueUpdate(InventoryRowOf(PLAYER, 1, 2));
    // While writing is suspended SaveAll still reports success. The file keeps the 1, and the
    // change stays in the queue.
    EXPECT_TRUE(storage.SaveAll());
    EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{1, 1}}));
    EXPECT_EQ(storage.Changes().size(), 1u);

    // Changes queued against a state that a restart throws away are never written after it.
    storage.Reset();
    storage.Load();
    EXPECT_TRUE(storage.Changes().empty());
    storage.QueueUpdate(InventoryRowOf(PLAYER, 1, 3));
    EXPECT_TRUE(storage.SaveAll());
    EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{1, 3}}));
}

TEST_F(EngineInventoryStorageTest, WithTheNthWriteFailingTheFileHoldsTheOldRowsOrTheNew)
{
    storage.Load();
    Core::InventoryRows before;
    for (std::uint32_t i = 1; i <= 40; ++i)
    {
        before.push_back(InventoryRowOf(PLAYER, i, 1));
    }
    Stored oldRows;
    Stored newRows;
    // Of the 40 rows, the ten whose id divides by 4 are deleted and the other 30 updated; ids 41
    // to 45 are added. The new state is therefore 35 rows, all with the value 2.
    for (std::uint32_t i = 1; i <= 40; ++i)
    {
        oldRows.emplace_back(i, 1);
        if (i % 4 != 0)
        {
            newRows.emplace_back(i, 2);
        }
    }
    for (std::uint32_t i = 41; i <= 45; ++i)
    {
        newRows.emplace_back(i, 2);
    }

    Testing::FaultyFiles faults;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE(n);
        // Puts the 40 old rows back whatever the round before left, including added rows 41 to 45.
        storage.Save(PLAYER, before);
        for (std::uint32_t i = 1; i <= 40; ++i)
        {
            i % 4 != 0 ? storage.QueueUpdate(InventoryRowOf(PLAYER, i, 2))
                       : storage.QueueDelete(InventoryRowOf(PLAYER, i, 1));
        }
        for (std::uint32_t i = 41; i <= 45; ++i)
        {
            // QueueAdd throws for a row already queued as an add, so this also requires that a
            // failed round has left none of its adds in the queue by now.
            storage.QueueAdd(InventoryRowOf(PLAYER, i, 2));
        }
        // Armed only now, so that n counts the writes of SaveAll and not those that prepared the
        // round.
        faults.FailWrite(n);
        bool saved = false;
        {
            Testing::ExpectLog failure("I/O error", 0);
            saved = storage.SaveAll();
        }
        // Has to be read before FailWrite(0), which clears the flag. Disarming in turn comes
        // before the checks, since opening the file may write to it.
        const bool failed = faults.Failed();
        faults.FailWrite(0);
        EXPECT_EQ(Testing::IntegrityOf(File()), "ok");
        EXPECT_EQ(StoredRows(File(), PLAYER), saved ? newRows : oldRows);
        // No failing write may go unreported, whether it was a write, a truncation, a sync or a
        // deletion.
        EXPECT_EQ(saved, !failed);
        if (!failed)
        {
            break;
        }
    }

    // The wholesale replacement of the server's rows is as safe, and says when it did not happen.
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE(n);
        storage.Save(PLAYER, before);
        faults.FailWrite(n);
        bool saved = true;
        // Save reports failure by throwing, where SaveAll returns false.
        try
        {
            storage.Save(PLAYER, {InventoryRowOf(PLAYER, 7, 9)});
        }
        catch (const Core::StoreError&)
        {
            saved = false;
        }
        const bool failed = faults.Failed();
        faults.FailWrite(0);
        EXPECT_EQ(Testing::IntegrityOf(File()), "ok");
        const Stored expected = saved ? Stored{{7, 9}} : oldRows;
        EXPECT_EQ(StoredRows(File(), PLAYER), expected);
        if (!failed)
        {
            break;
        }
    }
}

TEST_F(EngineInventoryStorageTest, ADamagedFileFailsToLoadAndIsNeverWrittenOver)
{
    storage.Load();
    storage.Save(PLAYER, {InventoryRowOf(PLAYER, 1, 1)});
    storage.Reset();
    {
        // Opening for both input and output keeps the contents, so only the first bytes change.
        // They are the header by which SQLite recognizes its files.
        std::fstream damage(File(), std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(0);
        damage << "not a database";
    }
    // Taken after the damage, so that any later write by the storage would show in the comparison
    // at the end.
    const auto size = std::filesystem::file_size(File());
    const auto written = std::filesystem::last_write_time(File());

    EXPECT_THROW(storage.Load(), Core::StoreError);
    EXPECT_THROW(storage.Retrieve(PLAYER), Core::StoreError);
    // Even a Save with no rows must refuse, rather than treat the file as a new one.
    EXPECT_THROW(storage.Save(PLAYER, {}), Core::StoreError);
    // Queueing works without an open file; the failure appears when SaveAll tries to write.
    storage.QueueAdd(InventoryRowOf(PLAYER, 2, 1));
    {
        Testing::ExpectLog failure("not open");
        EXPECT_FALSE(storage.SaveAll());
    }
    EXPECT_EQ(std::filesystem::file_size(File()), size);
    EXPECT_EQ(std::filesystem::last_write_time(File()), written);
}
