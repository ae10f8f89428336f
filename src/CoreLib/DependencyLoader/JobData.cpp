/*
 * Edits a job's dependency list in place, keeping the order of the names that stay.
 */
#include "CoreLib/DependencyLoader/JobData.h"

#include <algorithm>

namespace Core::Dependency
{

void JobData::AddDependency(const std::string& name)
{
    if (std::find(m_dependencies.begin(), m_dependencies.end(), name) == m_dependencies.end())
    {
        m_dependencies.push_back(name);
    }
}

void JobData::RemoveDependency(const std::string& name)
{
    // Constructor input may hold duplicates: removing A from A, B, A leaves B, A.
    const auto found = std::find(m_dependencies.begin(), m_dependencies.end(), name);
    if (found != m_dependencies.end())
    {
        m_dependencies.erase(found);
    }
}

} // namespace Core::Dependency
