/*
 * Checks that callbacks registered while loading wait for MarkLoaded and run in the order
 * registered, and that later ones run at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineLib/Scheduling/PostLoadCallbacks.h"

namespace
{
namespace PostLoad = EngineLib::PostLoad;

TEST(PostLoadCallbacksTest, WaitingCallbacksRunBeforeTheStateReadsLoadedAndNoneRegisteredMeanwhileIsLost)
{
    // The loading state is shared by the whole process, so the test resets it here and again at
    // its end.
    PostLoad::ResetLoadingState();
    std::vector<std::string> ran;
    std::thread worker([&ran] { PostLoad::RegisterPostLoadCallback([&ran] { ran.push_back("from a worker"); }); });
    worker.join();
    PostLoad::RegisterPostLoadCallback(
        [&ran]
        {
            // Still reads as loading, and a callback registered from here joins the same
            // MarkLoaded run.
            ran.push_back(PostLoad::IsLoaded() ? "first, loaded" : "first, loading");
            PostLoad::RegisterPostLoadCallback([&ran] { ran.push_back("registered while running"); });
        });
    EXPECT_TRUE(ran.empty());

    PostLoad::MarkLoaded();
    EXPECT_EQ(ran, (std::vector<std::string>{"from a worker", "first, loading", "registered while running"}));
    EXPECT_TRUE(PostLoad::IsLoaded());

    PostLoad::RegisterPostLoadCallback([&ran] { ran.push_back("at once"); });
    EXPECT_EQ(ran.back(), "at once");
    PostLoad::MarkLoaded();
    EXPECT_EQ(ran.size(), 4U) << "a callback runs once";
    PostLoad::ResetLoadingState();
}

} // namespace
