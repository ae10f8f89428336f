/*
 * Drives the purchase manager against a file-backed sandbox store and checks when a purchase is
 * granted, confirmed or left pending. A `Device` holds what outlives a run, and a `Run` builds a
 * new scheduler, preferences, store and manager over it, so closing one `Run` scope and opening
 * the next plays a restart. Grants happen only while the test steps the run's scheduler, which
 * lets a test stop between purchase, grant and confirmation. The last test needs no device and
 * builds a manager from a few services alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientLib/Purchases/IAPManager.h"
#include "Platform/Preferences/Preferences.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"
#include "Support/TempFolder.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"

using Core::Data::BoostableNumber;
using Core::Data::BoostableObtainable;
using Testing::InventoryWorld;

namespace
{

constexpr std::int32_t GEMS = Core::GetID("Gems");

/// The device across runs: the player's inventory and store, the preferences file and the store's pending file.
/// Each `Run` is one start of the game's purchasing with fresh objects over them.
class Device
{
public:
    Device()
    {
        world.SetPolicy(InventoryWorld::RESOURCE, GEMS, 1e9, 1e9);
        world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1e9, 1e9);
        auto offer = world.data.Add<Core::Data::RealMoneyDefinition>("gempack");
        // The offer pays 100 Gems through the highlight list and 5 Gold through the ordinary one,
        // so checking both resources shows that both lists are granted.
        offer->highlightObtainables.push_back(BoostableObtainable("Resource", "Gems", BoostableNumber(100)));
        offer->obtainables.push_back(BoostableObtainable("Resource", "Gold", BoostableNumber(5)));
        world.StartNewPlayer();
    }

    // Has to end before its `Device`: the manager holds pointers into the device's world, and the
    // `ready` callback reads the device by reference.
    struct Run
    {
        // In the default catalog "gempack" has a matching definition in the device's game data and
        // "mystery" has none, which gives the tests one product that can be granted and one that
        // cannot.
        explicit Run(
            Device& device,
            std::vector<Platform::CatalogProduct> catalog = {{.id = "com.quarrin.gempack", .type = {}, .storeIds = {}},
                                                             {.id = "com.quarrin.mystery", .type = {}, .storeIds = {}}})
            : preferences(device.folder / "prefs.json"), store(std::move(catalog), device.folder / "pending.json"),
              manager({.store = &store,
                       .gameData = device.world.data.reference,
                       .inventory = &device.world.inventory,
                       .preferences = &preferences,
                       .scheduler = &scheduler,
                       .applicationId = "Com.Quarrin",
                       .ready = [&device] { return device.ready; },
                       .showGranted = {},
                       .pushScreen = {},
                       .loadSceneAdditive = {}})
        {
            // Both callbacks capture `this`, so a `Run` has to stay at one address while its
            // manager can raise these events. They are added before the start so that purchases
            // redelivered by the store are counted too.
            manager.PurchaseSuccess.Add(Core::Delegate<void(Platform::PurchaseRecord)>(
                this, 1, [this](const Platform::PurchaseRecord&) { ++successes; }));
            manager.PurchaseFailure.Add(Core::Delegate<void(Core::PurchaseFailureEvent)>(
                this, 2, [this](const Core::PurchaseFailureEvent&) { ++failures; }));
            job = manager.StartSystem();
        }

        // Goes through the manager's own product list, so only a product the manager offers can be
        // bought. The match is on the end of the id: "gempack" finds "com.quarrin.gempack", and a
        // name that matches nothing buys nothing, without an error.
        void Buy(std::string_view offer)
        {
            for (const Core::IAPProductInfo& info : manager.FetchAvailableProductInformation())
            {
                if (info.product.id.ends_with(offer))
                {
                    manager.Purchase(info.product);
                }
            }
        }

        // Members are built in this order and destroyed in reverse, so the scheduler, preferences
        // and store exist before the manager that points to them and are still there when it goes.
        Testing::ManualScheduler scheduler;
        Platform::FilePreferences preferences;
        Platform::SandboxPurchaseStore store;
        Core::IAPManager manager;
        std::shared_ptr<Core::Dependency::JobExecutionState> job;
        int successes = 0;
        int failures = 0;
    };

    // A player without gems gives an empty list, not {0}. A grant made twice would not compare
    // equal to {100}, whether it raised the row or added another.
    std::vector<std::int64_t> Gems() const { return world.Values(InventoryWorld::RESOURCE, GEMS); }

    Testing::TempFolder folder;
    InventoryWorld world;
    // Asked through a callback, so changing it takes effect in a `Run` that is already going.
    bool ready = true;
};

} // namespace

TEST(IAPManagerTest, APurchaseInterruptedBeforeItsConfirmationIsGrantedOnceByTheNextStart)
{
    Device device;
    {
        Device::Run first(device);
        // Start-up is complete when the constructor returns, before a single frame has run.
        EXPECT_TRUE(first.job->IsComplete());
        // The application id is given as "Com.Quarrin", so the prefix matches whatever its case,
        // and both copies of it are taken off.
        EXPECT_EQ(first.manager.OfferName("com.quarrin.com.quarrin.gempack"), "gempack");
        first.Buy("gempack");
        // The run ends before the grant's frame: nothing granted, nothing confirmed.
        EXPECT_TRUE(device.Gems().empty());
        EXPECT_EQ(first.store.Pending().size(), 1U);
    }

    // The next start: the store redelivers while the inventory is still loading; the grant waits for it.
    device.ready = false;
    std::filesystem::path pendingCopy = device.folder / "pending.copy";
    {
        Device::Run second(device);
        // Several frames, so that the grant is seen to wait for the inventory and not just to come
        // a frame late.
        second.scheduler.Frames(3);
        EXPECT_TRUE(device.Gems().empty());
        device.ready = true;
        // Copied before the frame that grants and confirms, while the file still lists the
        // purchase. One frame later it would be gone from there.
        std::filesystem::copy_file(device.folder / "pending.json", pendingCopy);
        second.scheduler.Frame();
        EXPECT_EQ(device.Gems(), std::vector<std::int64_t>{100});
        EXPECT_EQ(device.world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), std::vector<std::int64_t>{5});
        EXPECT_EQ(second.successes, 1);
        EXPECT_TRUE(second.store.Pending().empty());
    }

    // The confirmation of that grant never reached the store (the file as it was before it): delivered once more,
    // it grants nothing, and is confirmed now.
    std::filesystem::copy_file(pendingCopy, device.folder / "pending.json",
                               std::filesystem::copy_options::overwrite_existing);
    {
        Device::Run third(device);
        third.scheduler.Frames(2);
        // Still 100, not 200. The second run's objects no longer exist, so the earlier grant is
        // recognised from what the device keeps.
        EXPECT_EQ(device.Gems(), std::vector<std::int64_t>{100});
        EXPECT_EQ(third.successes, 0);
        EXPECT_TRUE(third.store.Pending().empty());
    }
}

TEST(IAPManagerTest, AnUnknownOfferOrAnUnsavedGrantFailsAndStaysUnconfirmed)
{
    Device device;
    {
        Device::Run run(device);
        // The expectations have to exist before the purchase, because the messages are logged
        // while it is handled.
        Testing::ExpectLog missing("Could not find resource of type [RealMoneyDefinition] and name [mystery]");
        Testing::ExpectLog unknown("is not what we thought it was?");
        run.Buy("mystery");
        run.scheduler.Frame();
        EXPECT_EQ(run.failures, 1);
        EXPECT_EQ(run.successes, 0);
        EXPECT_EQ(run.store.Pending().size(), 1U);
    }
    // Clears away the pending "mystery" purchase, which would otherwise be delivered to the next
    // run and add to its failure count.
    std::filesystem::remove(device.folder / "pending.json");
    {
        Device::Run run(device);
        // The offer itself is valid here, so the failure comes from the write alone.
        device.world.storage->failWrites = true;
        Testing::ExpectLog unsaved("was not saved");
        Testing::ExpectLog reloaded("Saving inventory failed");
        run.Buy("gempack");
        run.scheduler.Frame();
        EXPECT_EQ(run.failures, 1);
        EXPECT_TRUE(device.Gems().empty()) << "the failed write reloaded the stored rows";
        ASSERT_EQ(run.store.Pending().size(), 1U);
    }
    device.world.storage->failWrites = false;
    // Nothing is bought in this run: the gems come from the purchase that stayed pending when its
    // grant could not be saved.
    Device::Run next(device);
    next.scheduler.Frame();
    EXPECT_EQ(device.Gems(), std::vector<std::int64_t>{100});
    EXPECT_TRUE(next.store.Pending().empty());
}

TEST(IAPManagerTest, AProductsGooglePlayIdStandsForItsCatalogIdAndAProductWithoutAnIdIsLeftOut)
{
    Device device;
    // Expected twice, once for each of the last two catalog entries. It is declared before the
    // `Run` so that messages logged during construction count.
    const Testing::ExpectLog noId("No product Id specified", 2);
    // The first entry's Google Play id replaces its catalog id, and the second's empty one falls
    // back to the catalog id. The third has an id for another store only, which does not count, so
    // it is left out like the fourth.
    Device::Run run(device, {{.id = "catalog.gempack", .type = {}, .storeIds = {{"GooglePlay", "com.quarrin.gempack"}}},
                             {.id = "com.quarrin.mystery", .type = {}, .storeIds = {{"GooglePlay", ""}}},
                             {.id = "", .type = {}, .storeIds = {{"Sandbox", "com.quarrin.elsewhere"}}},
                             {.id = "", .type = {}, .storeIds = {}}});
    std::vector<std::string> ids;
    for (const Core::IAPProductInfo& info : run.manager.FetchAvailableProductInformation())
    {
        ids.push_back(info.product.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"com.quarrin.gempack", "com.quarrin.mystery"}));
}

TEST(IAPManagerTest, TheStoreOpensItsScreenAndOnlyTheGooglePlayTestStoreHasAScene)
{
    Testing::ManualScheduler scheduler;
    Platform::MemoryPreferences preferences;
    std::vector<std::string> screens;
    std::vector<std::string> scenes;
    // Only the services these calls use are filled in, and the manager is not started: opening a
    // screen or a scene needs neither a store nor an inventory.
    Core::IAPManager::Services services;
    services.preferences = &preferences;
    services.scheduler = &scheduler;
    services.pushScreen = [&screens](const std::string& name) { screens.push_back(name); };
    services.loadSceneAdditive = [&scenes](const std::string& name) { scenes.push_back(name); };
    Core::IAPManager manager(services);
    manager.OpenStore(std::string(Core::IAPManager::PURCHASE_SCREEN));
    EXPECT_EQ(screens, (std::vector<std::string>{"PurchaseScreen"}));

    // Adds no scene, so the single "IAPTest" found below comes from the Google Play call.
    manager.OpenTestStore(Core::IAPUtils::TestStoreType::iTunes);
    manager.OpenTestStore(Core::IAPUtils::TestStoreType::GooglePlay);
    EXPECT_EQ(scenes, (std::vector<std::string>{"IAPTest"}));
    const Testing::ExpectLog unknown("There is no store setup for platform: 7");
    // The cast passes a number the manager has no store for; it is logged with that number and no
    // scene is loaded.
    manager.OpenTestStore(static_cast<Core::IAPUtils::TestStoreType>(7));
    EXPECT_EQ(scenes.size(), 1U);
}
