/*
 * Fetches the server's inventory and looks up each of its rows in the local one by instance id,
 * reporting rows that are absent or differ. The comparison goes on after a finding, so one run
 * reports them all, and the result is true only when nothing was reported. The counters gathered
 * on the way add a hint at the end, after a disagreement.
 */
#include "ClientLib/Connection/InventoryValidation.h"

#include <memory>
#include <utility>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Data/RewardConversion.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

namespace
{

constexpr StringId INTERNAL_KIND = GetID("Internal");

/// The counter a row of kind "Internal" carries, cut to 32 bits as row ids use it.
std::int32_t Counter(const Storage::InventoryInstance& row)
{
    // Keeps the low 32 bits and reads them as signed: a value of 4294967301, which is 2^32 + 5,
    // gives 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(row.value)));
}

} // namespace

InventoryValidation::InventoryValidation(IConnectionManager& connection, const IInventoryManager& inventory,
                                         const Data::IGameData& gameData)
    : m_connection(connection), m_inventory(inventory), m_gameData(gameData)
{
}

Task<bool> InventoryValidation::ValidateInventory(ErrorReporter errorReporter)
{
    const ErrorReporter report = errorReporter ? std::move(errorReporter)
                                               : ErrorReporter([](const std::string& text) { Debug::LogError(text); });
    // Read before the wait, so the messages name the player who asked even if the record changes
    // meanwhile.
    const std::int64_t userId = m_connection.storageData().userId.Value();

    const ResponsePtr reply =
        co_await m_connection.SendRequest(std::make_shared<Shared::NetMessages::GetInventoryRequest>());
    // The cast gives null for an absent reply and for a reply of another type, so both are
    // reported as the same failure.
    const auto inventory = std::dynamic_pointer_cast<Shared::NetMessages::GetInventoryResponse>(reply);
    if (inventory == nullptr)
    {
        report(Format("User [{0}] attempted to validate inventory but GetInventoryRequest failed [{1}] was null!",
                      userId, "Response"));
        co_return false;
    }
    // The wire cannot tell an empty list from none: a reply without rows leaves the list empty.
    if (inventory->inventoryItems.empty())
    {
        report(Format("User [{0}] attempted to validate inventory but GetInventoryRequest failed [{1}] was null!",
                      userId, "Inventory"));
        co_return false;
    }

    const auto name = [this](std::int32_t id) { return Data::DictionaryExtensions::DisplayName(id, m_gameData); };
    bool disagreed = false;
    std::int32_t serverCounter = 0;
    std::int32_t localCounter = 0;
    for (const auto& serverRow : inventory->inventoryItems)
    {
        if (serverRow == nullptr)
        {
            continue;
        }
        // Stands before the local lookup, so the server's counter is taken even when the client
        // lacks that row.
        if (serverRow->type == INTERNAL_KIND)
        {
            serverCounter = Counter(*serverRow);
        }
        const InventoryRow localRow = m_inventory.GetFromInstanceId(serverRow->id);
        if (localRow == nullptr)
        {
            report(Format("\nUser [{0}] attempted to validate inventory but the client didn't have the item instance! "
                          "\nInstance:{1}, Type:{2}, SubType:{3}, Value:{4}, Level:{5}",
                          userId, serverRow->id, name(serverRow->type), name(serverRow->subType), serverRow->value,
                          serverRow->level));
            disagreed = true;
            continue;
        }
        // The local counter is found only through a row the server sent too; otherwise it stays 0
        // and the hint below cannot come from it.
        if (localRow->type == INTERNAL_KIND)
        {
            localCounter = Counter(*localRow);
        }
        // Counter rows are compared like the others, so counters that differ are a disagreement in
        // themselves.
        if (localRow->type != serverRow->type || localRow->subType != serverRow->subType ||
            localRow->value != serverRow->value || localRow->level != serverRow->level)
        {
            report(Format("\nUser [{0}] failed inventory validation!\nClient: Instance:{1}, Type:{2}, SubType:{3}, "
                          "Value:{4}, Level:{5}\nServer: Instance:{6}, Type:{7}, SubType:{8}, Value:{9}, Level:{10}",
                          userId, localRow->id, name(localRow->type), name(localRow->subType), localRow->value,
                          localRow->level, serverRow->id, name(serverRow->type), name(serverRow->subType),
                          serverRow->value, serverRow->level));
            disagreed = true;
        }
    }

    if (!disagreed)
    {
        co_return true;
    }
    // With a server counter of 40 and a local one of 43 the hint is given; with equal counters, or
    // a larger one on the server, only the summary follows.
    if (serverCounter < localCounter)
    {
        report("Client had more unique item ID's than the server\n");
    }
    report(Format("User [{0}] made a request that resulted in an inventory disagreement", userId));
    co_return false;
}

} // namespace Core
