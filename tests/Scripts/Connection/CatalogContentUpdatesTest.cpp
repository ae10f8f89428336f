/*
 * Registers a counting dungeon manager and checks that one ResetDungeonSession call on a
 * default-built CatalogContentUpdates reaches it exactly once. The updater is handed no manager,
 * so the systems registry is the link between them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/Object.h"
#include "Scripts/Connection/CatalogContentUpdates.h"
#include "SharedLib/Dungeons/DungeonManager.h"

namespace Scripts
{
namespace
{

class CountingDungeons final : public Core::IDungeonManager, public Core::Object
{
public:
    std::shared_ptr<Core::IDungeonData> dungeonData() const override { return nullptr; }
    void ResetSession() override { ++resets; }
    int resets = 0;
};

TEST(CatalogContentUpdatesTest, AnAcceptedDataUpdateResetsTheWalkThroughTheDungeonManager)
{
    const auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    auto dungeons = std::make_shared<CountingDungeons>();
    systems->RegisterSystem<Core::IDungeonManager>(dungeons, false);

    CatalogContentUpdates().ResetDungeonSession();

    EXPECT_EQ(dungeons->resets, 1);
    // A failed EXPECT_EQ does not leave the test, so the registry is cleared either way.
    Core::Systems::GameSystems::ClearStaticInstance();
}

} // namespace
} // namespace Scripts
