#pragma once
/// The index of the player's live objective rows: by the event they listen
/// to, and, for objectives that count only one subtype, by event and subtype.
///
/// Each list is shared, so a walk over one keeps it alive while an objective
/// completed inside the walk tracks or untracks rows, even of other events.

#include <cstdint>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core
{

class ObjectiveSessionData final : public IObjectiveSessionData
{
public:
    using RowList = std::shared_ptr<InventoryRows>;

    tsl::ordered_map<std::string, RowList> byEvent;
    tsl::ordered_map<std::string, tsl::ordered_map<std::int32_t, RowList>> bySubTypeByEvent;

    void Reset() override
    {
        byEvent.clear();
        bySubTypeByEvent.clear();
    }

    bool IsEmpty() const { return byEvent.empty() && bySubTypeByEvent.empty(); }
};

} // namespace Core
