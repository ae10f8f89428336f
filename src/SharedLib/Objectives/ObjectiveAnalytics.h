#pragma once
/// The analytics payload of an objective event: what the event's rules context
/// says about its target, source, origin and values, as a flat map of plain
/// values ("target", "sourceLevel", "expedition" ...). The objective system's
/// analytics adds the event's own entries and sends it.

#include <memory>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Values/Value.h"
#include "SharedLib/Data/IGameData.h"

namespace Core::ObjectiveAnalytics
{

/// A new payload; a context key that is absent, or holds none of the kinds a row reads, writes nothing. Where a
/// key can hold several kinds, the first that matches wins. Nothing waits, so any thread may call it.
std::shared_ptr<ValueMap> ToAnalyticsPayload(const ContextContainer& context, const Data::IGameData& gameData);

} // namespace Core::ObjectiveAnalytics
