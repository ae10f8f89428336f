/*
 * Checks which rows the client's inventory starts with, how later server replies change them, and
 * what becomes of the stored file when it is damaged or wiped. A test usually writes rows with
 * StoreBefore, sets the connection's answer, and then builds and starts a manager. Results are
 * read from the manager and, separately, from the database file. Managers of one test share a
 * storage object and a folder, so each is stopped before the next case begins.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Inventory/QuarrinInventoryManager.h"
#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using Shared::NetMessages::GetInventoryResponse;
using Shared::NetMessages::SyncResponse;
using Testing::AnsweringConnection;
using Testing::InventoryRowOf;
using Testing::StoredRows;

namespace
{

constexpr std::int64_t PLAYER = 42;
using Stored = std::vector<std::pair<std::uint32_t, std::int64_t>>;

// Row ids count up from 1, so the values 5 and 6 become row 1 with 5 and row 2 with 6. An empty
// list still gives a reply, one without rows, which the manager treats differently from a null
// reply.
ResponsePtr InventoryReply(std::vector<std::int64_t> values)
{
    auto reply = std::make_shared<GetInventoryResponse>();
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        reply->inventoryItems.push_back(InventoryRowOf(PLAYER, static_cast<std::uint32_t>(i) + 1, values[i]));
    }
    return reply;
}

class QuarrinInventoryManagerTest : public ::testing::Test
{
protected:
    QuarrinInventoryManagerTest()
    {
        data.Add<Data::GlobalData>("Global")->globalVariables["TrustThreshold"] = "1000000";
        data.Add<Data::ObtainablesDefinition>("NewPlayer");
        // The connection's user has to be the player under whose id the tests write and read rows.
        connection.storage.userId = PLAYER;
    }

    // The manager is returned unstarted, so a test can still set hooks or expect log messages
    // before the start.
    std::unique_ptr<QuarrinInventoryManager> Manager(bool offline = false)
    {
        auto manager = std::make_unique<QuarrinInventoryManager>(dataCenter, storage, connection, offline);
        InventoryCollaborators collaborators;
        collaborators.gameDataRef = data.reference;
        collaborators.rulesManager = &rules;
        manager->SetCollaborators(collaborators);
        return manager;
    }

    /// The rows stored before the start, written as an earlier run did.
    void StoreBefore(const Core::InventoryRows& rows)
    {
        // This storage object is separate from the fixture's and is gone when the method returns,
        // before the manager under test starts.
        EngineInventoryStorage earlier(folder.Path());
        earlier.Load();
        earlier.Save(PLAYER, rows);
    }

    std::filesystem::path File() const { return DBUtils::DatabasePath(folder.Path(), "local.db"); }

    Testing::TempFolder folder;
    Testing::TestGameData data;
    DataCenter dataCenter;
    RulesSystem rules{nullptr, nullptr};
    AnsweringConnection connection;
    std::shared_ptr<EngineInventoryStorage> storage = std::make_shared<EngineInventoryStorage>(folder.Path());
};

} // namespace

TEST_F(QuarrinInventoryManagerTest, TheStartLoadsTheServersRowsTheStoredOnesOrANewPlayerAndNeverGrantsBlindly)
{
    const std::int32_t counterKind = GetID("Internal");
    struct Case
    {
        const char* name;
        bool storedRows;
        ResponsePtr reply;
        // A null reply and an empty one differ only when nothing is stored: the first ends as
        // NoConnection, the second as Loaded with a new player.
        InventoryLoadState state;
        // The stored values afterwards; none for a new player, whose counter row is checked instead.
        std::optional<Stored> stored;
    };
    const std::vector<Case> cases = {
        {"server rows replace the stored ones", true, InventoryReply({5, 6}), InventoryLoadState::Loaded,
         Stored{{1, 5}, {2, 6}}},
        {"an empty reply loads the stored rows", true, InventoryReply({}), InventoryLoadState::Loaded,
         Stored{{1, 1}, {2, 1}, {3, 1}}},
        {"no reply loads the stored rows", true, nullptr, InventoryLoadState::Loaded, Stored{{1, 1}, {2, 1}, {3, 1}}},
        {"no reply and nothing stored is a connection failure", false, nullptr, InventoryLoadState::NoConnection,
         Stored{}},
        {"an empty reply and nothing stored is a new player", false, InventoryReply({}), InventoryLoadState::Loaded,
         std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The folder is shared by all cases, so rows left by the previous one would turn a case
        // with nothing stored into one with stored rows.
        std::filesystem::remove_all(folder.Path() / "LocalData");
        if (c.storedRows)
        {
            StoreBefore({InventoryRowOf(PLAYER, 1, 1), InventoryRowOf(PLAYER, 2, 1), InventoryRowOf(PLAYER, 3, 1)});
        }
        connection.answer = [&c](const BaseRequestMessage&) { return c.reply; };
        const auto manager = Manager();
        // The message is expected in one case only, hence the optional. It is declared outside the
        // if so that it is still alive while the system starts.
        std::optional<Testing::ExpectLog> failure;
        if (c.state == InventoryLoadState::NoConnection)
        {
            failure.emplace("no stored rows");
        }
        const auto job = manager->StartSystem();
        EXPECT_TRUE(job->IsComplete());
        EXPECT_EQ(manager->loadState.Value(), c.state);
        // An empty list means that no row may be stored, while no list at all means a new player,
        // who has one row of the Internal kind.
        if (c.stored)
        {
            EXPECT_EQ(StoredRows(File(), PLAYER), *c.stored);
            EXPECT_EQ(manager->GetInstances().size(), c.stored->size());
        }
        else
        {
            // The size is asserted because the next line reads the first element.
            ASSERT_EQ(manager->GetInstances().size(), 1u);
            EXPECT_EQ(manager->GetInstances()[0]->type, counterKind);
            EXPECT_EQ(StoredRows(File(), PLAYER).size(), 1u);
        }
        manager->StopSystem(ResetSettings::Default);
    }
}

TEST_F(QuarrinInventoryManagerTest, AnUnreadableStoreIsNeverWrittenOverOnlineTheServersRowsFillANewOne)
{
    const std::filesystem::path setAside = DBUtils::DatabasePath(folder.Path(), "local.damaged.db");
    for (const bool offline : {true, false})
    {
        SCOPED_TRACE(offline ? "offline" : "online");
        std::filesystem::remove_all(folder.Path() / "LocalData");
        StoreBefore({InventoryRowOf(PLAYER, 1, 1)});
        {
            // Opening for both reading and writing keeps the existing content, so only the first
            // seven bytes are replaced and the file keeps its length.
            std::fstream damage(File(), std::ios::in | std::ios::out | std::ios::binary);
            damage.seekp(0);
            damage << "garbage";
        }
        // The size is taken after the damage and serves as a fingerprint: the file left in place
        // offline, or set aside online, must still have it.
        const auto size = std::filesystem::file_size(File());
        connection.answer = [](const BaseRequestMessage&) { return InventoryReply({5}); };
        const auto manager = Manager(offline);
        {
            Testing::ExpectLog failure("cannot be opened");
            std::optional<Testing::ExpectLog> moved;
            // Only an online start moves the file away, so only then is the second message
            // expected.
            if (!offline)
            {
                moved.emplace("was set aside as");
            }
            EXPECT_TRUE(manager->StartSystem()->IsComplete());
        }
        if (offline)
        {
            // The only save stays where it is, untouched, until the player chooses what to do.
            EXPECT_EQ(manager->loadState.Value(), InventoryLoadState::StoreFailed);
            EXPECT_TRUE(manager->GetInstances().empty());
            EXPECT_EQ(std::filesystem::file_size(File()), size);
            EXPECT_FALSE(std::filesystem::exists(setAside));
        }
        else
        {
            EXPECT_EQ(manager->loadState.Value(), InventoryLoadState::Loaded);
            EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{1, 5}}));
            // The damaged file itself was moved, while the new one under the old name holds just
            // the server's row.
            EXPECT_EQ(std::filesystem::file_size(setAside), size);
        }
        manager->StopSystem(ResetSettings::Default);
    }
}

TEST_F(QuarrinInventoryManagerTest, SynchronisingRepliesBringTheRowsToTheServers)
{
    StoreBefore({InventoryRowOf(PLAYER, 1, 1), InventoryRowOf(PLAYER, 2, 1)});
    connection.answer = [](const BaseRequestMessage&) { return InventoryReply({}); };
    const auto manager = Manager();
    int viewsRebuilt = 0;
    manager->updateInventoryViews = [&viewsRebuilt] { ++viewsRebuilt; };
    manager->StartSystem();

    auto empty = std::make_shared<SyncResponse>();
    // A reply without rows means no change, not an empty inventory; both stored rows must survive
    // it.
    connection.onServerResponse.Invoke(empty);
    EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{1, 1}, {2, 1}}));
    EXPECT_EQ(viewsRebuilt, 0) << "a reply without rows leaves the views alone";

    auto sync = std::make_shared<SyncResponse>();
    // The server's list replaces the whole inventory: row 1 goes from 1 to 4, row 2 is missing
    // from the list and is removed, and row 3 is added.
    sync->inventoryItems = {InventoryRowOf(PLAYER, 1, 4), InventoryRowOf(PLAYER, 3, 2)};
    connection.onServerResponse.Invoke(sync);
    EXPECT_EQ(StoredRows(File(), PLAYER), (Stored{{1, 4}, {3, 2}}));
    EXPECT_EQ(manager->GetInstances().size(), 2u);
    EXPECT_EQ(viewsRebuilt, 1) << "the views show the server's rows";
    manager->StopSystem(ResetSettings::Default);
}

TEST_F(QuarrinInventoryManagerTest, AnEntityRowTheServerChangedCarriesItsLevelToTheLiveEntity)
{
    const std::int32_t entityKind = GetID("Entity");
    data.Add<Data::EntityDefinition>("Knight");
    auto knight = InventoryRowOf(PLAYER, 1, 1);
    knight->type = entityKind;
    knight->subType = GetID("Knight");
    StoreBefore({knight});
    connection.answer = [](const BaseRequestMessage&) { return InventoryReply({}); };
    const auto manager = Manager();
    manager->StartSystem();
    // The live entity as the inventory caches it; without the refresh its next save would write level 1 back.
    auto live = std::make_shared<EntityInstance>(GetID("Knight"), data.reference);
    // The live entity is tied to its row by the row's id, which is also its key in the session's
    // map; the refresh has to find it through that id.
    live->persententId = knight->id;
    manager->Session().EntityById().insert_or_assign(knight->id, live);

    auto sync = std::make_shared<SyncResponse>();
    // A new row object with the same id, type and subtype as the stored one, so the level is the
    // only thing the reply changes.
    auto levelled = InventoryRowOf(PLAYER, 1, 1);
    levelled->type = entityKind;
    levelled->subType = GetID("Knight");
    levelled->level = 5;
    sync->inventoryItems = {levelled};
    connection.onServerResponse.Invoke(sync);
    // The check reads the entity created before the reply, so the refresh must update that object
    // and not put another in its place.
    EXPECT_EQ(live->level, 5);
    manager->StopSystem(ResetSettings::Default);
}

TEST_F(QuarrinInventoryManagerTest, AWipeDeletesTheStoredRowsUnlessOfflineKeepsThePlayer)
{
    struct Case
    {
        bool offline;
        ResetSettings reset;
        bool kept;
    };
    // The cases combine flags: wipe alone drops the player, and adding KeepPlayerID asks for the
    // player to be kept.
    const ResetSettings wipe = ResetSettings::Default | ResetSettings::WipeClientData;
    // The same flags give different results in the second and third cases: online the file is
    // deleted in spite of KeepPlayerID, offline it stays. Offline without that flag, the file goes
    // too.
    const std::vector<Case> cases = {
        {false, ResetSettings::Default, true},
        {false, wipe | ResetSettings::KeepPlayerID, false},
        {true, wipe | ResetSettings::KeepPlayerID, true},
        {true, wipe, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offline << " " << static_cast<int>(c.reset));
        // The row is written anew for each case, since an earlier case may have deleted the file.
        StoreBefore({InventoryRowOf(PLAYER, 1, 1)});
        connection.answer = [](const BaseRequestMessage&) { return InventoryReply({}); };
        const auto manager = Manager(c.offline);
        manager->StartSystem();
        manager->StopSystem(c.reset);
        // The check is for the file itself, so a wipe has to remove the database and not just
        // empty it.
        EXPECT_EQ(std::filesystem::exists(File()), c.kept);
    }
}
