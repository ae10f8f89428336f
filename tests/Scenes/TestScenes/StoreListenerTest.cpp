/*
 * Checks which products the store listener offers for a given catalogue by writing that catalogue
 * to a temporary pack and pointing the shared loader environment at it. ListenerWorld must set the
 * environment before the listener starts, and it puts the old values back when it ends, so that
 * worlds can follow one another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Scenes/TestScenes/StoreTestScene.h"
#include "Scripts/Boot/GameLoader.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"
#include "Support/TempFolder.h"

namespace
{

using Scenes::EngineIAPTest;

/// The store listener over a pack whose catalogue is `catalog`, started by a frame.
struct ListenerWorld
{
    explicit ListenerWorld(const std::string& catalog)
    {
        // A reference to the shared environment, so the assignments below change it for the whole
        // process. The copy in `saved` must be taken first.
        Scripts::ClientEnvironment& environment = Scripts::GameLoader::Environment();
        saved = environment;
        environment.pack = folder.Path() / "pack";
        environment.dataFolder = folder.Path() / "data";
        const std::filesystem::path file = environment.pack / Scripts::GameLoader::PRODUCT_CATALOG_FILE;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::create_directories(environment.dataFolder);
        // The stream is a temporary that flushes and closes at the end of this statement, so the
        // file is complete before the first frame.
        std::ofstream(file) << catalog;
        listener = &app.Scenes().ActiveScene().CreateObject("Listener").AddComponent<EngineIAPTest>();
    }
    ~ListenerWorld() { Scripts::GameLoader::Environment() = saved; }

    // Declared before the application, so it is destroyed after it and the pack stays on disk
    // while the application lives.
    Testing::TempFolder folder;
    Scripts::ClientEnvironment saved;
    Engine::Application app{Testing::OffscreenSettings()};
    EngineIAPTest* listener = nullptr;
};

TEST(StoreListenerTest, ItSellsTheCataloguesGooglePlayProductsAndSaysWhenThereAreNone)
{
    {
        // Only "gems" has a GooglePlay id, so one product remains of two, and it carries the
        // store's id "gp.gems" rather than the catalogue's "gems".
        ListenerWorld world(R"({"products": [{"id": "gems", "storeIds": {"GooglePlay": "gp.gems", "iTunes": "it"}},
                                             {"id": "coins", "storeIds": {"iTunes": "it.coins"}}]})");
        world.app.Frame(1.0F / 60.0F);
        ASSERT_TRUE(world.listener->Initialized());
        const auto products = world.listener->FetchAvailableProductInformation();
        ASSERT_EQ(products.size(), 1U);
        EXPECT_EQ(products.front().product.id, "gp.gems");
    }
    {
        // Set up before the world so that it is already in place when the frame logs the line.
        const Testing::ExpectLog none("There are no products for IAP");
        ListenerWorld world(R"({"products": [{"id": "coins", "storeIds": {"iTunes": "it.coins"}}]})");
        world.app.Frame(1.0F / 60.0F);
        // An empty offer still counts as initialized; it is reported by the log line only.
        EXPECT_TRUE(world.listener->Initialized());
    }
}

} // namespace
