/*
 * Starts one Firebase manager twice over a fake backend and checks that the published session data
 * hands out the backend only after a start whose dependency check succeeded. The session data is
 * retrieved once, before the first start, so the later expectations also prove that a start
 * updates the object already published.
 */
#include <gtest/gtest.h>

#include "ClientLib/Cloud/FirebaseManager.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"

namespace
{

struct CheckedBackend final : Platform::ICloudBackend
{
    Core::Task<Platform::DependencyStatus> CheckAndFixDependencies() override
    {
        return Core::Tasks::FromResult(status);
    }
    Core::Task<> Upload(std::filesystem::path, std::string) override { return Core::Tasks::Completed(); }
    void SetDebugLogging(bool) override {}

    // Read on each dependency check, so a test can change the outcome between two starts of the
    // same manager.
    Platform::DependencyStatus status = Platform::DependencyStatus::Available;
};

} // namespace

TEST(FirebaseManagerTest, TheSessionKeepsTheApplicationOnlyWhenItsDependenciesAreAvailable)
{
    Testing::FakeClock clock;
    CheckedBackend backend;
    Core::DataCenter dataCenter;
    Core::FirebaseManager cloud({.backend = &backend,
                                 .clock = &clock,
                                 .dataFolder = {},
                                 .showLoading = {},
                                 .hideLoading = {},
                                 .showAlert = {}});
    cloud.Setup(dataCenter);
    const auto published = dataCenter.RetrieveData<Core::IFirebaseManagerSessionData>();
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->Ref()->FirebaseApp(), nullptr);

    // A failed check still completes the start's job, and it does not keep the manager from
    // starting properly afterwards.
    backend.status = Platform::DependencyStatus::UnavailableMissing;
    {
        Testing::ExpectLog failed("Could not resolve all Firebase dependencies: UnavailableMissing");
        EXPECT_TRUE(cloud.StartSystem()->IsComplete());
    }
    EXPECT_FALSE(cloud.Initialized());
    EXPECT_EQ(published->Ref()->FirebaseApp(), nullptr);

    backend.status = Platform::DependencyStatus::Available;
    EXPECT_TRUE(cloud.StartSystem()->IsComplete());
    EXPECT_TRUE(cloud.Initialized());
    EXPECT_EQ(published->Ref()->FirebaseApp(), &backend);
}
