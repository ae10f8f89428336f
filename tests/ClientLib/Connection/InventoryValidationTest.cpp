/*
 * Runs the inventory validation against a canned server reply and checks both its verdict and the
 * exact texts it reports. The fixture builds a small local inventory; each case copies its rows,
 * alters the copy and sends it back as the server's answer. A row the server has and the client
 * lacks is a failure, while the reverse passes. Texts reach a callback when one is given and the
 * log otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Connection/InventoryValidation.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{
namespace
{

using Shared::NetMessages::GetInventoryRequest;
using Shared::NetMessages::GetInventoryResponse;
using Testing::InventoryWorld;
using ServerRows = std::vector<std::shared_ptr<Storage::InventoryInstance>>;

constexpr std::int64_t USER = 42;
constexpr std::int32_t INTERNAL = GetID("Internal");

/// Player 7 with 10 gold and 3 wood, and a server that sends a copy of those rows, changed as a case asks.
/// "Resource" and "Gold" have display packages; "Wood" shows as its number.
class InventoryValidationTest : public ::testing::Test
{
protected:
    InventoryValidationTest()
    {
        // Only these two names get display data. Wood gets none, which is why the expected texts
        // print its subtype as a number while gold's reads "Gold".
        world.data.Add<Data::DisplayPackageData>("Resource");
        world.data.Add<Data::DisplayPackageData>("Gold");
        world.StartNewPlayer();
        // Gold is given before wood, and the tests rely on it: Find returns gold for the resource
        // type, and the last copied row is wood.
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {10});
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {3});
        // The expected texts name this user, as in "User [42]".
        connection.storage.userId = USER;
    }

    /// Copies of the local rows, in inventory order.
    ServerRows ServerCopy() const
    {
        ServerRows rows;
        for (const InventoryRow& row : world.inventory.GetInstances())
        {
            // Each row is copied by value into its own object, so a case can change the server's
            // side without touching the client's.
            rows.push_back(std::make_shared<Storage::InventoryInstance>(*row));
        }
        return rows;
    }

    // Returns the first row of the type, or null if there is none. Callers that dereference the
    // result at once must ask for a type the copy holds.
    std::shared_ptr<Storage::InventoryInstance> Find(const ServerRows& rows, std::int32_t type) const
    {
        for (const auto& row : rows)
        {
            if (row->type == type)
            {
                return row;
            }
        }
        return nullptr;
    }

    /// Validates against `reply` and gives the result and every report.
    std::pair<bool, std::vector<std::string>> Validate(ResponsePtr reply)
    {
        // The reply is captured by value because the stored function outlives this call; it stays
        // in place until the next one replaces it.
        connection.answer = [reply](const BaseRequestMessage&) { return reply; };
        std::vector<std::string> reports;
        InventoryValidation validation(connection, world.inventory, *world.data.data);
        // Get yields the finished result, so the list of reports is complete before it is
        // returned.
        const bool agreed =
            validation.ValidateInventory([&reports](const std::string& text) { reports.push_back(text); }).Get();
        return {agreed, reports};
    }

    static ResponsePtr Reply(ServerRows rows)
    {
        auto reply = std::make_shared<GetInventoryResponse>();
        reply->inventoryItems = std::move(rows);
        return reply;
    }

    InventoryWorld world;
    Testing::AnsweringConnection connection;
};

TEST_F(InventoryValidationTest, AgreeingRowsPassAndRowsOnlyTheClientHoldsAreNotReported)
{
    ServerRows rows = ServerCopy();
    EXPECT_EQ(Validate(Reply(rows)), (std::pair{true, std::vector<std::string>{}}));
    // Checked before the second validation, which would send another request and change the count.
    ASSERT_EQ(connection.sent.size(), 1u);
    EXPECT_NE(dynamic_cast<const GetInventoryRequest*>(connection.sent[0].get()), nullptr);

    // Gold leaves the server's list and stays in the client's. The verdict is still true, because
    // a row held only by the client is no disagreement.
    std::erase(rows, Find(rows, InventoryWorld::RESOURCE));
    EXPECT_TRUE(Validate(Reply(rows)).first);
}

TEST_F(InventoryValidationTest, EveryDisagreeingRowIsReportedWithDisplayNamesAndTheCountersCompared)
{
    const std::string disagreement = "User [42] made a request that resulted in an inventory disagreement";
    // Ids and counters come from the fixture's world, so the expected texts are built from the
    // live rows instead of fixed numbers.
    const InventoryRow gold = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD)->at(0);
    const InventoryRow wood = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::WOOD)->at(0);
    // The constructor gives no row of this type explicitly; it is already there once the world is
    // set up, and the last case lowers its value on the server's side.
    const InventoryRow counter = world.inventory.GetInstances(INTERNAL)[0];
    const std::string woodId = std::to_string(InventoryWorld::WOOD);
    const std::string counterType = std::to_string(INTERNAL);
    const std::string counterSubType = std::to_string(counter->subType);
    const std::string counterValue = std::to_string(counter->value);

    struct Case
    {
        const char* name;
        std::function<void(ServerRows&)> change;
        std::vector<std::string> reports;
        /// What the inventory logs of the look-up, if anything.
        const char* logged = nullptr;
    };
    // Reports are compared in order: first the text for the differing row, last the general
    // disagreement line. The counter case has one more in between: with the server's value one
    // below the client's, the row differs and the client is also told to hold more unique ids.
    const std::vector<Case> cases = {
        {"the server counts more gold",
         [&](ServerRows& rows) { Find(rows, InventoryWorld::RESOURCE)->value = 12; },
         {"\nUser [42] failed inventory validation!\nClient: Instance:" + std::to_string(gold->id) +
              ", Type:Resource, SubType:Gold, Value:10, Level:1\nServer: Instance:" + std::to_string(gold->id) +
              ", Type:Resource, SubType:Gold, Value:12, Level:1",
          disagreement}},
        {"the server's wood is of another level",
         [&](ServerRows& rows) { rows.back()->level = 4; },
         {"\nUser [42] failed inventory validation!\nClient: Instance:" + std::to_string(wood->id) +
              ", Type:Resource, SubType:" + woodId + ", Value:3, Level:1\nServer: Instance:" +
              std::to_string(wood->id) + ", Type:Resource, SubType:" + woodId + ", Value:3, Level:4",
          disagreement}},
        {"the server holds a row the client lacks",
         [&](ServerRows& rows)
         {
             // The new row starts as a copy of wood and keeps its type and level, so the report
             // reads Type:Resource and Level:1. Changing the copy leaves the wood row itself in
             // agreement, and 99 is an id the client can't find.
             auto ore = std::make_shared<Storage::InventoryInstance>(*rows.back());
             ore->id = 99;
             ore->subType = InventoryWorld::ORE;
             ore->value = 5;
             rows.push_back(ore);
         },
         {"\nUser [42] attempted to validate inventory but the client didn't have the item instance! "
          "\nInstance:99, Type:Resource, SubType:" +
              std::to_string(InventoryWorld::ORE) + ", Value:5, Level:1",
          disagreement},
         "Failed to retrieve Inventory Instance 99"},
        {"the client minted ids the server never saw",
         [&](ServerRows& rows) { Find(rows, INTERNAL)->value = counter->value - 1; },
         {"\nUser [42] failed inventory validation!\nClient: Instance:" + std::to_string(counter->id) +
              ", Type:" + counterType + ", SubType:" + counterSubType + ", Value:" + counterValue +
              ", Level:" + std::to_string(counter->level) + "\nServer: Instance:" + std::to_string(counter->id) +
              ", Type:" + counterType + ", SubType:" + counterSubType +
              ", Value:" + std::to_string(counter->value - 1) + ", Level:" + std::to_string(counter->level),
          "Client had more unique item ID's than the server\n", disagreement}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's change from leaking into the next.
        ServerRows rows = ServerCopy();
        c.change(rows);
        // Filled only when the case expects a log line. It has to exist before the validation runs
        // and lives to the end of this pass of the loop.
        std::optional<Testing::ExpectLog> lookUp;
        if (c.logged != nullptr)
        {
            lookUp.emplace(c.logged);
        }
        EXPECT_EQ(Validate(Reply(rows)), (std::pair{false, c.reports}));
    }
}

TEST_F(InventoryValidationTest, AnAbsentReplyOrRowListIsReportedAndLoggedByDefault)
{
    const std::string noReply = "User [42] attempted to validate inventory but GetInventoryRequest failed [Response] "
                                "was null!";
    const std::string noRows = "User [42] attempted to validate inventory but GetInventoryRequest failed [Inventory] "
                               "was null!";
    // A null reply and a reply of the base type give the same text, since neither is an inventory
    // response. A proper response with an empty row list gets the other text, so empty is treated
    // as absent.
    EXPECT_EQ(Validate(nullptr), (std::pair{false, std::vector<std::string>{noReply}}));
    EXPECT_EQ(Validate(std::make_shared<BaseResponseMessage>()), (std::pair{false, std::vector<std::string>{noReply}}));
    EXPECT_EQ(Validate(Reply({})), (std::pair{false, std::vector<std::string>{noRows}}));

    connection.answer = [](const BaseRequestMessage&) { return nullptr; };
    InventoryValidation validation(connection, world.inventory, *world.data.data);
    // Set up before the call, which passes no callback; the text that the callback received above
    // is now expected in the log.
    const Testing::ExpectLog logged(noReply);
    EXPECT_FALSE(validation.ValidateInventory().Get());
}

} // namespace
} // namespace Core
