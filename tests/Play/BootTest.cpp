#include <gtest/gtest.h>

#include "Play/PlayClient.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Support/TempFolder.h"

namespace
{

/// What the boot got to, for a failure's message.
std::string BootState(Testing::PlayClient&)
{
    Scripts::ScreenManager* screens = Scripts::ScreenManager::Instance().Get();
    Scripts::GameLoader* loader = Scripts::GameLoader::Instance();
    const auto* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr;
    return (screens != nullptr ? screens->DebugLogStacks() : std::string("no screen manager")) + " loading state " +
           std::to_string(static_cast<int>(Scripts::GameLoader::State())) + ", jobs " +
           (jobs != nullptr ? std::to_string(jobs->JobsFinishedCount()) + "/" + std::to_string(jobs->JobCount())
                            : std::string("none"));
}

TEST(BootTest, AFreshClientBootsOfflineIntoTheVillageAndBootsAgainFromItsOwnData)
{
    Testing::TempFolder data;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first start" : "second start");
        Testing::PlayClient client(data.Path());
        EXPECT_TRUE(client.Client().Offline());
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << BootState(client);
        EXPECT_EQ(Scripts::GameLoader::State(), Scripts::LoadingState::Loaded);
    }
}

} // namespace
