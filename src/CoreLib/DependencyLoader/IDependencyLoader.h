#pragma once
/// What the rest of the client sees of the job loader: its state, its counts,
/// starting, pausing and resetting, and its events.

#include <cstdint>
#include <functional>
#include <string>

namespace Core::Dependency
{

enum class DependencyLoaderState : std::int32_t
{
    Reset = 0,
    Running = 1,
    Pausing = 2,
    Paused = 3,
    Finished = 4,
};

/// A callback taking the name of a job.
using JobStatusDelegate = std::function<void(const std::string& jobName)>;
using LoaderDelegate = std::function<void()>;

/// The handle of one subscription, for removing it.
using SubscriptionId = int;

class IDependencyLoader
{
public:
    virtual ~IDependencyLoader() = default;

    virtual DependencyLoaderState State() const = 0;
    virtual int JobCount() const = 0;
    virtual int JobsFinishedCount() const = 0;

    /// Starts every job whose dependencies have finished; refused (false) unless Reset, Paused or Finished.
    virtual bool Start() = 0;
    /// Lets the running jobs end without starting new ones.
    virtual void Pause() = 0;
    /// Forgets the running and finished jobs of this run; the registered jobs stay, ready to run again.
    virtual void Reset() = 0;
    /// Whether every job sharing a bit with `flags` has finished; `remaining` and `total` count those jobs.
    virtual bool IsLoadingComplete(int& remaining, int& total, std::uint32_t flags) const = 0;
    virtual bool IsJobFinished(const std::string& jobName) const = 0;

    virtual SubscriptionId AddJobStarted(JobStatusDelegate callback) = 0;
    virtual void RemoveJobStarted(SubscriptionId id) = 0;
    virtual SubscriptionId AddJobFinished(JobStatusDelegate callback) = 0;
    virtual void RemoveJobFinished(SubscriptionId id) = 0;
    virtual SubscriptionId AddLoaderStarted(LoaderDelegate callback) = 0;
    virtual void RemoveLoaderStarted(SubscriptionId id) = 0;
    /// Declared for listeners; the loader does not raise it (reaching Paused is silent).
    virtual SubscriptionId AddLoaderPaused(LoaderDelegate callback) = 0;
    virtual void RemoveLoaderPaused(SubscriptionId id) = 0;
    virtual SubscriptionId AddLoaderFinished(LoaderDelegate callback) = 0;
    virtual void RemoveLoaderFinished(SubscriptionId id) = 0;
};

} // namespace Core::Dependency
