/*
 * Runs one dungeon walk and keeps three growing lists beside it: tiles, room results and answers.
 * Entering the dungeon starts the recording, and each tile then adds to the lists and passes them
 * to the manager for storage. Exit, death and a paid withdrawal all end in FinishDungeon, which
 * sends the lists and drops the stored walk only after a successful reply. Restore sends a stored
 * walk through the same entry and tile methods with saving held, so tiles and results are rebuilt
 * by running the rooms again.
 */
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Messages/Responses.h"

namespace Quarrin
{

namespace
{

constexpr std::string_view CHOICES_QUEUE = "Choices";

} // namespace

QuarrinDungeonSession::QuarrinDungeonSession(std::int64_t itemOriginId,
                                             std::shared_ptr<Core::DungeonMap> dungeonInstance,
                                             Core::Systems::IGameSystems& gameSystems,
                                             std::shared_ptr<Core::PartyVariable> playerLoadout)
    : DungeonSession(itemOriginId, std::move(dungeonInstance), gameSystems, std::move(playerLoadout)),
      m_recordedChoices(std::make_shared<std::vector<std::int32_t>>()), m_systems(gameSystems)
{
    m_tilesEntered.reserve(32);
    m_cachedTileResults.reserve(32);
    m_recordedChoices->reserve(8);
    if (gameSystems.SystemExists<Core::IDungeonManager>())
    {
        // The cast gives null for a manager of another type. Every later lock() then fails, which
        // skips announcements as well as saves.
        m_dungeonManager =
            std::dynamic_pointer_cast<QuarrinDungeonManager>(gameSystems.GetSystem<Core::IDungeonManager>());
    }
}

QuarrinDungeonSession::~QuarrinDungeonSession() = default;

StoredWalk QuarrinDungeonSession::Stored() const
{
    return StoredWalk{itemCreatedFromID(), m_tilesEntered, m_cachedTileResults, *m_recordedChoices};
}

void QuarrinDungeonSession::Save()
{
    if (const auto manager = m_dungeonManager.lock())
    {
        // shared_from_this needs a session already owned by a shared_ptr, so this cannot run from
        // the constructor.
        manager->UpdateDungeonSession(shared_from_this());
    }
}

void QuarrinDungeonSession::Reset()
{
    m_tilesEntered.clear();
    m_cachedTileResults.clear();
    // Emptied in place, not replaced: the choice library may hold this same list and must go on
    // filling the one read here.
    m_recordedChoices->clear();
}

void QuarrinDungeonSession::OnEnterDungeon()
{
    if (const auto manager = m_dungeonManager.lock())
    {
        manager->StartDungeonSession(shared_from_this());
    }
    if (m_systems.SystemExists<Core::IPlayerChoiceLibrary>())
    {
        m_choiceLibrary =
            std::dynamic_pointer_cast<QuarrinChoiceLibrary>(m_systems.GetSystem<Core::IPlayerChoiceLibrary>());
    }
    if (m_choiceLibrary != nullptr)
    {
        // Recording starts before the shared entry code runs, so an answer given during entry is
        // not missed.
        m_choiceLibrary->StartRecordChoices(m_recordedChoices);
    }
    DungeonSession::OnEnterDungeon();
    // Stays open across all rooms until FinishDungeon resets it.
    m_currentInventoryContext.emplace(*m_systems.GetSystem<Core::IInventoryManager>());
    Save();
    Announce(true);
}

void QuarrinDungeonSession::Announce(bool entered)
{
    using Core::EventBus::Messages::DungeonMessageType;
    const auto manager = m_dungeonManager.lock();
    Core::MessageHub* hub = manager != nullptr ? manager->messageHub() : nullptr;
    if (hub != nullptr)
    {
        hub->Publish(Core::EventBus::Messages::DungeonEventMessage{
            this, entered ? DungeonMessageType::Entered : DungeonMessageType::Exited,
            dungeonInstance().dungeonDefinitionName()});
    }
}

std::optional<Core::Task<std::int32_t>> QuarrinDungeonSession::OnEnterTile(std::int32_t index)
{
    // The optional is always filled, and ReplayTiles relies on that when it dereferences it
    // unchecked.
    return EnterTile(index);
}

Core::Task<std::int32_t> QuarrinDungeonSession::EnterTile(std::int32_t index)
{
    m_tilesEntered.push_back(index);
    // Stored before the room runs: a kill inside the room finds the tile again and runs its room once more.
    Save();
    std::optional<Core::Task<std::int32_t>> room = DungeonSession::OnEnterTile(index);
    if (!room.has_value())
    {
        // No result is recorded here, so the two lists do not line up by index. Tiles 3, 4 and 6,
        // where 4 has no room and the others return 5 and 2, leave tiles {3, 4, 6} and results {5,
        // 2}.
        co_return 0;
    }
    const std::int32_t result = co_await std::move(*room);
    m_cachedTileResults.push_back(result);
    // The save before the room has no such check and relies on the manager's hold during a replay.
    if (!m_isRunningDungeonRecovery)
    {
        Save();
    }
    co_return result;
}

Core::Task<> QuarrinDungeonSession::OnExitDungeon()
{
    co_await DungeonSession::OnExitDungeon();
    co_await FinishDungeon(CompletionType::Win);
}

Core::Task<> QuarrinDungeonSession::OnPlayerDeath()
{
    co_await DungeonSession::OnPlayerDeath();
    co_await FinishDungeon(CompletionType::Lose);
}

Core::Task<bool> QuarrinDungeonSession::OnPaidExit()
{
    if (!co_await DungeonSession::OnPaidExit())
    {
        // Nothing has been submitted or closed: the inventory context stays open and answers are
        // still recorded.
        co_return false;
    }
    co_await FinishDungeon(CompletionType::Withdraw);
    co_return true;
}

Core::Task<> QuarrinDungeonSession::FinishDungeon(CompletionType completionEvent)
{
    bool succeeded = false;
    try
    {
        // Sent before the request, so listeners hear of the exit even when the submission fails.
        Announce(false);
        auto request = std::make_shared<Shared::NetMessages::ExecuteDungeonRequest>();
        request->scrollId = itemCreatedFromID();
        request->sequence = m_tilesEntered;
        request->completion = completionEvent;
        request->choices = *m_recordedChoices;
        request->roomResults = m_cachedTileResults;
        const auto connection = m_systems.GetSystem<Core::IConnectionManager>();
        if (connection == nullptr)
        {
            // Caught and logged below, so the cleanup after the handlers still runs.
            throw std::logic_error("A finished walk needs the connection to be submitted");
        }
        const Core::ResponsePtr reply = co_await connection->SendRequest(request);
        // Either reply type counts as success. A null reply fails both casts and keeps the stored
        // walk.
        succeeded = std::dynamic_pointer_cast<Core::SuccessResponse>(reply) != nullptr ||
                    std::dynamic_pointer_cast<Shared::NetMessages::ExecuteDungeonResponse>(reply) != nullptr;
    }
    catch (const Core::TaskCanceled&)
    {
        // A quit or a soft restart ended the wait for the server's answer: no fault. The walk stays stored, and
        // the next start offers it again.
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // The inventory is committed before the stored walk is forgotten: a kill between the two then replays a
    // walk the inventory still reflects, never loses the walk's outcome.
    m_currentInventoryContext.reset();
    if (m_choiceLibrary != nullptr)
    {
        m_choiceLibrary->StopRecordingChoices();
    }
    // Locked only now, because the manager may have gone while the reply was awaited.
    if (const auto manager = m_dungeonManager.lock(); succeeded && manager != nullptr)
    {
        manager->EndDungeonSession(*this);
    }
}

// Expects empty tile and result lists: they are not filled from the stored walk, since the replay
// appends each tile again and would double them.
void QuarrinDungeonSession::BeginRestore(const StoredWalk& walk)
{
    Core::ContextContainer& context = GetContext();
    context.Set(QuarrinChoiceLibrary::REPLAY_QUEUE,
                Core::Value(std::make_shared<Core::RecordedChoices>(walk.recordedChoices)));
    context.Set(CHOICES_QUEUE, Core::Value(std::make_shared<Core::RecordedChoices>(walk.recordedChoices)));
    *m_recordedChoices = walk.recordedChoices;
    if (const auto manager = m_dungeonManager.lock())
    {
        // Must come before OnEnterDungeon, which saves while the tile list is still empty. With
        // {2, 5, 8} stored, that save would replace three tiles with none.
        manager->HoldSaves(true);
    }
}

// The tiles are taken by value because each step appends to m_tilesEntered; looping over a
// reference to that list would break when it grows.
Core::Task<> QuarrinDungeonSession::ReplayTiles(std::vector<std::int32_t> tiles, ReplayMove move)
{
    m_isRunningDungeonRecovery = true;
    for (const std::int32_t tile : tiles)
    {
        if (move && !co_await move(tile))
        {
            // This is a normal end, not a failure, so Restore still saves. If the move to 8 in {2,
            // 5, 8} is refused, the stored walk becomes {2, 5}.
            co_return;
        }
        co_await std::move(*OnEnterTile(tile));
    }
}

// Must also be called after a failed replay, or the recovery flag and the hold on saves stay set.
// The hold is lifted before Save because that save goes through the same manager.
void QuarrinDungeonSession::EndRestore(bool replayed)
{
    m_isRunningDungeonRecovery = false;
    if (const auto manager = m_dungeonManager.lock())
    {
        manager->HoldSaves(false);
    }
    // A replay cut short by a failure leaves the stored walk whole: the next start offers it again.
    if (replayed)
    {
        Save();
    }
}

Core::Task<> QuarrinDungeonSession::Restore(StoredWalk walk, ReplayMove move)
{
    BeginRestore(walk);
    std::exception_ptr failure;
    try
    {
        OnEnterDungeon();
        co_await ReplayTiles(walk.tilesEntered, std::move(move));
    }
    catch (...)
    {
        // Kept until EndRestore has run, then rethrown, so the caller still sees the original
        // exception.
        failure = std::current_exception();
    }
    EndRestore(failure == nullptr);
    if (failure != nullptr)
    {
        std::rethrow_exception(failure);
    }
}

} // namespace Quarrin
