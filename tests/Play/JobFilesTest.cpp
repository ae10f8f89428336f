/*
 * Loads the offline and online job configurations from the pack's Config folder and checks their
 * dependency graphs without running a job. Each file is first checked for form: its jobs must list
 * the scheduler, and the names they depend on must exist. A shared table of ordered pairs is then
 * tested against both files by a graph search, so a pair holds through intermediate jobs too. Last
 * come the orders asked of one file alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "Support/TestPaths.h"

namespace
{

using Core::Dependency::SystemConfigData;

// Counts as a known name even when a file does not define it as a function, since jobs depend on
// it.
constexpr const char* SCHEDULER = "BehaviourUtility.StartSystem";

/// Whether `job` waits for `other`, directly or through the jobs it waits for.
bool WaitsFor(const SystemConfigData& config, const std::string& job, const std::string& other)
{
    // Names enter the open list once, so shared dependencies are not walked again and a cycle
    // still ends.
    std::set<std::string> seen;
    std::vector<std::string> open{job};
    while (!open.empty())
    {
        const std::string next = open.back();
        open.pop_back();
        // A name the configuration does not know counts as having no dependencies, so the search
        // just stops there.
        for (const std::string& dependency : config.GetDependencies(next).value_or(std::vector<std::string>{}))
        {
            if (dependency == other)
            {
                return true;
            }
            if (seen.insert(dependency).second)
            {
                open.push_back(dependency);
            }
        }
    }
    return false;
}

// The orders the start relies on and that nothing but the job files enforces.
TEST(JobFilesTest, BothConnectionsStartTheirSystemsInTheOrderTheyNeed)
{
    const struct
    {
        const char* job;
        const char* waitsFor;
    } ORDERS[] = {
        {"CONNECT", "PROMPT_SOCIAL_LOGIN"},
        {"CONNECT", "BlobManager.StartSystem"},
        {"AssetCatalogManager.Initialize", "CHECK_CLIENT_VERSION"},
        {"GameData.StartSystem", "AssetCatalogManager.Initialize"},
        {"AudioManager.StartSystem", "AssetCatalogManager.Initialize"},
        {"AudioManager.LoadAudioAssets", "AssetCatalogManager.Initialize"},
        {"InventoryManager.StartSystem", "RealMoneyPushManager.StartSystem"},
        {"InventoryManager.StartSystem", "RulesSystem.StartSystem"},
        {"InventoryManager.StartSystem", "ConditionLibrary.StartSystem"},
        {"InventoryManager.StartSystem", "EntityManager.StartSystem"},
        {"InventoryManager.StartSystem", "RewardContainer.StartSystem"},
        {"ObjectiveSystem.StartSystem", "InventoryManager.StartSystem"},
        {"SessionData.StartSystem", "ObjectiveSystem.StartSystem"},
    };
    for (const char* file : {"SystemConfigOffline.xml", "SystemConfigOnline.xml"})
    {
        SCOPED_TRACE(file);
        const auto config = SystemConfigData::LoadFile(std::filesystem::path(Testing::PackDir()) / "Config" / file);
        // All names are gathered before any dependency is checked, because a job may depend on one
        // listed further down.
        std::set<std::string> jobs{SCHEDULER};
        for (const auto& function : config->functions)
        {
            jobs.insert(function.name);
        }
        for (const auto& function : config->functions)
        {
            SCOPED_TRACE(function.name);
            const auto& dependencies = function.dependencies;
            // Looks at the job's own list, not through WaitsFor: reaching the scheduler by way of
            // another job is not enough.
            EXPECT_NE(std::find(dependencies.begin(), dependencies.end(), SCHEDULER), dependencies.end());
            for (const std::string& dependency : dependencies)
            {
                EXPECT_TRUE(jobs.contains(dependency)) << dependency << " is no job of this file";
            }
        }
        // With A waiting for B and B for C, the pair A, C passes without A naming C.
        for (const auto& order : ORDERS)
        {
            EXPECT_TRUE(WaitsFor(*config, order.job, order.waitsFor)) << order.job << " before " << order.waitsFor;
        }
    }
    const auto offline =
        SystemConfigData::LoadFile(std::filesystem::path(Testing::PackDir()) / "Config" / "SystemConfigOffline.xml");
    EXPECT_TRUE(WaitsFor(*offline, "SessionData.StartSystem", "DebugOfflineConnectionManager.LoadLeaderboardService"));
    const auto online =
        SystemConfigData::LoadFile(std::filesystem::path(Testing::PackDir()) / "Config" / "SystemConfigOnline.xml");
    EXPECT_TRUE(
        WaitsFor(*online, "ConnectionManager.RegisterResponsePostProcessors", "AssetCatalogManager.Initialize"));
}

} // namespace
