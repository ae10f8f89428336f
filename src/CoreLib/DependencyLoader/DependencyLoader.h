#pragma once
/// Starts jobs in dependency order: a job starts once every job it waits for
/// has finished, and finishes when its JobExecutionState completes.
///
/// The loader runs on the main thread only; a start method runs there too,
/// inside `Start` or inside the completion that unblocked it. Jobs can be
/// registered or changed only before a run (state Reset) and stay registered
/// across resets, so a soft restart re-runs the same jobs.
///
/// Start-up never waits for what cannot happen. A job whose start method
/// throws, or returns no state, is logged and counts as finished. When no job
/// is running and the remaining ones all wait for something that will never
/// finish (a name that no job has, or each other in a cycle), the blocked jobs
/// and what they wait for are logged, cycles by name, and the first of them is
/// started without its missing dependencies. Each job finishes once per run;
/// a completion from an earlier run (before `Reset`) is ignored.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/DependencyLoader/IDependencyLoader.h"
#include "CoreLib/DependencyLoader/JobData.h"

namespace Core::Dependency
{

class DependencyLoader final : public IDependencyLoader
{
public:
    /// How much the diagnostic hook `Log` is asked to write.
    enum class LoggingLevel : std::uint8_t
    {
        Normal = 0,
        Desperate = 1,
    };

    static constexpr std::string_view DEBUG_FILTER = "DependencyLoader";
    static constexpr LoggingLevel LOGGING_LEVEL = LoggingLevel::Normal;

    explicit DependencyLoader(int maxSimultaneousJobs);
    ~DependencyLoader() override;
    DependencyLoader(const DependencyLoader&) = delete;
    DependencyLoader& operator=(const DependencyLoader&) = delete;

    DependencyLoaderState State() const override { return m_state; }
    int JobCount() const override { return static_cast<int>(m_jobs.size()); }
    int JobsFinishedCount() const override { return static_cast<int>(m_finished.size()); }

    bool Start() override;
    void Pause() override;
    /// Continues a paused loader, or finishes it when nothing is left.
    void Resume();
    void Reset() override;
    bool IsLoadingComplete(int& remaining, int& total, std::uint32_t flags) const override;
    bool IsJobFinished(const std::string& jobName) const override;

    /// Registers a job unless one of that name exists; the job, or null when refused.
    std::shared_ptr<JobData> RegisterJob(const std::string& jobName, std::uint32_t jobFlags, JobFunction action,
                                         std::vector<std::string> jobDependencies = {});
    /// Registers a job, replacing one of that name in its place; null when refused.
    std::shared_ptr<JobData> OverwriteJob(const std::string& jobName, std::uint32_t jobFlags, JobFunction action,
                                          std::vector<std::string> jobDependencies = {});
    /// Refused (false) outside Reset, for an empty name, or for a taken name unless `overwrite`.
    bool RegisterJob(std::shared_ptr<JobData> job, bool overwrite);
    bool AddDependencyToJob(const std::string& jobName, const std::string& dependencyName);
    bool RemoveDependencyFromJob(const std::string& jobName, const std::string& dependencyName);

    std::shared_ptr<JobData> GetJobData(const std::string& jobName) const;
    /// Every job, in registration order.
    std::vector<std::shared_ptr<JobData>> GetJobData() const;
    /// The job started last among the running ones, or null.
    std::shared_ptr<JobData> CurrentJob() const;
    int GetRunningJobCount() const { return static_cast<int>(m_running.size()); }
    /// Dependency names are never compared with the registered jobs: always true.
    static bool AreDependencyNamesValid(const std::vector<std::string>& names);

    /// The diagnostic hook of debugging builds (CORE_DEBUG); it writes nothing. The client is built without
    /// CORE_DEBUG, so nothing calls it there.
    static void Log(std::string_view text, LoggingLevel loggingLevel = LoggingLevel::Normal);
    /// Hands `Log` a JSON report of the jobs: "Completed", "Remaining" (registered, not finished), "Pending"
    /// (running) and "PendingDetails" (why each job that neither finished nor runs cannot start); the report.
    std::string LogRemainingJobs() const;

    SubscriptionId AddJobStarted(JobStatusDelegate callback) override;
    void RemoveJobStarted(SubscriptionId id) override;
    SubscriptionId AddJobFinished(JobStatusDelegate callback) override;
    void RemoveJobFinished(SubscriptionId id) override;
    SubscriptionId AddLoaderStarted(LoaderDelegate callback) override;
    void RemoveLoaderStarted(SubscriptionId id) override;
    SubscriptionId AddLoaderPaused(LoaderDelegate callback) override;
    void RemoveLoaderPaused(SubscriptionId id) override;
    SubscriptionId AddLoaderFinished(LoaderDelegate callback) override;
    void RemoveLoaderFinished(SubscriptionId id) override;

private:
    template <typename Callback>
    struct Subscribers
    {
        std::vector<std::pair<SubscriptionId, Callback>> entries;

        SubscriptionId Add(Callback callback, SubscriptionId& next);
        void Remove(SubscriptionId id);
        template <typename... Args>
        void Raise(const Args&... args) const;
    };

    /// Runs a start pass, and another after each job started without what it waited for in vain.
    void RunPasses();
    void StartPass();
    void StartJob(const std::shared_ptr<JobData>& job);
    void OnJobComplete(std::uint64_t run, const std::string& jobName);
    void FinishJob(const std::string& jobName);
    bool IsRunning(const std::string& jobName) const;
    bool IsReady(const JobData& job) const;
    /// When nothing runs and nothing can start, logs what the blocked jobs wait for and starts one of them.
    bool StartBlockedJob();
    std::vector<std::string> FindCycle(const std::vector<std::shared_ptr<JobData>>& blocked) const;
    void ReportBlocked(const std::vector<std::shared_ptr<JobData>>& blocked);

    tsl::ordered_map<std::string, std::shared_ptr<JobData>> m_jobs;
    std::vector<std::shared_ptr<JobData>> m_running;
    std::set<std::string> m_finished;
    /// Jobs started in this run without the dependencies they waited for in vain.
    std::set<std::string> m_forced;
    std::set<std::string> m_reported;
    int m_expectedCompletion = 0;
    int m_maxSimultaneousJobs;
    DependencyLoaderState m_state = DependencyLoaderState::Reset;
    /// Counts the runs: a completion carries the run it belongs to.
    std::uint64_t m_run = 0;
    /// Completion callbacks outlive the loader in the states that hold them; they check this first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    SubscriptionId m_nextSubscription = 1;
    Subscribers<JobStatusDelegate> m_jobStarted;
    Subscribers<JobStatusDelegate> m_jobFinished;
    Subscribers<LoaderDelegate> m_loaderStarted;
    Subscribers<LoaderDelegate> m_loaderPaused;
    Subscribers<LoaderDelegate> m_loaderFinished;
};

} // namespace Core::Dependency
