#pragma once
/// The statuses whose rules have already run in one chain of events: a status
/// whose rules raise further events (on any entity) with a context derived from
/// the one it ran in finds itself here and does not run again. An event raised
/// with a fresh context starts a fresh history.

#include <cstdint>
#include <set>

#include "CoreLib/Values/Object.h"

namespace Core
{

class StatusHistory : public Core::Object
{
public:
    /// True when `uniqueId` was not yet in the history (it is now).
    bool Add(std::int64_t uniqueId) { return m_ids.insert(uniqueId).second; }
    bool Contains(std::int64_t uniqueId) const { return m_ids.contains(uniqueId); }

private:
    std::set<std::int64_t> m_ids;
};

} // namespace Core
