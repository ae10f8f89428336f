#pragma once
/// The statuses whose rules have already run in one chain of events: a status
/// whose rules raise further events (on any entity) with a context derived from
/// the one it ran in finds itself here and does not run again. An event raised
/// with a fresh context starts a fresh history.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CoreLib/Values/Object.h"

namespace Core
{

class StatusHistory : public Core::Object
{
public:
    /// True when `uniqueId` was not yet in the history (it is now).
    bool Add(std::int64_t uniqueId)
    {
        if (Contains(uniqueId))
        {
            return false;
        }
        m_ids.push_back(uniqueId);
        return true;
    }
    bool Contains(std::int64_t uniqueId) const { return std::ranges::find(m_ids, uniqueId) != m_ids.end(); }

private:
    /// A chain of events meets a handful of statuses: a scan beats a tree and allocates once.
    std::vector<std::int64_t> m_ids;
};

} // namespace Core
