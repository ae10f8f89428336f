#pragma once
/// One owned choice box: opening it draws a set of options from its
/// probability tree and lets the player take a number of them, one at a time.
///
/// The options are drawn with a generator seeded by the box's row id, so the
/// server, which repeats the opening with the player's recorded choices, sees
/// the same options in the same order. A box is consumed only by an opening
/// that ends normally; an answer out of range ends the opening with the
/// options taken so far granted and leaves the box in place.
///
/// Make it with std::make_shared: an opening keeps the box alive across its
/// waits, and the options' context names the box as "Source".

#include <cstdint>
#include <memory>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"

namespace Core
{

class ChoiceBoxInstance final : public NamedResourceInstance<Data::ChoiceBoxDefinition>,
                                public std::enable_shared_from_this<ChoiceBoxInstance>
{
public:
    /// The kind of question the player is asked for each option.
    static constexpr std::string_view CHOICE_NAME = "BoxChoice";

    ChoiceBoxInstance(InventoryRow inventoryItem, Systems::IGameSystems& gameSystems,
                      std::shared_ptr<BoostMap> incomingBoostMap);

    /// Opens the box; completes with the rows added for the options taken (an empty entry where the
    /// inventory added nothing). The caller keeps `context` alive until the task has completed.
    Task<InventoryRows> OpenBox(Systems::IGameSystems& gameSystems, ContextContainer& context);

    /// The row's level; scales the rewards.
    std::int32_t level = 0;
    /// The row's id; seeds the option draw.
    std::uint64_t seed = 0;
    /// Kept with the box's state for its stored shape; an opening neither sets nor reads it.
    std::int64_t amount = 0;
    InventoryRow inventoryInstance;
    /// The reward multiplier of the run that won the box, else 1.
    float rewardMultiplier = 1.0f;
    std::shared_ptr<BoostMap> boostMap;
};

} // namespace Core
