/*
 * Keeps a cached list of players who can be challenged, in step with the server and a stored blob.
 * StartSystem hooks the reply listener and loads the blob; from then on m_storage holds the list,
 * and m_hasList decides whether GetAvailablePlayersList returns it directly or fetches first.
 * Challenges and paid refreshes work out and test the cost, send the request, and only on the
 * expected reply charge it and save the changed list. The reply listener separately overwrites the
 * standings inside the cached users.
 */
#include "ClientLib/PvP/PVPManager.h"

#include "ClientLib/Stores/StoreError.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{
namespace
{

constexpr std::uint64_t LISTENER_KEY = 1;
constexpr std::string_view ENTRY_COST = "PvPEntryCost";
constexpr std::string_view PREMIUM_ENTRY_COST = "PvPEntryCostPremium";
constexpr std::string_view PAID_REFRESH_COST = "PvPRefreshListCostPremium";

using Shared::NetMessages::ChallengeUserRequest;
using Shared::NetMessages::ChallengeUserResponse;
using Shared::NetMessages::FetchChallengeableUsersRequest;
using Shared::NetMessages::FetchChallengeableUsersResponse;
using Shared::NetMessages::UserNotFoundResponse;

} // namespace

void PVPManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&PVPManager::m_connectionManager);
    description.Inject(&PVPManager::m_inventoryManager);
    description.Inject(&PVPManager::m_blobManager);
    description.Start("StartSystem", &PVPManager::StartSystem);
    description.Stop("StopSystem", &PVPManager::StopSystem);
}

// The services are kept as plain pointers and the clock as a reference, so they must outlive this
// object. m_storage is created here because StorageData dereferences it even before a load.
PVPManager::PVPManager(IConnectionManager& connection, IInventoryManager& inventory, IBlobManager& blobs,
                       std::shared_ptr<DataRef<Data::IGameData>> gameData, const IClock& clock)
    : m_connectionManager(&connection), m_inventoryManager(&inventory), m_blobManager(&blobs),
      m_gameData(std::move(gameData)), m_clock(clock), m_storage(std::make_shared<InternalPVPManagerStorageData>())
{
}

PVPManager::PVPManager(std::shared_ptr<DataRef<Data::IGameData>> gameData, const IClock& clock)
    : m_gameData(std::move(gameData)), m_clock(clock), m_storage(std::make_shared<InternalPVPManagerStorageData>())
{
}

PVPManager::~PVPManager()
{
    // The listener captures this object, so it has to be removed before the object goes. Without a
    // start, m_listening is false and the connection pointer, which may be null, is not touched.
    StopSystem(ResetSettings::Default);
}

std::shared_ptr<Dependency::JobExecutionState> PVPManager::StartSystem()
{
    if (!m_listening)
    {
        m_connectionManager->onServerResponse.Add(Delegate<void(ResponsePtr)>(
            this, LISTENER_KEY, [this](const ResponsePtr& reply) { OnServerResponse(reply); }));
        m_listening = true;
    }
    auto job = std::make_shared<Dependency::JobExecutionState>();
    job->AddPendingTask(LoadStored(m_connectionManager->storageData().userId.Value()));
    return job;
}

Task<> PVPManager::LoadStored(std::int64_t playerId)
{
    // State is reset before the load suspends, so a list from an earlier start cannot show through
    // while the load runs or after it fails.
    m_storage = std::make_shared<InternalPVPManagerStorageData>();
    m_hasList = false;
    try
    {
        std::shared_ptr<InternalPVPManagerStorageData> stored =
            co_await m_blobManager->Load<InternalPVPManagerStorageData>(playerId, std::string(STORAGE_KEY),
                                                                        LoadRequestOptions::FetchFromStorage);
        if (stored != nullptr)
        {
            m_storage = std::move(stored);
            // The wire carries no empty list: a stored list is one that had players in it.
            m_hasList = !m_storage->availableUsers.empty();
        }
    }
    catch (const std::exception& error)
    {
        // An empty state stays; the next fetch fills it.
        Debug::LogException(error);
    }
}

void PVPManager::StopSystem(ResetSettings /*reset*/)
{
    if (m_listening)
    {
        // The owner and key repeat those given to Add in StartSystem; the body is empty because
        // this delegate only names the listener to remove.
        m_connectionManager->onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
        m_listening = false;
    }
}

// Resolves in two steps: the tuning value under the key gives a record name, and that record's
// obtainables are converted with the player's boosts. Absent game data and an unknown record both
// give nullopt, which callers treat like a cost that can't be afforded.
std::optional<std::vector<Data::Obtainable>> PVPManager::Cost(std::string_view key) const
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (gameData == nullptr)
    {
        return std::nullopt;
    }
    const std::string name = gameData->GetGlobalTuning()->GetVariable<std::string>(key);
    const auto definition = gameData->GetData<Data::ObtainablesDefinition>(name, false);
    if (definition == nullptr)
    {
        Debug::LogError(Format("The PvP cost {0} names no cost record \"{1}\"", key, name));
        return std::nullopt;
    }
    const auto session = m_inventoryManager->SessionData();
    const std::shared_ptr<BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    return Data::DictionaryExtensions::Convert(definition->obtainables, boosts != nullptr ? *boosts : BoostMap());
}

bool PVPManager::Pay(const std::vector<Data::Obtainable>& costs)
{
    ContextContainer context;
    context.Set(Data::Consts::Source, std::string("PvP"));
    // Held in a named local so that the scope stays open until Remove has returned; a temporary
    // would close before the first entry is taken.
    const InventoryContext saveScope = m_inventoryManager->GetContext();
    return m_inventoryManager->Remove(costs, context);
}

// Drops each entry with this id, duplicates included; an unknown id changes nothing. Only memory
// is changed, so callers follow it with Save. m_hasList is left as it was, so a list emptied this
// way is still served without a fetch.
void PVPManager::RemoveUser(std::int64_t userId)
{
    auto& users = m_storage->availableUsers;
    std::erase_if(users, [userId](const ChallengeableUser& user) { return user != nullptr && user->userId == userId; });
}

void PVPManager::Save()
{
    try
    {
        m_blobManager->Save(m_connectionManager->storageData().userId.Value(), STORAGE_KEY, m_storage);
    }
    catch (const std::exception& error)
    {
        // The list in memory stays right; the stored one is the older one.
        Debug::LogException(error);
    }
}

Task<ResponsePtr> PVPManager::ChallengeUser(std::int64_t userId)
{
    ChallengeableUser target;
    for (const ChallengeableUser& user : m_storage->availableUsers)
    {
        if (user != nullptr && user->userId == userId)
        {
            target = user;
            break;
        }
    }
    if (target == nullptr)
    {
        Debug::LogError(Format("Attempted to fight user({0}) that wasn't part of our known list", userId));
        co_return nullptr;
    }

    // The normal entry cost goes first; the premium one is tried when the first is unknown or too
    // high. If the first asks 1 of an item and the player has 0, costs becomes the premium list,
    // and that list is what Pay takes later.
    std::optional<std::vector<Data::Obtainable>> costs = Cost(ENTRY_COST);
    if (!costs.has_value() || !m_inventoryManager->CanAfford(*costs))
    {
        costs = Cost(PREMIUM_ENTRY_COST);
        if (!costs.has_value() || !m_inventoryManager->CanAfford(*costs))
        {
            co_return nullptr;
        }
    }

    auto request = std::make_shared<ChallengeUserRequest>();
    request->targetUserId = userId;
    ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
    if (std::dynamic_pointer_cast<ChallengeUserResponse>(reply) != nullptr)
    {
        // The inventory can change while the reply is awaited, so a cost that passed CanAfford can
        // still fail here.
        if (!Pay(*costs))
        {
            auto list = std::make_shared<ValueList>();
            for (const Data::Obtainable& cost : *costs)
            {
                list->emplace_back(std::make_shared<Data::Obtainable>(cost));
            }
            Debug::LogError("Couldn't afford to do pvp\n", Value(list));
            co_return nullptr;
        }
        RemoveUser(userId);
        Save();
        co_return reply;
    }
    // Nothing is charged for a player the server cannot find, but the entry is dropped so it
    // cannot be picked again. Other replies, null included, go back with list and inventory
    // untouched.
    if (std::dynamic_pointer_cast<UserNotFoundResponse>(reply) != nullptr)
    {
        RemoveUser(userId);
        Save();
    }
    co_return reply;
}

Task<std::vector<ChallengeableUser>> PVPManager::GetAvailablePlayersList()
{
    if (m_hasList)
    {
        co_return m_storage->availableUsers;
    }
    co_return co_await RefreshAvailablePlayersList(FetchType::Default);
}

Task<std::vector<ChallengeableUser>> PVPManager::RefreshAvailablePlayersList(FetchType fetchType)
{
    std::optional<std::vector<Data::Obtainable>> refreshCost;
    if (fetchType == FetchType::PaidRefresh)
    {
        refreshCost = Cost(PAID_REFRESH_COST);
        if (!refreshCost.has_value() || !m_inventoryManager->CanAfford(*refreshCost))
        {
            co_return m_storage->availableUsers;
        }
    }

    auto request = std::make_shared<FetchChallengeableUsersRequest>();
    request->updateType = fetchType;
    const ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
    const auto fetched = std::dynamic_pointer_cast<FetchChallengeableUsersResponse>(reply);
    if (fetched == nullptr)
    {
        co_return m_storage->availableUsers;
    }

    bool changed = false;
    // An empty reply keeps the earlier list and leaves m_hasList alone. After a default fetch with
    // no players, changed stays false and nothing is saved.
    if (!fetched->challengeableUserDataList.empty())
    {
        m_storage->availableUsers = fetched->challengeableUserDataList;
        m_hasList = true;
        changed = true;
    }
    if (fetchType == FetchType::FreeRefresh)
    {
        // Saved with it: otherwise a restart forgets that the free refresh was used.
        m_storage->lastFreeGenerationTimestamp = m_clock.UtcNow();
        changed = true;
    }
    else if (fetchType == FetchType::PaidRefresh && !Pay(*refreshCost))
    {
        Debug::LogError("The paid refresh of the PvP list could not be paid after the server made it");
    }
    if (changed)
    {
        Save();
    }
    co_return m_storage->availableUsers;
}

// Picks out the replies that carry participants. Their values are copied into the existing
// participant objects, so lists handed out earlier, which share the same users, see the new
// standings too. Nothing is saved here; the standings reach the blob with the next Save.
void PVPManager::OnServerResponse(const ResponsePtr& reply)
{
    if (!m_hasList)
    {
        return;
    }
    const auto* container = dynamic_cast<const ILeaderboardParticipantContainer*>(reply.get());
    if (container == nullptr)
    {
        return;
    }
    const std::vector<std::shared_ptr<LeaderboardParticipant>> participants = container->GetLeaderboardParticipants();
    for (const ChallengeableUser& user : m_storage->availableUsers)
    {
        if (user == nullptr || user->leaderboardParticipant == nullptr)
        {
            continue;
        }
        for (const auto& participant : participants)
        {
            // Ids are matched on their low 32 bits: a userId of 4294967301, which is 2^32 + 5,
            // matches a participant id of 5.
            if (participant != nullptr &&
                static_cast<std::uint32_t>(participant->id) == static_cast<std::uint32_t>(user->userId))
            {
                *user->leaderboardParticipant = *participant;
                break;
            }
        }
    }
}

} // namespace Core
