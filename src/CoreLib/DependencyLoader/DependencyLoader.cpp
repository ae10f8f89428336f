/*
 * Runs registered jobs in dependency order, several at a time up to a limit. Start and Resume
 * enter RunPasses, which starts the jobs that are ready; a job's completion goes through
 * OnJobComplete to FinishJob, which runs further passes until the expected number has finished.
 * When nothing runs and jobs still wait, one of them is let go without its dependencies. The job
 * set can change only in the Reset state, and the run number tells completions of an earlier run
 * from current ones. Nothing here takes a lock, so calls and completions must not overlap on
 * different threads.
 */
#include "CoreLib/DependencyLoader/DependencyLoader.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"

namespace Core::Dependency
{

// All events draw their ids from one counter passed in by the caller, so an id belongs to one
// event only, and removing it from another event does nothing.
template <typename Callback>
SubscriptionId DependencyLoader::Subscribers<Callback>::Add(Callback callback, SubscriptionId& next)
{
    const SubscriptionId id = next++;
    entries.emplace_back(id, std::move(callback));
    return id;
}

template <typename Callback>
void DependencyLoader::Subscribers<Callback>::Remove(SubscriptionId id)
{
    std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
}

template <typename Callback>
template <typename... Args>
void DependencyLoader::Subscribers<Callback>::Raise(const Args&... args) const
{
    // A listener may subscribe or unsubscribe while it is called; this raise goes to those of its start.
    const auto snapshot = entries;
    for (const auto& entry : snapshot)
    {
        entry.second(args...);
    }
}

DependencyLoader::DependencyLoader(int maxSimultaneousJobs) : m_maxSimultaneousJobs(maxSimultaneousJobs) {}

// A job state may outlive the loader and still hold its callback; the cleared flag turns that
// callback into a no-op.
DependencyLoader::~DependencyLoader()
{
    *m_alive = false;
}

bool DependencyLoader::Start()
{
    // A loader that is Running or Pausing refuses a second start.
    if (m_state != DependencyLoaderState::Reset && m_state != DependencyLoaderState::Paused &&
        m_state != DependencyLoaderState::Finished)
    {
        return false;
    }
    // Jobs cannot be registered outside Reset, so this count holds until the run ends.
    m_expectedCompletion = JobCount();
    m_state = DependencyLoaderState::Running;
    RunPasses();
    // Raised after the first passes, so listeners may already have had job events, or even the
    // finished event, when all jobs complete at once.
    m_loaderStarted.Raise();
    return true;
}

void DependencyLoader::Pause()
{
    // Jobs already started go on; FinishJob moves the state to Paused when the last of them ends.
    if (m_state == DependencyLoaderState::Running)
    {
        m_state = DependencyLoaderState::Pausing;
    }
}

void DependencyLoader::Resume()
{
    if (m_state != DependencyLoaderState::Pausing && m_state != DependencyLoaderState::Paused)
    {
        return;
    }
    // FinishJob does not test for the end of the run while pausing. If the last job ended then,
    // nothing is left to start here, and this method has to declare the loader finished itself.
    if (JobsFinishedCount() < JobCount() || !m_running.empty())
    {
        m_state = DependencyLoaderState::Running;
        RunPasses();
        return;
    }
    m_state = DependencyLoaderState::Finished;
    m_loaderFinished.Raise();
}

// Forgets the progress but keeps the registered jobs and the event subscriptions. Jobs under way
// are not stopped; the new run number makes OnJobComplete ignore them when they complete.
void DependencyLoader::Reset()
{
    m_state = DependencyLoaderState::Reset;
    m_running.clear();
    m_finished.clear();
    m_forced.clear();
    m_reported.clear();
    m_expectedCompletion = 0;
    ++m_run;
}

bool DependencyLoader::IsLoadingComplete(int& remaining, int& total, std::uint32_t flags) const
{
    remaining = 0;
    total = 0;
    for (const auto& [name, job] : m_jobs)
    {
        // One shared bit is enough: a mask of 6 counts a job with flags 2 but not one with flags
        // 1. A job without flags is never counted, and when no job matches, the result is complete
        // with a total of 0.
        if ((job->Flags() & flags) == 0)
        {
            continue;
        }
        ++total;
        if (!IsJobFinished(name))
        {
            ++remaining;
        }
    }
    return remaining == 0;
}

bool DependencyLoader::IsJobFinished(const std::string& jobName) const
{
    return m_finished.contains(jobName);
}

// Returns null when the job is refused: the loader is not in Reset, the name is empty or the name
// is taken.
std::shared_ptr<JobData> DependencyLoader::RegisterJob(const std::string& jobName, std::uint32_t jobFlags,
                                                       JobFunction action, std::vector<std::string> jobDependencies)
{
    auto job = std::make_shared<JobData>(jobName, jobFlags, std::move(action), std::move(jobDependencies));
    return RegisterJob(job, false) ? job : nullptr;
}

// Also registers the job when the name is new; only the state and an empty name can refuse it.
std::shared_ptr<JobData> DependencyLoader::OverwriteJob(const std::string& jobName, std::uint32_t jobFlags,
                                                        JobFunction action, std::vector<std::string> jobDependencies)
{
    auto job = std::make_shared<JobData>(jobName, jobFlags, std::move(action), std::move(jobDependencies));
    return RegisterJob(job, true) ? job : nullptr;
}

bool DependencyLoader::RegisterJob(std::shared_ptr<JobData> job, bool overwrite)
{
    if (m_state != DependencyLoaderState::Reset || job == nullptr || job->Name().empty())
    {
        return false;
    }
    auto found = m_jobs.find(job->Name());
    if (found != m_jobs.end())
    {
        if (!overwrite)
        {
            return false;
        }
        // Replacing the value in place keeps the job's position, and passes start jobs in that
        // order.
        found.value() = std::move(job);
        return true;
    }
    m_jobs.emplace(job->Name(), std::move(job));
    return true;
}

bool DependencyLoader::AddDependencyToJob(const std::string& jobName, const std::string& dependencyName)
{
    const auto found = m_jobs.find(jobName);
    if (m_state != DependencyLoaderState::Reset || dependencyName.empty() || found == m_jobs.end())
    {
        return false;
    }
    // The dependency need not be registered, now or later; a name that stays unknown is dealt with
    // in StartBlockedJob.
    found->second->AddDependency(dependencyName);
    return true;
}

bool DependencyLoader::RemoveDependencyFromJob(const std::string& jobName, const std::string& dependencyName)
{
    const auto found = m_jobs.find(jobName);
    if (m_state != DependencyLoaderState::Reset || found == m_jobs.end())
    {
        return false;
    }
    found->second->RemoveDependency(dependencyName);
    return true;
}

std::shared_ptr<JobData> DependencyLoader::GetJobData(const std::string& jobName) const
{
    const auto found = m_jobs.find(jobName);
    return found != m_jobs.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<JobData>> DependencyLoader::GetJobData() const
{
    std::vector<std::shared_ptr<JobData>> jobs;
    jobs.reserve(m_jobs.size());
    for (const auto& [name, job] : m_jobs)
    {
        jobs.push_back(job);
    }
    return jobs;
}

std::shared_ptr<JobData> DependencyLoader::CurrentJob() const
{
    // With several jobs running, this is the one started last.
    return m_running.empty() ? nullptr : m_running.back();
}

bool DependencyLoader::AreDependencyNamesValid(const std::vector<std::string>& /*names*/)
{
    return true;
}

void DependencyLoader::Log(std::string_view /*text*/, LoggingLevel /*loggingLevel*/) {}

std::string DependencyLoader::LogRemainingJobs() const
{
    using Json = nlohmann::ordered_json;
    Json completed = Json::array();
    Json remaining = Json::array();
    Json pending = Json::array();
    Json details = Json::array();
    for (const std::string& name : m_finished)
    {
        completed.push_back(name);
    }
    for (const auto& [name, job] : m_jobs)
    {
        if (!IsJobFinished(name))
        {
            remaining.push_back(name);
        }
    }
    for (const auto& job : m_running)
    {
        pending.push_back(job->Name());
    }
    for (const auto& [name, job] : m_jobs)
    {
        // Only jobs held back by a dependency get a detail line; one that merely waits for a free
        // slot is listed under remaining alone. The line names all the job's dependencies,
        // finished ones included.
        const bool waits = std::any_of(job->Dependencies().begin(), job->Dependencies().end(),
                                       [this](const std::string& dependency) { return !IsJobFinished(dependency); });
        if (!IsJobFinished(name) && !IsRunning(name) && waits)
        {
            details.push_back("Unable to start " + name + ", it is missing dependenencies of " +
                              Json(job->Dependencies()).dump());
        }
    }
    const Json report = {
        {"Completed", completed}, {"Remaining", remaining}, {"Pending", pending}, {"PendingDetails", details}};
    std::string text = report.dump();
    Log(text, LoggingLevel::Desperate);
    return text;
}

// ---------------------------------------------------------------------------
// Running.

void DependencyLoader::RunPasses()
{
    // A job that completes inside a pass runs its own pass at once, nested in this one, so the jobs it unblocked
    // start before this pass moves on to the next job. Each pass guards itself, inside a completion too.
    try
    {
        // StartBlockedJob only marks a job as free to go; the next pass starts it. The loop ends
        // when a job is running or no further job can be let go.
        do
        {
            StartPass();
        } while (m_state == DependencyLoaderState::Running && StartBlockedJob());
    }
    catch (...)
    {
        Debug::LogException(std::current_exception());
    }
}

void DependencyLoader::StartPass()
{
    for (const auto& [name, job] : m_jobs)
    {
        // Checked again for each job, since starting one may pause the loader, or complete and
        // free its slot. With a limit of 2 and three independent jobs, the third waits until one
        // of the first two finishes.
        if (m_state != DependencyLoaderState::Running || static_cast<int>(m_running.size()) >= m_maxSimultaneousJobs)
        {
            return;
        }
        if (IsJobFinished(name) || IsRunning(name) || !IsReady(*job))
        {
            continue;
        }
        // Copied: a listener may reset the loader and change the map while the job starts.
        const std::shared_ptr<JobData> started = job;
        const std::uint64_t run = m_run;
        StartJob(started);
        // After a reset the map may have changed, so the iteration must not go on.
        if (run != m_run)
        {
            return;
        }
    }
}

void DependencyLoader::StartJob(const std::shared_ptr<JobData>& job)
{
    const std::string name = job->Name();
    const std::uint64_t run = m_run;
    // Entered before the start method is called, so that a nested pass counts it against the limit
    // and does not start it twice.
    m_running.push_back(job);

    std::shared_ptr<JobExecutionState> state;
    bool failed = false;
    try
    {
        if (job->Job())
        {
            state = job->Job()();
        }
    }
    catch (...)
    {
        failed = true;
        Debug::LogErrorF("The start method of job '{}' failed; the job counts as finished", name);
        Debug::LogException(std::current_exception());
    }
    // The start method itself may have reset the loader; the job then belongs to an earlier run
    // and must not be recorded in this one.
    if (run != m_run)
    {
        return;
    }
    // No state means no completion will ever arrive, so the job is finished here; otherwise its
    // dependents would wait forever. This covers a start method that threw, returned null or was
    // not set. Such a job raises the finished event without a started one.
    if (state == nullptr)
    {
        if (std::erase(m_running, job) == 0)
        {
            return;
        }
        if (!failed)
        {
            Debug::LogErrorF("Job '{}' gave no job state; it counts as finished", name);
        }
        FinishJob(name);
        return;
    }

    // Raised before the callback is registered, so that started precedes finished even when the
    // state is already complete.
    m_jobStarted.Raise(name);
    // The callback holds only a weak pointer to the flag, and carries the run and the name rather
    // than the job, so it can arrive after a reset or after the loader is gone.
    std::weak_ptr<bool> alive = m_alive;
    state->RegisterCallback(
        [this, alive, run, name]
        {
            const auto loader = alive.lock();
            if (loader && *loader)
            {
                OnJobComplete(run, name);
            }
        });
}

void DependencyLoader::OnJobComplete(std::uint64_t run, const std::string& jobName)
{
    // Pausing must be let through as well, since jobs started before the pause still have to be
    // recorded.
    if (run != m_run || (m_state != DependencyLoaderState::Running && m_state != DependencyLoaderState::Pausing))
    {
        return;
    }
    const auto found =
        std::find_if(m_running.begin(), m_running.end(), [&](const auto& job) { return job->Name() == jobName; });
    if (found == m_running.end())
    {
        // Finished already in this run: a state that completes again finishes nothing more.
        return;
    }
    m_running.erase(found);
    FinishJob(jobName);
}

void DependencyLoader::FinishJob(const std::string& jobName)
{
    // Recorded before the event, so a listener that asks IsJobFinished gets true.
    m_finished.insert(jobName);
    m_jobFinished.Raise(jobName);

    // The state is read only after the event, because a listener may have paused or reset the
    // loader.
    if (m_state == DependencyLoaderState::Pausing)
    {
        if (m_running.empty())
        {
            m_state = DependencyLoaderState::Paused;
        }
        return;
    }
    if (m_state != DependencyLoaderState::Running)
    {
        return;
    }
    // Both tests matter: no new pass begins once the expected count is reached, and the end is not
    // declared while a job is still in flight.
    if (JobsFinishedCount() >= m_expectedCompletion && m_running.empty())
    {
        m_state = DependencyLoaderState::Finished;
        m_loaderFinished.Raise();
        return;
    }
    // The finished job may have unblocked others. In a chain of jobs that complete at once, each
    // start is nested in the one before, so the call depth grows with the chain.
    RunPasses();
}

bool DependencyLoader::IsRunning(const std::string& jobName) const
{
    return std::any_of(m_running.begin(), m_running.end(), [&](const auto& job) { return job->Name() == jobName; });
}

bool DependencyLoader::IsReady(const JobData& job) const
{
    if (m_forced.contains(job.Name()))
    {
        return true;
    }
    // A job without dependencies is ready at once; a name no job has never counts as finished, so
    // its job stays blocked until it is forced.
    return std::all_of(job.Dependencies().begin(), job.Dependencies().end(),
                       [this](const std::string& dependency) { return IsJobFinished(dependency); });
}

// ---------------------------------------------------------------------------
// Jobs that wait in vain.

bool DependencyLoader::StartBlockedJob()
{
    // While a job runs, its completion may still unblock the others, so nothing is forced yet.
    if (m_state != DependencyLoaderState::Running || !m_running.empty())
    {
        return false;
    }
    std::vector<std::shared_ptr<JobData>> blocked;
    for (const auto& [name, job] : m_jobs)
    {
        if (!IsJobFinished(name))
        {
            blocked.push_back(job);
        }
    }
    if (blocked.empty())
    {
        return false;
    }
    ReportBlocked(blocked);

    // Prefer a job that waits only for names no job has; otherwise every blocked job waits for another blocked
    // one, so there is a cycle, and its first member goes first.
    std::shared_ptr<JobData> chosen;
    for (const auto& job : blocked)
    {
        const bool onlyUnknown =
            std::all_of(job->Dependencies().begin(), job->Dependencies().end(),
                        [this](const std::string& name) { return IsJobFinished(name) || !m_jobs.contains(name); });
        if (onlyUnknown)
        {
            chosen = job;
            break;
        }
    }
    if (chosen == nullptr)
    {
        const std::vector<std::string> cycle = FindCycle(blocked);
        // For A waiting for B and B for A, the cycle is A, B: A is forced, and B becomes ready
        // when A finishes. One forced job is enough to break a cycle.
        chosen = m_jobs.at(cycle.empty() ? blocked.front()->Name() : cycle.front());
    }
    if (m_forced.contains(chosen->Name()))
    {
        // Let go already and still not started: the loader runs as many jobs as it may.
        return false;
    }
    std::vector<std::string> missing;
    for (const std::string& name : chosen->Dependencies())
    {
        if (!IsJobFinished(name))
        {
            missing.push_back(name);
        }
    }
    Debug::LogWarningF("Job '{}' starts without waiting for {}", chosen->Name(), fmt::join(missing, ", "));
    // IsReady accepts the job from now on; the entry lasts until Reset.
    m_forced.insert(chosen->Name());
    return true;
}

// Returns the members of the first cycle found, or an empty list. With A waiting for B, B for C
// and C for B, the path is A, B, C when C leads back to B, so the result is B, C without the
// lead-in A. A job that waits for itself gives a cycle of one.
std::vector<std::string> DependencyLoader::FindCycle(const std::vector<std::shared_ptr<JobData>>& blocked) const
{
    // Depth-first over the blocked jobs, in registration order; the first edge back onto the path closes a cycle.
    std::set<std::string> done;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const JobData&)> visit = [&](const JobData& job) -> bool
    {
        path.push_back(job.Name());
        for (const std::string& dependency : job.Dependencies())
        {
            // Finished and unknown names cannot be part of a cycle, and a job in the done set was
            // already searched to its end without finding one.
            if (IsJobFinished(dependency) || !m_jobs.contains(dependency) || done.contains(dependency))
            {
                continue;
            }
            const auto onPath = std::find(path.begin(), path.end(), dependency);
            if (onPath != path.end())
            {
                cycle.assign(onPath, path.end());
                return true;
            }
            if (visit(*m_jobs.at(dependency)))
            {
                return true;
            }
        }
        // Leaving the path but entering the done set: a later route to this job is no cycle by
        // itself and need not be searched again.
        path.pop_back();
        done.insert(job.Name());
        return false;
    };
    for (const auto& job : blocked)
    {
        if (!done.contains(job->Name()) && visit(*job))
        {
            return cycle;
        }
    }
    return {};
}

// Logs each cause once per run, although blocked jobs may be looked at many times; Reset clears
// the memory.
void DependencyLoader::ReportBlocked(const std::vector<std::shared_ptr<JobData>>& blocked)
{
    const std::vector<std::string> cycle = FindCycle(blocked);
    // The search order is fixed, so the same cycle comes back with the same first member, which is
    // enough to recognise it.
    if (!cycle.empty() && !m_reported.contains(cycle.front()))
    {
        for (const std::string& name : cycle)
        {
            m_reported.insert(name);
        }
        // The first member is repeated at the end to show the loop closing: "A -> B -> A".
        Debug::LogErrorF("Jobs wait for each other in a cycle: {} -> {}", fmt::join(cycle, " -> "), cycle.front());
    }
    for (const auto& job : blocked)
    {
        std::vector<std::string> unknown;
        for (const std::string& name : job->Dependencies())
        {
            // The key joins job and dependency with a line break, so two jobs that wait for the
            // same unknown name are each reported.
            if (!m_jobs.contains(name) && !m_reported.contains(job->Name() + "\n" + name))
            {
                m_reported.insert(job->Name() + "\n" + name);
                unknown.push_back(fmt::format("'{}'", name));
            }
        }
        if (!unknown.empty())
        {
            Debug::LogErrorF("Job '{}' waits for {}, which no job provides", job->Name(), fmt::join(unknown, ", "));
        }
    }
}

// ---------------------------------------------------------------------------
// Events.

SubscriptionId DependencyLoader::AddJobStarted(JobStatusDelegate callback)
{
    // The returned id is the only way to remove the callback, which otherwise stays subscribed
    // across resets and later runs.
    return m_jobStarted.Add(std::move(callback), m_nextSubscription);
}
void DependencyLoader::RemoveJobStarted(SubscriptionId id)
{
    m_jobStarted.Remove(id);
}
SubscriptionId DependencyLoader::AddJobFinished(JobStatusDelegate callback)
{
    return m_jobFinished.Add(std::move(callback), m_nextSubscription);
}
void DependencyLoader::RemoveJobFinished(SubscriptionId id)
{
    m_jobFinished.Remove(id);
}
SubscriptionId DependencyLoader::AddLoaderStarted(LoaderDelegate callback)
{
    return m_loaderStarted.Add(std::move(callback), m_nextSubscription);
}
void DependencyLoader::RemoveLoaderStarted(SubscriptionId id)
{
    m_loaderStarted.Remove(id);
}
SubscriptionId DependencyLoader::AddLoaderPaused(LoaderDelegate callback)
{
    return m_loaderPaused.Add(std::move(callback), m_nextSubscription);
}
void DependencyLoader::RemoveLoaderPaused(SubscriptionId id)
{
    m_loaderPaused.Remove(id);
}
SubscriptionId DependencyLoader::AddLoaderFinished(LoaderDelegate callback)
{
    return m_loaderFinished.Add(std::move(callback), m_nextSubscription);
}
void DependencyLoader::RemoveLoaderFinished(SubscriptionId id)
{
    m_loaderFinished.Remove(id);
}

} // namespace Core::Dependency
