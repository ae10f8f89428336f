/*
 * Exercises the local implementations of analytics files, purchases, cloud storage and chat, along
 * with the reader for product catalogues. Those that work with files get a temporary folder, and a
 * restart is played by building a second object on the same file. Uploads and chat reads are
 * checked straight after the call, as their tasks are already finished when they return.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Analytics/JsonLinesFile.h"
#include "Platform/Chat/IChatDatabase.h"
#include "Platform/CloudStorage/ICloudBackend.h"
#include "Platform/Purchases/IPurchaseStore.h"
#include "Support/TempFolder.h"

namespace
{

struct RecordingListener final : Platform::IPurchaseListener
{
    // Pending leaves a purchase unconfirmed, so the store has to deliver it again. A test sets
    // Complete to confirm it.
    Platform::ProcessingResult answer = Platform::ProcessingResult::Pending;
    int initialized = 0;
    std::vector<std::string> delivered;
    void OnInitialized() override { ++initialized; }
    void OnInitializeFailed(Platform::InitializationFailureReason) override {}
    Platform::ProcessingResult ProcessPurchase(const Platform::PurchaseRecord& purchase) override
    {
        delivered.push_back(purchase.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const Platform::StoreProduct&, Platform::PurchaseFailureReason) override {}
};

/// Whether the upload failed; the failure counts as seen.
bool Fails(const Core::Task<>& upload)
{
    return upload.Exception() != nullptr;
}

} // namespace

TEST(StandInsTest, JsonLinesFileMovesAsideAtItsCap)
{
    const Testing::TempFolder folder;
    Platform::JsonLinesFile file(folder / "log.jsonl", 40);
    for (int i = 0; i < 5; ++i)
    {
        file.Append(R"({"line":)" + std::to_string(i) + "}");
    }
    // Each line is 11 bytes with its newline: three fit under 40, so the fourth begins a new file.
    EXPECT_EQ(file.ReadLines(), (std::vector<std::string>{R"({"line":3})", R"({"line":4})"}));
    // The three lines before the cap now stand here, and ReadLines above returned just those of
    // the current file.
    EXPECT_TRUE(std::filesystem::exists(folder / "log.jsonl.1"));
}

TEST(StandInsTest, SandboxRedeliversUnconfirmedTransactionsAfterARestart)
{
    const Testing::TempFolder folder;
    const std::vector<Platform::CatalogProduct> catalog{{.id = "app.gems", .type = {}, .storeIds = {}}};
    std::string transaction;
    {
        // The inner scope ends this store's life, so pending.json is all that carries the purchase
        // over to the next one.
        Platform::SandboxPurchaseStore store(catalog, folder / "pending.json");
        RecordingListener listener;
        store.Initialize(catalog, listener);
        ASSERT_EQ(store.Products().size(), 1U);
        EXPECT_EQ(store.Products()[0].localizedPriceString, "no charge");
        store.InitiatePurchase("app.gems");
        // The delivery happens inside InitiatePurchase, without a later step to wait for. The
        // ASSERT guards the element access below.
        ASSERT_EQ(listener.delivered.size(), 1U);
        transaction = listener.delivered[0];
    }
    Platform::SandboxPurchaseStore again(catalog, folder / "pending.json");
    RecordingListener listener;
    listener.answer = Platform::ProcessingResult::Complete;
    // Initialize itself delivers what the file still lists, so the listener's answer has to be set
    // beforehand.
    again.Initialize(catalog, listener);
    // The transaction keeps its identifier across the restart, by which a receiver can recognise a
    // repeat.
    EXPECT_EQ(listener.delivered, std::vector<std::string>{transaction});
    EXPECT_TRUE(again.Pending().empty());

    Platform::SandboxPurchaseStore third(catalog, folder / "pending.json");
    RecordingListener quiet;
    // The third start shows that the confirmation reached the file as well, and not just the
    // memory of the second store.
    third.Initialize(catalog, quiet);
    EXPECT_TRUE(quiet.delivered.empty());
}

TEST(StandInsTest, CloudStorageUploadsOnlyIntoItsFolder)
{
    const Testing::TempFolder folder;
    std::ofstream(folder / "log.txt") << "hello";
    // Without a folder to upload into, the upload fails even though the source file exists.
    EXPECT_TRUE(Fails(Platform::LocalCloudStorage({}).Upload(folder / "log.txt", "1/log.txt")));

    Platform::LocalCloudStorage storage(folder / "bucket");
    // Neither the bucket nor its "1" folder exists yet, so the upload has to create both.
    EXPECT_TRUE(storage.Upload(folder / "log.txt", "1/log.txt").IsCompletedSuccessfully());
    EXPECT_TRUE(std::filesystem::exists(folder / "bucket" / "1" / "log.txt"));
    // This path would land beside the bucket, in the folder above it, and is refused.
    EXPECT_TRUE(Fails(storage.Upload(folder / "log.txt", "../outside.txt")));
    EXPECT_TRUE(Fails(storage.Upload(folder / "missing.txt", "1/missing.txt")));
}

TEST(StandInsTest, ChatDatabaseFollowsTheLastChildrenByKey)
{
    Platform::MemoryChatDatabase database;
    // Declared before the subscription, whose callback holds a reference to it, so it is destroyed
    // later.
    std::vector<Core::ValueMap> heard;
    const Core::Subscription follow = database.FollowLast("messages/global", 1,
                                                          [&](const std::string* error, const Core::ValueMap& snapshot)
                                                          {
                                                              ASSERT_EQ(error, nullptr);
                                                              heard.push_back(snapshot);
                                                          });
    // Both children arrive in one update and cause one call. With a limit of 1 the snapshot holds
    // just the last key, 900.
    database.UpdateChildren(
        {{"messages/global/900", Core::Value("late")}, {"messages/global/80", Core::Value("early")}});
    database.UpdateChildren({{"messages/local/5", Core::Value("elsewhere")}});
    // One call comes from subscribing, with an empty snapshot, and one from the update above. The
    // change under messages/local is not heard.
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_TRUE(heard[0].empty());
    ASSERT_EQ(heard[1].size(), 1U);
    EXPECT_EQ(heard[1].begin()->first, "900");
    EXPECT_TRUE(database.HasChild("messages/local"));

    // The oldest children come first, and a removal is heard like any other change below the followed node.
    database.UpdateChildren({{"messages/global/100", Core::Value("middle")}});
    const auto oldest = database.ReadFirst("messages/global", 2);
    ASSERT_TRUE(oldest.IsCompletedSuccessfully());
    ASSERT_EQ(oldest.Get().size(), 2U);
    // Keys are ordered as numbers here: as text, "100" would come before "80".
    EXPECT_EQ(oldest.Get()[0].first, "80");
    EXPECT_EQ(oldest.Get()[1].first, "100");
    // A negative count means no limit, which gives 80, 100 and 900.
    EXPECT_EQ(database.ReadFirst("messages/global", -1).Get().size(), 3U);
    EXPECT_TRUE(database.ReadFirst("messages/nowhere", 2).Get().empty());
    // Drops what was heard so far, so that the count below covers the removal alone.
    heard.clear();
    EXPECT_TRUE(database.Remove("messages/global/900").IsCompletedSuccessfully());
    ASSERT_EQ(heard.size(), 1U);
    // With 900 gone, the last child by number is 100, which moves up into the snapshot.
    EXPECT_EQ(heard[0].begin()->first, "100");
    EXPECT_TRUE(database.Remove("messages/nowhere/1").IsCompletedSuccessfully());
    // Removing a child that does not exist succeeds but changes nothing, so the follower is not
    // called again.
    EXPECT_EQ(heard.size(), 1U);
}

TEST(StandInsTest, AProductCatalogueReadsItsProductsAndRefusesWhatIsNoCatalogue)
{
    const auto products = Platform::ReadProductCatalog(R"({"version": 1, "products": [
        {"id": "app.gems"},
        {"id": "app.pass", "type": "Subscription", "storeIds": {"GooglePlay": "app.pass.play"}}]})");
    ASSERT_EQ(products.size(), 2U);
    EXPECT_EQ(products[0].id, "app.gems");
    // The first product names no type and no store identifiers, so it gets Consumable and an empty
    // map.
    EXPECT_EQ(products[0].type, Platform::ProductType::Consumable);
    EXPECT_TRUE(products[0].storeIds.empty());
    EXPECT_EQ(products[1].type, Platform::ProductType::Subscription);
    EXPECT_EQ(products[1].storeIds.at("GooglePlay"), "app.pass.play");

    // Each text has one flaw: no JSON, a list at the top, products that are no list, a missing id,
    // an unknown type, and a store identifier that is a number.
    for (const char* refused : {
             "not json",
             R"(["app.gems"])",
             R"({"products": {"id": "app.gems"}})",
             R"({"products": [{"type": "Consumable"}]})",
             R"({"products": [{"id": "app.gems", "type": "Gift"}]})",
             R"({"products": [{"id": "app.gems", "storeIds": {"GooglePlay": 7}}]})",
         })
    {
        SCOPED_TRACE(refused);
        EXPECT_THROW(Platform::ReadProductCatalog(refused), std::runtime_error);
    }
}
