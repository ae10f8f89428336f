#pragma once
/// The connection a fresh checkout plays against: every request is answered
/// on the device by a table of handlers keyed by the request's class, with no
/// network at all. The player has a fixed local id, the inventory stays the
/// local one, leaderboards and PvP run on a local ranking service filled with
/// pretend participants, and a PvP fight is simulated here exactly as the PvP
/// screen replays it from the reply's seed.
///
/// Replies are copies: nothing a caller keeps or changes reaches the ranking
/// service's records or the inventory's rows. Requests may be sent from any
/// thread; the handlers and both events run on the main thread. A request
/// without a handler is answered with success; nothing is logged for it, since
/// most requests only report what the client has already applied.
///
/// Give it preferences and a data folder of its own, so that offline play never
/// overwrites an online player's id or records.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Offline/LeaderboardService.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Preferences/SecretStore.h"

namespace Core
{

class EntityInstance;

/// What the offline server reads and writes of the running session beyond the registry's systems.
class IOfflinePlayerSession
{
public:
    virtual ~IOfflinePlayerSession() = default;
    /// The player's party, or none before the inventory has made it.
    virtual std::shared_ptr<EntityInstance> PlayerLoadout() const = 0;
    /// The player's standings after the PvP board took the player in.
    virtual void SetLeaderboardParticipation(std::vector<ParticipantPtr> participation) = 0;
};

class DebugOfflineConnectionManager final : public IConnectionManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(DebugOfflineConnectionManager, "Quarrin.DebugOfflineConnectionManager")

    /// The player's id on this device: the largest 32-bit value.
    static constexpr std::int64_t TEMP_PLAYER_ID = 2147483647;
    /// Pretend participants take the ids from here downward.
    static constexpr std::int32_t FIRST_PRETEND_ID = 2147482647;
    static constexpr std::string_view CHECK_CLIENT_VERSION_JOB_NAME = "CHECK_CLIENT_VERSION";

    struct Services
    {
        /// Where the handlers find the utilities, the inventory, the entities and the probability trees.
        Systems::IGameSystems* gameSystems = nullptr;
        /// Where the ranking service publishes its store; none publishes it nowhere.
        IDataCenter* dataCenter = nullptr;
        /// The offline preferences.
        Platform::IPreferences* preferences = nullptr;
        /// Where a session token would be kept; none keeps it in memory only.
        Platform::ISecretStore* secrets = nullptr;
        std::shared_ptr<DataRef<Data::IGameData>> gameData;
        const Calendar::ICalendarService* calendars = nullptr;
        const IClock* clock = nullptr;
        IOfflinePlayerSession* player = nullptr;
        /// The offline data folder, which holds "leaderboards.db"; empty keeps the boards in memory.
        std::filesystem::path dataFolder;
        /// The content version of the bundled pack, reported as the server's by the version job.
        std::int32_t bundledDataVersion = 1;
    };

    explicit DebugOfflineConnectionManager(Services services);
    ~DebugOfflineConnectionManager() override;

    /// Makes the offline server and registers it as the connection; its start jobs run with the others.
    static std::shared_ptr<DebugOfflineConnectionManager> Register(Systems::IGameSystems& gameSystems,
                                                                   Services services);

    Task<ResponsePtr> SendRequest(RequestPtr request) override;
    void StartSession(std::int64_t userId, const std::string& sessionToken) override;
    void ResetGame(ResetSettings flags) override;
    IConnectionSessionData& sessionData() override { return m_session; }
    IConnectionStorageData& storageData() override { return m_storage; }

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    std::shared_ptr<Dependency::JobExecutionState> StartConnection();
    std::shared_ptr<Dependency::JobExecutionState> CheckClientVersion();
    std::shared_ptr<Dependency::JobExecutionState> LoadLeaderboardService();
    std::shared_ptr<Dependency::JobExecutionState> PromptSocialLogin();
    /// A wipe that forgets the player (WipeClientData without KeepPlayerID) takes it off the boards too.
    void StopSystem(ResetSettings reset);

    /// Adds `number` pretend participants to the board, with the same ids and draws on every device; called
    /// again, they gather more points.
    void PopulatePretendLeaderboardParticipants(std::int32_t leaderboardId, std::int32_t number);

    ILeaderboardService& Leaderboards() { return *m_leaderboards; }

private:
    using Handler = std::function<Task<ResponsePtr>(const RequestPtr&)>;

    template <typename Request, typename Method>
    void Answer(Method method);

    Task<ResponsePtr> Respond(RequestPtr request);
    std::shared_ptr<Data::IGameData> GameData() const;
    std::int32_t PlayerParticipantId() const;
    /// The player's participant on the PvP board, made with 1000 points when missing.
    ParticipantPtr JoinPvP();
    std::vector<ParticipantPtr> Participants(std::int32_t leaderboardId, std::int32_t rank, std::int32_t range);
    /// The "randomLeaders" party at level 40 drawn from `seed`, as a transfer record; none without that loadout.
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> PretendLoadout(std::int64_t seed);
    std::shared_ptr<Shared::DTO::UserDTO> PretendUser(std::int64_t userId);
    std::int32_t ChallengeSize() const;

    Task<ResponsePtr> GetInventory(const RequestPtr& request);
    Task<ResponsePtr> SocialAccountLogin(const RequestPtr& request);
    Task<ResponsePtr> SendUsernameChange(const RequestPtr& request);
    Task<ResponsePtr> StartDungeon(const RequestPtr& request);
    Task<ResponsePtr> Sync(const RequestPtr& request);
    Task<ResponsePtr> LeaderboardParticipants(const RequestPtr& request);
    Task<ResponsePtr> LeaderboardParticipant(const RequestPtr& request);
    Task<ResponsePtr> LeaderboardParticipation(const RequestPtr& request);
    Task<ResponsePtr> LeaderboardClaimRewards(const RequestPtr& request);
    Task<ResponsePtr> FetchChallengeableUsers(const RequestPtr& request);
    Task<ResponsePtr> ChallengeUser(const RequestPtr& request);
    Task<ResponsePtr> GetUserInfo(const RequestPtr& request);

    Services m_services;
    IConnectionSessionData m_session;
    IConnectionStorageData m_storage;
    std::shared_ptr<InternalLeaderboardStorage> m_leaderboardStorage;
    std::unique_ptr<LeaderboardService> m_leaderboards;
    std::unordered_map<std::type_index, Handler> m_handlers;
};

} // namespace Core
