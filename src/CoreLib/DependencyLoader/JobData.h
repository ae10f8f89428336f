#pragma once
/// One job of the dependency loader: a name, flags, the names of the jobs it
/// waits for and the function that starts its work.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"

namespace Core::Dependency
{

/// Flags of a job, as a start method declares them. `IsLoadingComplete` counts the jobs that share a bit with
/// the flags it is given, so NonBlocking jobs (no bit) are never waited for by the loading screen.
enum JobFlags : std::uint32_t
{
    NonBlocking = 0,
    Nothing = 1,
    RequireLoadingScreen = 2,
    DefaultJobFlags = RequireLoadingScreen,
    AllJobFlags = RequireLoadingScreen,
};

using JobFunction = std::function<std::shared_ptr<JobExecutionState>()>;

class JobData
{
public:
    JobData(std::string name, std::uint32_t flags, JobFunction job, std::vector<std::string> dependencies = {})
        : m_name(std::move(name)), m_flags(flags), m_job(std::move(job)), m_dependencies(std::move(dependencies))
    {
    }

    const std::string& Name() const { return m_name; }
    std::uint32_t Flags() const { return m_flags; }
    const JobFunction& Job() const { return m_job; }
    /// In the order given, duplicates kept.
    const std::vector<std::string>& Dependencies() const { return m_dependencies; }

    /// Appends a name that is not yet listed.
    void AddDependency(const std::string& name);
    /// Removes the first occurrence of a name.
    void RemoveDependency(const std::string& name);

    friend bool operator==(const JobData& a, const JobData& b) { return a.m_name == b.m_name; }

private:
    std::string m_name;
    std::uint32_t m_flags;
    JobFunction m_job;
    std::vector<std::string> m_dependencies;
};

} // namespace Core::Dependency

/// Jobs hash by name, as they compare.
template <>
struct std::hash<Core::Dependency::JobData>
{
    std::size_t operator()(const Core::Dependency::JobData& job) const noexcept
    {
        return std::hash<std::string>{}(job.Name());
    }
};
