/*
 * Lets a save fail under a real session and checks that the discovery itself stands: the recipe
 * enters the session's set, the call still reports it as new, and the failure goes to the log and
 * not to the caller.
 */
#include <gtest/gtest.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

TEST(SessionDataBlobsTest, ARecipeWhoseSaveFailsStaysDiscoveredAndTheCallerGoesOn)
{
    Testing::ConversionWorld world;
    Testing::TempFolder folder;
    Testing::AnsweringConnection connection;
    // Never started: the store is not open, so every save fails.
    auto blobs =
        std::make_shared<Core::BlobManager>(connection, std::make_shared<Core::EngineBlobStorage>(folder.Path()));
    world.registry->RegisterSystem<Core::IBlobManager>(blobs, false);
    Core::Systems::GameSystems::InjectDependenciesIntoTarget(*world.session);

    // Declared before the calls, so it is in place when the save fails.
    const Testing::ExpectLog failed("not open");
    EXPECT_TRUE(world.session->AddDiscoveredRecipe(Core::GetID("Fang")));
    EXPECT_TRUE(world.session->discoveredRecipies.contains(Core::GetID("Fang")));
    EXPECT_FALSE(world.session->AddDiscoveredRecipe(Core::GetID("Fang"))) << "known now, so not saved again";
}

} // namespace
