/*
 * Takes a scroll row through four steps that must keep their order: change its type, announce the
 * start, synchronise the inventory, create the walk. Each later step runs only when the one before
 * it succeeded, and each failure that is caught ends in the same null result.
 */
#include "ClientLib/Dungeons/ExpeditionStart.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Messages/Responses.h"

namespace Quarrin
{

namespace
{

using Shared::NetMessages::StartDungeonRequest;
using Shared::NetMessages::SyncRequest;

constexpr std::int32_t DUNGEON_TYPE = Core::GetID("Dungeon");

// Tests the reply's dynamic type, so a null reply counts as a no, just like a reply of another
// type.
template <typename T>
bool Is(const Core::ResponsePtr& reply)
{
    return std::dynamic_pointer_cast<T>(reply) != nullptr;
}

} // namespace

Core::Task<std::shared_ptr<QuarrinDungeonSession>>
StartExpeditionRun(Core::Systems::IGameSystems& gameSystems, std::shared_ptr<Core::PartyVariable> playerLoadout,
                   Core::InventoryRow scroll)
{
    // Stays null until the last step, so a refusal or a caught exception needs no clean-up before
    // the return.
    std::shared_ptr<QuarrinDungeonSession> session;
    const auto inventory = gameSystems.GetSystem<Core::IInventoryManager>();
    // Held in the coroutine's frame, so it lives across both awaits until the coroutine ends.
    const Core::InventoryContext scope = inventory->GetContext();
    try
    {
        // The row stays a "Dungeon" row whatever the server answers.
        inventory->ChangeType(scroll, DUNGEON_TYPE);
        const auto connection = gameSystems.GetSystem<Core::IConnectionManager>();
        auto start = std::make_shared<StartDungeonRequest>();
        start->scrollId = scroll->id;
        if (Is<Core::SuccessResponse>(co_await connection->SendRequest(start)))
        {
            // The instances are read after the type change and the accepted start, so the request
            // is built from the inventory as it is then.
            auto sync = std::make_shared<SyncRequest>(SyncRequest::SyncOptions::Inventory, inventory->GetInstances());
            if (Is<Shared::NetMessages::SyncResponse>(co_await connection->SendRequest(sync)))
            {
                session =
                    Core::CreateDungeonSession<QuarrinDungeonSession>(*scroll, std::move(playerLoadout), gameSystems);
            }
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    co_return session;
}

} // namespace Quarrin
