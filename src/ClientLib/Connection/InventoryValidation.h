#pragma once
/// A check of the local inventory against a fresh copy from the server, for
/// chasing a disagreement by hand: nothing in the client runs it on its own.
///
/// Every row the server sends must be held locally with the same kind,
/// definition, value and level; rows only the client holds are not reported.
/// When rows disagree, the two row counters (kind "Internal") tell whether
/// the client handed out ids the server never saw.

#include <cstdint>
#include <functional>
#include <string>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Core
{

class InventoryValidation
{
public:
    /// Where each finding goes; an empty reporter logs it as an error.
    using ErrorReporter = std::function<void(const std::string&)>;

    /// All three must outlive every validation still running.
    InventoryValidation(IConnectionManager& connection, const IInventoryManager& inventory,
                        const Data::IGameData& gameData);

    /// Asks the server for the whole inventory and compares; true when every server row agrees. An absent reply
    /// or an absent row list is reported and gives false; a failed request fails the task.
    Task<bool> ValidateInventory(ErrorReporter errorReporter = {});

private:
    IConnectionManager& m_connection;
    const IInventoryManager& m_inventory;
    const Data::IGameData& m_gameData;
};

} // namespace Core
