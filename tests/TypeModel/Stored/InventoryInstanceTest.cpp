/*
 * Exercises an inventory row: typed data encoded into its byte member and read back, its text
 * form, and rows created again after earlier ones were freed. SetMetaData writes the bytes
 * together with their kind and GetMetaData decodes them, so a reader must ask for the kind that
 * was stored. ExpectLog scopes surround the calls that must log an error.
 */
#include "TypeModel/Stored/InventoryInstance.h"

#include <gtest/gtest.h>

#include "CoreLib/Text/StringId.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Messages/Responses.h"

namespace
{
using namespace Core::Storage;

TEST(InventoryInstanceTest, StoredDataTravelsUnderItsKind)
{
    InventoryInstance row;
    EXPECT_EQ(row.GetMetaData<ChoiceBoxStoredData>(), nullptr);

    auto box = std::make_shared<ChoiceBoxStoredData>();
    box->rewardMult = 0.0f;
    ASSERT_TRUE(row.SetMetaData(box));
    // E2 3E is field 1004 with a length, the include of this kind, and 00 is that length: the zero
    // multiplier itself is not written.
    EXPECT_EQ(row.data, Core::RecordBytes(std::vector<std::uint8_t>{0xE2, 0x3E, 0x00}));
    // A multiplier of 0 comes back as 0, not as the 1 of a box without data.
    ASSERT_NE(row.GetMetaData<ChoiceBoxStoredData>(), nullptr);
    EXPECT_EQ(row.GetMetaData<ChoiceBoxStoredData>()->rewardMult, 0.0f);

    {
        Testing::ExpectLog scope("invalid cast: Core.Storage.ChoiceBoxStoredData where Core.Storage.EntityStoredData");
        EXPECT_EQ(row.GetMetaData<EntityStoredData>(), nullptr);
    }
    // Null is a valid argument: it succeeds and removes the data altogether.
    EXPECT_TRUE(row.SetMetaData(nullptr));
    EXPECT_FALSE(row.data.has_value());
}

// A kind that the stored-data root does not list.
struct Unlisted : EntityStoredData
{
    QUARRIN_RECORD(Unlisted)
};

QUARRIN_DEFINE_RECORD(Unlisted, "Test.Unlisted", EntityStoredData, {})

TEST(InventoryInstanceTest, FailedEncodingKeepsTheOldData)
{
    InventoryInstance row;
    row.SetMetaData(std::make_shared<BuildingStoredData>());
    // A copy taken before the failing call, to compare with afterwards.
    const Core::RecordBytes before = row.data;
    Testing::ExpectLog scope("unexpected subtype");
    EXPECT_FALSE(row.SetMetaData(std::make_shared<Unlisted>()));
    EXPECT_EQ(row.data, before);
}

TEST(InventoryInstanceTest, TextNamesKnownIds)
{
    InventoryInstance row;
    row.id = 5;
    row.type = Core::StringExtensions::GetID("Entity");
    row.subType = 123;
    row.value = 1;
    // The type prints as its text, while 123 has no known text and stays a number.
    EXPECT_EQ(row.ToString(), "id=5, playerId=0, type=Entity, subType=123, level=0, value=1");

    Core::ErrorResponse error(604, "gone", true);
    EXPECT_EQ(error.ToString(), "[604] gone\n Client must resync=True");
}

TEST(InventoryInstanceTest, RowsMadeInTheBlocksOfFreedRowsStartFresh)
{
    const auto& type = InventoryInstance::StaticType();
    std::vector<std::shared_ptr<Core::Record>> rows;
    for (int i = 0; i < 100; ++i)
    {
        auto row = std::static_pointer_cast<InventoryInstance>(type.create());
        row->id = i + 1;
        row->value = 7;
        row->data = std::vector<std::uint8_t>{1, 2, 3};
        rows.push_back(row);
    }
    // Weak pointers have to be taken while the rows still live; they then show that clearing the
    // vector dropped the last owners.
    std::vector<std::weak_ptr<Core::Record>> gone(rows.begin(), rows.end());
    rows.clear();
    for (const auto& row : gone)
    {
        EXPECT_TRUE(row.expired());
    }
    // The shared blocks go back once nothing watches them either.
    gone.clear();

    for (int i = 0; i < 100; ++i)
    {
        const auto row = std::static_pointer_cast<InventoryInstance>(type.create());
        EXPECT_EQ(row->id, 0);
        EXPECT_EQ(row->value, 0);
        EXPECT_FALSE(row->data.has_value());
        // Keeping each new row alive stops one freed block from serving all hundred turns.
        rows.push_back(row);
    }
}

} // namespace
