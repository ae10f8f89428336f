/*
 * Answers the client's requests in process, in place of a server. The constructor maps request
 * types to handler methods; SendRequest moves to the main thread, looks the request's type up in
 * that table, awaits the handler and announces request and reply to the listeners. The start jobs
 * open a session for a fixed player and load the leaderboards. Of a rival only the leaderboard
 * record is kept; name and loadout are made again from the participant id, used as a seed. A PvP
 * challenge joins both halves: it fights such a loadout and writes the points back to the board.
 */
#include "ClientLib/Offline/DebugOfflineConnectionManager.h"

#include <algorithm>
#include <stdexcept>

#include "ClientLib/Connection/ConnectionStorage.h"
#include "ClientLib/PvP/PvPFight.h"
#include "CoreLib/Collections/CollectionExtensions.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Core
{

using namespace Shared::NetMessages;
namespace DTO = Shared::DTO;

namespace
{

constexpr std::int64_t PVP_JOIN_POINTS = 1000;
constexpr std::int32_t PRETEND_LEVEL = 40;
constexpr std::string_view PRETEND_LOADOUT = "randomLeaders";
constexpr std::string_view DRAW_SITE = "PopulatePretendLeaderboardParticipants";
// The 100-nanosecond ticks from the start of year 1 to the start of 1970, as .NET counts them;
// ChallengeUser adds the clock's time to it to make a seed.
constexpr std::int64_t TICKS_AT_1970 = 621355968000000000;

std::int32_t PvPBoard()
{
    return GetID("PvP");
}

// Replies carry clones, so a client that changes a record it received leaves the service's own
// untouched. Null entries stay null, which keeps length and positions.
std::vector<ParticipantPtr> Copies(const std::vector<ParticipantPtr>& records)
{
    std::vector<ParticipantPtr> copies;
    copies.reserve(records.size());
    for (const ParticipantPtr& record : records)
    {
        copies.push_back(record != nullptr ? Fields::Clone(*record) : nullptr);
    }
    return copies;
}

ParticipantPtr Copy(const ParticipantPtr& record)
{
    return record != nullptr ? Fields::Clone(*record) : nullptr;
}

// Throws std::logic_error when the system is null. Callers here often dereference the returned
// pointer at once and keep only a reference, so they rely on the registry to hold the system
// meanwhile.
template <typename T>
std::shared_ptr<T> Require(const std::shared_ptr<T>& system, std::string_view what)
{
    if (system == nullptr)
    {
        throw std::logic_error("The offline server needs " + std::string(what));
    }
    return system;
}

/// A system the handler can go without; a missing one is no error.
template <typename T>
std::shared_ptr<T> Optional(const Systems::IGameSystems& systems)
{
    // SystemExists is asked first, so GetSystem is not called for a type that is not registered.
    return systems.SystemExists<T>() ? systems.GetSystem<T>() : nullptr;
}

} // namespace

void DebugOfflineConnectionManager::Describe(Systems::SystemDescription& description)
{
    using Self = DebugOfflineConnectionManager;
    description.Start("StartSystem", &Self::StartSystem, {.jobName = "ConnectionManager.StartSystem"});
    description.Start("StartConnection", &Self::StartConnection, {.jobName = "CONNECT"});
    description.Start("CheckClientVersion", &Self::CheckClientVersion,
                      {.jobName = std::string(CHECK_CLIENT_VERSION_JOB_NAME)});
    description.Start("LoadLeaderboardService", &Self::LoadLeaderboardService,
                      {.jobName = "DebugOfflineConnectionManager.LoadLeaderboardService"});
    description.Start("PromptSocialLogin", &Self::PromptSocialLogin, {.jobName = "PROMPT_SOCIAL_LOGIN"});
    description.Stop("StopSystem", &Self::StopSystem);
}

// Adds a table entry that calls the given member function on this object. The key is the exact
// type, so a class derived from Request would not find the entry, and emplace keeps the first one
// if a type is added twice. The body stands in this file, so only code here can use the template.
template <typename Request, typename Method>
void DebugOfflineConnectionManager::Answer(Method method)
{
    m_handlers.emplace(std::type_index(typeid(Request)),
                       [this, method](const RequestPtr& request) { return (this->*method)(request); });
}

// Throws when the registry, the calendars or the clock is missing. The player, the preferences,
// the secrets and the game data may be null at this point; this class tests them where it uses
// them.
DebugOfflineConnectionManager::DebugOfflineConnectionManager(Services services) : m_services(std::move(services))
{
    if (m_services.gameSystems == nullptr || m_services.calendars == nullptr || m_services.clock == nullptr)
    {
        throw std::invalid_argument("The offline server needs a registry, the calendars and a clock");
    }
    // An empty data folder gives no place to write to, so the boards then use the storage that
    // takes no path.
    m_leaderboardStorage = m_services.dataFolder.empty()
                               ? std::make_shared<InternalLeaderboardStorage>()
                               : std::make_shared<EngineLeaderboardStorage>(m_services.dataFolder);
    m_leaderboards = std::make_unique<LeaderboardService>(
        m_services.dataCenter, m_services.gameData, m_leaderboardStorage, *m_services.calendars, *m_services.clock);

    using Self = DebugOfflineConnectionManager;
    Answer<GetInventoryRequest>(&Self::GetInventory);
    Answer<SocialAccountLoginRequest>(&Self::SocialAccountLogin);
    Answer<SendUsernameChangeRequest>(&Self::SendUsernameChange);
    Answer<StartDungeonRequest>(&Self::StartDungeon);
    Answer<SyncRequest>(&Self::Sync);
    Answer<LeaderboardParticipantsRequest>(&Self::LeaderboardParticipants);
    Answer<LeaderboardParticipantRequest>(&Self::LeaderboardParticipant);
    Answer<LeaderboardParticipationRequest>(&Self::LeaderboardParticipation);
    Answer<LeaderboardClaimRewardsRequest>(&Self::LeaderboardClaimRewards);
    Answer<FetchChallengeableUsersRequest>(&Self::FetchChallengeableUsers);
    Answer<ChallengeUserRequest>(&Self::ChallengeUser);
    Answer<GetUserInfoRequest>(&Self::GetUserInfo);
}

DebugOfflineConnectionManager::~DebugOfflineConnectionManager() = default;

std::shared_ptr<DebugOfflineConnectionManager>
DebugOfflineConnectionManager::Register(Systems::IGameSystems& gameSystems, Services services)
{
    // Filled in before construction, because the constructor throws without a registry.
    services.gameSystems = &gameSystems;
    auto manager = std::make_shared<DebugOfflineConnectionManager>(std::move(services));
    gameSystems.RegisterSystem<IConnectionManager>(manager, true);
    return manager;
}

// The road

Task<ResponsePtr> DebugOfflineConnectionManager::SendRequest(RequestPtr request)
{
    // Whoever sends, the handlers read live systems and the listeners expect the main thread.
    co_await ToMainThread();
    // Raised before the handler runs, so listeners hear of a request before its effects.
    onServerRequest.Invoke(request);
    ResponsePtr reply;
    const BaseRequestMessage& sent = *request;
    // The lookup goes by the dynamic type of the request, not by the base class. The table is
    // filled only in the constructor, so the iterator stays valid while the handler is awaited.
    if (const auto handler = m_handlers.find(std::type_index(typeid(sent))); handler != m_handlers.end())
    {
        // The handler takes the request by reference; this coroutine's own parameter keeps it
        // alive until the handler is done. If the handler throws, the exception goes to the sender
        // and onServerResponse is not raised.
        reply = co_await handler->second(request);
        // A handler may end on another thread, and the listeners below expect the main one.
        co_await ToMainThread();
    }
    else
    {
        // A request type without a handler is answered as a success, with no work behind it.
        reply = std::make_shared<SuccessResponse>();
    }
    onServerResponse.Invoke(reply);
    co_return reply;
}

// Records the player in memory, in the preferences and, when there is a token, in the secrets. An
// empty token leaves an earlier one in place. The preferences are written out last, after the id
// is set.
void DebugOfflineConnectionManager::StartSession(std::int64_t userId, const std::string& sessionToken)
{
    m_storage.userId = userId;
    if (m_services.preferences != nullptr)
    {
        // Kept in 32 bits, as the online connection keeps it.
        m_services.preferences->SetInt(PLAYER_ID_KEY, static_cast<std::int32_t>(userId));
    }
    if (!sessionToken.empty())
    {
        m_storage.sessionToken = sessionToken;
        if (m_services.secrets != nullptr)
        {
            m_services.secrets->Set(SESSION_TOKEN_KEY, sessionToken);
        }
    }
    if (m_services.preferences != nullptr)
    {
        m_services.preferences->Save();
    }
}

void DebugOfflineConnectionManager::ResetGame(ResetSettings flags)
{
    // Only passes the wish on to the listeners; what this class itself wipes goes in StopSystem.
    askedToResetGame.Invoke(flags);
}

// Start jobs

std::shared_ptr<Dependency::JobExecutionState> DebugOfflineConnectionManager::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

std::shared_ptr<Dependency::JobExecutionState> DebugOfflineConnectionManager::StartConnection()
{
    // There is no login here, so the session opens for the fixed id with an empty token, which
    // StartSession does not store.
    StartSession(TEMP_PLAYER_ID, {});
    return Dependency::JobExecutionState::Completed();
}

std::shared_ptr<Dependency::JobExecutionState> DebugOfflineConnectionManager::CheckClientVersion()
{
    // The content catalog compares the installed pack with the server's version and complains about a server
    // without one; offline, the bundled pack is the server's.
    auto versions = std::make_shared<SuccessResponse>();
    versions->recommendedGameDataVersion = m_services.bundledDataVersion;
    m_session.latestGameVersionResponseFromServer = versions;
    return Dependency::JobExecutionState::Completed();
}

std::shared_ptr<Dependency::JobExecutionState> DebugOfflineConnectionManager::LoadLeaderboardService()
{
    m_leaderboards->Load();
    return Dependency::JobExecutionState::Completed();
}

std::shared_ptr<Dependency::JobExecutionState> DebugOfflineConnectionManager::PromptSocialLogin()
{
    return Dependency::JobExecutionState::Completed();
}

void DebugOfflineConnectionManager::StopSystem(ResetSettings reset)
{
    // Offline there is one player, whatever id the stores were left with by the time the systems stop.
    if (HasFlag(reset, ResetSettings::WipeClientData) && !HasFlag(reset, ResetSettings::KeepPlayerID))
    {
        // Reached only by a wipe that does not keep the player; with KeepPlayerID set, the board
        // records stay with the id they belong to.
        m_leaderboards->ForgetPlayer(PlayerPartOf(TEMP_PLAYER_ID));
    }
}

// Throws when there is no source of game data or the source holds none, so callers use the result
// without a test. They keep the returned pointer for as long as they read definitions from it.
std::shared_ptr<Data::IGameData> DebugOfflineConnectionManager::GameData() const
{
    return Require(m_services.gameData != nullptr ? m_services.gameData->Ref() : nullptr, "game data");
}

// Leaderboards

std::int32_t DebugOfflineConnectionManager::PlayerParticipantId() const
{
    return PlayerPartOf(m_storage.userId.Value());
}

// Gives points on the board to `number` ids, counting down from FIRST_PRETEND_ID. Board and id
// together seed the draws, so an emptied board gets the same rivals with the same points again
// while its definition is unchanged. On a filled board, rivals whose period still runs add the new
// points to their old ones.
void DebugOfflineConnectionManager::PopulatePretendLeaderboardParticipants(std::int32_t leaderboardId,
                                                                           std::int32_t number)
{
    const std::shared_ptr<Data::IGameData> gameData = GameData();
    const auto board = gameData->GetData<Data::LeaderboardDefinition>(leaderboardId, false);
    if (board == nullptr)
    {
        throw std::runtime_error(Format("No leaderboard of id {0} to fill", leaderboardId));
    }
    for (std::int32_t i = 0; i < number; ++i)
    {
        const std::int32_t id = FIRST_PRETEND_ID - i;
        if (const ParticipantPtr existing = m_leaderboards->GetParticipant(leaderboardId, id); existing != nullptr)
        {
            // Only a participant whose period is over leaves; a current one gathers more points below.
            m_leaderboards->Finish(existing);
        }
        // Added as unsigned, because signed overflow is undefined while unsigned wraps. Ids that
        // are one apart still get different seeds.
        const auto sum =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(leaderboardId) + static_cast<std::uint32_t>(id));
        CoreRandom random(static_cast<std::int64_t>(sum));
        if (!board->objectives.empty())
        {
            // Range leaves its upper bound out, as the index draw below needs, so this gives 1 to
            // 14 rounds. The order of the draws is part of the result: one more draw in between
            // would change the points that follow from the same seed.
            const std::int32_t count = random.Range(1, 15, DRAW_SITE);
            for (std::int32_t draw = 0; draw < count; ++draw)
            {
                const auto& objective = board->objectives[static_cast<std::size_t>(
                    random.Range(0, static_cast<std::int32_t>(board->objectives.size()), DRAW_SITE))];
                // An objective without points counts as 0, and the cast below drops fractions, so
                // 2.7 adds 2.
                const double points = objective.points.has_value() ? objective.points->value : 0.0;
                m_leaderboards->AddPoints(leaderboardId, id, static_cast<std::int64_t>(points));
            }
        }
        else
        {
            // With no objectives to draw from, the rival gets 800 to 1199 points directly.
            m_leaderboards->AddPoints(leaderboardId, id, random.Range(800, 1200, DRAW_SITE));
        }
    }
    // Saved at once: the client keeps the rivals it was shown across a restart and may challenge them then.
    m_leaderboards->SaveAll();
}

// Returns the player's PvP participant and creates it with 1000 points when there is none; a later
// call finds that entry and adds nothing. Only a new entry is passed on to the player service, and
// as copies.
ParticipantPtr DebugOfflineConnectionManager::JoinPvP()
{
    const std::int32_t player = PlayerParticipantId();
    if (ParticipantPtr joined = m_leaderboards->GetParticipant(PvPBoard(), player); joined != nullptr)
    {
        return joined;
    }
    ParticipantPtr joined = m_leaderboards->AddPoints(PvPBoard(), player, PVP_JOIN_POINTS);
    if (m_services.player != nullptr)
    {
        m_services.player->SetLeaderboardParticipation(Copies(m_leaderboards->GetParticipation(player)));
    }
    return joined;
}

std::vector<ParticipantPtr> DebugOfflineConnectionManager::Participants(std::int32_t leaderboardId, std::int32_t rank,
                                                                        std::int32_t range)
{
    return m_leaderboards->GetParticipants(leaderboardId, rank, range);
}

Task<ResponsePtr> DebugOfflineConnectionManager::LeaderboardParticipants(const RequestPtr& request)
{
    const auto& asked = static_cast<const LeaderboardParticipantsRequest&>(*request);
    std::vector<ParticipantPtr> participants = Participants(asked.leaderboardId, asked.rank, asked.range);
    // A single entry may be the player alone, so one counts as an empty board. The list is read
    // again after the filling, because the first one was taken before the rivals existed.
    if (participants.size() <= 1)
    {
        PopulatePretendLeaderboardParticipants(asked.leaderboardId, 65);
        participants = Participants(asked.leaderboardId, asked.rank, asked.range);
    }
    // Looking at the PvP board enrols the player as well. The list is then read once more, since
    // the new entry belongs in it and can shift the ranks.
    if (asked.leaderboardId == PvPBoard() &&
        m_leaderboards->GetParticipant(PvPBoard(), PlayerParticipantId()) == nullptr)
    {
        m_leaderboards->AddPoints(PvPBoard(), PlayerParticipantId(), PVP_JOIN_POINTS);
        m_leaderboards->SaveAll();
        participants = Participants(asked.leaderboardId, asked.rank, asked.range);
    }
    auto reply = std::make_shared<LeaderboardParticipantsResponse>();
    reply->participants = Copies(participants);
    co_return reply;
}

Task<ResponsePtr> DebugOfflineConnectionManager::LeaderboardParticipant(const RequestPtr& request)
{
    const auto& asked = static_cast<const LeaderboardParticipantRequest&>(*request);
    ParticipantPtr participant = m_leaderboards->GetParticipant(asked.leaderboardId, asked.participantId);
    // Rivals are made only when the participant is missing and the board holds fewer than two. An
    // unknown id on a filled board therefore gets a reply whose participant is null.
    if (participant == nullptr && Participants(asked.leaderboardId, 0, 1).size() < 2)
    {
        PopulatePretendLeaderboardParticipants(asked.leaderboardId, 65);
        participant = m_leaderboards->GetParticipant(asked.leaderboardId, asked.participantId);
    }
    auto reply = std::make_shared<LeaderboardParticipantResponse>();
    reply->participant = Copy(participant);
    co_return reply;
}

Task<ResponsePtr> DebugOfflineConnectionManager::LeaderboardParticipation(const RequestPtr& request)
{
    const auto& asked = static_cast<const LeaderboardParticipationRequest&>(*request);
    auto reply = std::make_shared<LeaderboardParticipationResponse>();
    reply->participants = Copies(m_leaderboards->GetParticipation(asked.participantId));
    co_return reply;
}

Task<ResponsePtr> DebugOfflineConnectionManager::LeaderboardClaimRewards(const RequestPtr& request)
{
    const auto& asked = static_cast<const LeaderboardClaimRewardsRequest&>(*request);
    const ParticipantPtr participant = m_leaderboards->GetParticipant(asked.leaderboardId, asked.participantId);
    // The claim succeeds only if Finish agrees. A missing participant and one whose period still
    // runs get the same error.
    if (participant != nullptr && m_leaderboards->Finish(participant))
    {
        // Saved at once: a claim that a restart forgot would pay out a second time.
        m_leaderboards->SaveAll();
        co_return std::make_shared<SuccessResponse>();
    }
    co_return std::make_shared<ErrorResponse>(
        ErrorCodes::BAD_REQUEST, "Tried to Claim Leaderboard Rewards before the Participant was Finished", false);
}

// Other players

std::shared_ptr<DTO::EntityLoadoutDTO> DebugOfflineConnectionManager::PretendLoadout(std::int64_t seed)
{
    // Builds a real entity from the loadout definition with a generator of the given seed, turns
    // it into a record and releases it. The seed decides the draws, so asking again with the same
    // id repeats them. The result is null when the definition is missing.
    Systems::IGameSystems& systems = *m_services.gameSystems;
    const std::shared_ptr<Data::IGameData> gameData = GameData();
    const auto loadout = gameData->GetData<Data::EntityLoadoutDefinition>(PRETEND_LOADOUT, false);
    if (loadout == nullptr)
    {
        return nullptr;
    }
    auto& utility = *Require(systems.GetSystem<Quarrin::UtilityFunctions>(), "the shared utilities");
    const std::shared_ptr<EntityInstance> player =
        m_services.player != nullptr ? m_services.player->PlayerLoadout() : nullptr;
    ContextContainer standalone;
    // A child of the player's context lets the build start from the player's values, while the
    // generator is set on the child and not on the player's own container. Without a player the
    // local container takes its place.
    ContextHandle child = player != nullptr && player->context ? player->context->CreateChild() : ContextHandle();
    ContextContainer& context = child ? *child : standalone;
    context.Set(Data::Consts::Random, Value(std::make_shared<CoreRandom>(seed)));
    const EntityPtr built = utility.CreateFromLoadout(*loadout, PRETEND_LEVEL, systems, &context, nullptr);
    // Lets the child go. The name `context` may refer to it, so it must not be used below this
    // line.
    child = ContextHandle();
    // The record has to be made before ReleaseTree gives up the entity it is read from.
    std::shared_ptr<DTO::EntityLoadoutDTO> record = built->ConvertToLoadoutDTO();
    built->ReleaseTree();
    return record;
}

// Makes the user anew from the id at each call, so nothing about a rival but the board record
// needs storing. Null when the loadout definition is missing. The name has its own generator,
// seeded with the low 32 bits of the id, so a change in how loadouts draw does not rename anybody.
std::shared_ptr<DTO::UserDTO> DebugOfflineConnectionManager::PretendUser(std::int64_t userId)
{
    std::shared_ptr<DTO::EntityLoadoutDTO> loadout = PretendLoadout(userId);
    if (loadout == nullptr)
    {
        return nullptr;
    }
    auto& utility = *Require(m_services.gameSystems->GetSystem<Quarrin::UtilityFunctions>(), "the shared utilities");
    CoreRandom names(std::uint64_t{static_cast<std::uint32_t>(userId)});
    auto user = std::make_shared<DTO::UserDTO>();
    user->userId = userId;
    user->userName = utility.GetRandomName(names);
    user->userNameId = 0;
    user->loadout = std::move(loadout);
    return user;
}

Task<ResponsePtr> DebugOfflineConnectionManager::GetUserInfo(const RequestPtr& request)
{
    const auto& asked = static_cast<const GetUserInfoRequest&>(*request);
    auto reply = std::make_shared<GetUserInfoResponse>();
    for (const std::int64_t id : asked.targetUserIDs)
    {
        std::shared_ptr<DTO::UserDTO> user = PretendUser(id);
        if (user == nullptr)
        {
            // A null user means that the loadout definition is missing, which holds for the
            // remaining ids as well.
            break;
        }
        reply->userInfoList.push_back(std::move(user));
    }
    co_return reply;
}

// Tells how many opponents to list: the value of PvPChallengeSize, run through the session's
// boosts when there is an inventory with a session. The cast drops the fraction, so 5.9 gives 5. A
// missing variable throws, since no list can be sized without it.
std::int32_t DebugOfflineConnectionManager::ChallengeSize() const
{
    const std::shared_ptr<Data::IGameData> gameData = GameData();
    const auto inventory = Optional<IInventoryManager>(*m_services.gameSystems);
    const auto session = inventory != nullptr ? inventory->SessionData() : nullptr;
    const std::shared_ptr<BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    const auto variable = gameData->GetData<Data::PlayerVariable>("PvPChallengeSize", false);
    if (variable == nullptr || !variable->Number.has_value())
    {
        throw std::runtime_error("The offline server needs the player variable PvPChallengeSize");
    }
    return static_cast<std::int32_t>(boosts != nullptr
                                         ? boosts->GetValue(variable->Number->value, variable->Number->GetBoostIds())
                                         : variable->Number->value);
}

Task<ResponsePtr> DebugOfflineConnectionManager::FetchChallengeableUsers(const RequestPtr&)
{
    ParticipantPtr self = JoinPvP();
    const std::int32_t size = ChallengeSize();
    // Asks for a range of twice the wanted size, so that the shuffle below has more to choose from
    // than the reply will list.
    std::vector<ParticipantPtr> candidates = Participants(PvPBoard(), self->rank, 2 * size);
    if (candidates.size() <= 1)
    {
        PopulatePretendLeaderboardParticipants(PvPBoard(), 105);
        // Both are read again, because the new rivals may have moved the player's rank.
        self = JoinPvP();
        candidates = Participants(PvPBoard(), self->rank, 2 * size);
    }
    // Presentation's own shuffle: the list is the offline server's choice, which nobody repeats.
    ListExtensions::Shuffle(candidates);

    auto reply = std::make_shared<FetchChallengeableUsersResponse>();
    reply->self = Copy(self);
    // A negative size would turn into a huge number as size_t, hence the maximum with 0.
    std::size_t walk = std::min(candidates.size(), static_cast<std::size_t>(std::max(size, 0)));
    for (std::size_t i = 0; i < walk; ++i)
    {
        const ParticipantPtr& candidate = candidates[i];
        if (candidate->id == self->id)
        {
            // The player is no opponent, so the walk goes one entry further. With size 5, ten
            // candidates and the player at index 2, indices 0 to 5 are read and five are listed;
            // with only five candidates the walk stops at the end and lists four.
            walk = std::min(walk + 1, candidates.size());
            continue;
        }
        // The participant id serves as the opponent's user id and as its seed, so the opponent listed, the
        // one described and the one fought are the same.
        const std::int64_t userId = PlayerPartOf(candidate->id);
        auto record = std::make_shared<DTO::ChallengeableUserData>();
        record->userId = userId;
        record->ranking = candidate->rank;
        record->rating = candidate->points;
        record->user = PretendUser(userId);
        record->leaderboardParticipant = Copy(candidate);
        reply->challengeableUserDataList.push_back(std::move(record));
    }
    co_return reply;
}

// Runs the whole fight before replying. The opponent, the player's party and the loadout are
// tested before the fight is built, and points are added only after it has ended without an
// exception, so a failed fight leaves the rating as it was.
Task<ResponsePtr> DebugOfflineConnectionManager::ChallengeUser(const RequestPtr& request)
{
    const std::int64_t target = static_cast<const ChallengeUserRequest&>(*request).targetUserId;
    const ParticipantPtr opponent = m_leaderboards->GetParticipant(PvPBoard(), PlayerPartOf(target));
    if (opponent == nullptr)
    {
        throw std::runtime_error(
            Format("Asked for a Debug Offline PVP Challenge vs. a user [{0}] not in the leaderboard", target));
    }
    const ParticipantPtr player = JoinPvP();
    Systems::IGameSystems& systems = *m_services.gameSystems;
    auto& utility = *Require(systems.GetSystem<Quarrin::UtilityFunctions>(), "the shared utilities");
    const std::shared_ptr<EntityInstance> playerLoadout =
        m_services.player != nullptr ? m_services.player->PlayerLoadout() : nullptr;
    if (playerLoadout == nullptr)
    {
        throw std::runtime_error("A PvP challenge needs the player's party");
    }
    // The target id is the same seed that PretendUser used for the list, so the draws of the
    // listed opponent are repeated here.
    const std::shared_ptr<DTO::EntityLoadoutDTO> opponentLoadout = PretendLoadout(target);
    if (opponentLoadout == nullptr)
    {
        throw std::runtime_error("A PvP challenge needs the loadout " + std::string(PRETEND_LOADOUT));
    }
    const auto inventory = Optional<IInventoryManager>(systems);
    const auto session = inventory != nullptr ? inventory->SessionData() : nullptr;
    // One millisecond is 10000 ticks. The sum stays far below the signed 64-bit limit, so the cast
    // back for the reply keeps its value.
    const auto seed = static_cast<std::uint64_t>(TICKS_AT_1970 + m_services.clock->UtcNowMilliseconds() * 10000);

    // Without an inventory the player has no boosts; the rewards' draw still needs a map to read.
    std::shared_ptr<BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    if (boosts == nullptr)
    {
        boosts = std::make_shared<BoostMap>();
    }
    std::unique_ptr<PvPFight> fight = BuildPvPFight(seed, *playerLoadout, *opponentLoadout,
                                                    std::make_shared<DummyCombatAesthetic>(), boosts, utility, systems);
    // C++ does not allow co_await inside a catch block. The exception is therefore kept here, so
    // that the thread switch and Release run after success and failure alike, before it is thrown
    // again.
    std::exception_ptr failure;
    bool won = false;
    std::vector<std::shared_ptr<Data::Obtainable>> rewards;
    try
    {
        co_await fight->Run();
        co_await ToMainThread();
        won = fight->PlayerWon();
        if (won)
        {
            const std::shared_ptr<Data::IGameData> gameData = GameData();
            const auto tree = gameData->GetGlobalTuning()->GetVariable<std::string>("PvPMatchRewardTree");
            // The rewards are drawn with the fight's own context, so this has to come before
            // Release.
            auto& probability = *Require(systems.GetSystem<IProbability>(), "the probability trees");
            // Only reported: the client grants what the reply lists.
            for (Data::Obtainable& reward :
                 probability.GenerateObtainables(tree, *fight->callingContext, *gameData, nullptr, nullptr, 1))
            {
                rewards.push_back(std::make_shared<Data::Obtainable>(std::move(reward)));
            }
        }
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_await ToMainThread();
    fight->Release();
    if (failure != nullptr)
    {
        std::rethrow_exception(failure);
    }

    // Worked out from both ratings and the result. Only the player's entry receives the points;
    // the opponent's stays as it is.
    const std::int64_t points = utility.GetSkillBasedPoints(player->points, opponent->points, won);
    const ParticipantPtr updated = m_leaderboards->AddPoints(PvPBoard(), PlayerParticipantId(), points);
    m_leaderboards->SaveAll();

    auto reply = std::make_shared<ChallengeUserResponse>();
    reply->won = won;
    reply->opponentLoadout = opponentLoadout;
    reply->rewards = std::move(rewards);
    reply->seed = static_cast<std::int64_t>(seed);
    reply->updatedParticipation = Copy(updated);
    co_return reply;
}

// The rest of the table

Task<ResponsePtr> DebugOfflineConnectionManager::GetInventory(const RequestPtr&)
{
    // No rows: the inventory keeps its local ones.
    co_return std::make_shared<GetInventoryResponse>();
}

Task<ResponsePtr> DebugOfflineConnectionManager::SocialAccountLogin(const RequestPtr&)
{
    auto reply = std::make_shared<SocialAccountLoginResponse>();
    // The pairs hold pointers to the reply's fields, so the assignments in the loop fill the reply
    // although each pair is a copy. Both accounts carry the same player id and differ only by
    // name.
    for (auto [user, name] : {std::pair{&reply->from, "Offline1"}, std::pair{&reply->to, "Offline2"}})
    {
        *user = std::make_shared<DTO::UserDTO>();
        (*user)->userId = TEMP_PLAYER_ID;
        (*user)->userName = name;
    }
    co_return reply;
}

Task<ResponsePtr> DebugOfflineConnectionManager::SendUsernameChange(const RequestPtr& request)
{
    // The reply carries the player's record under the new name, as a server's does: the user service keeps the
    // records that replies carry, so the name shows everywhere and is still there after a restart.
    const auto& asked = static_cast<const SendUsernameChangeRequest&>(*request);
    const std::int64_t playerId = m_storage.userId.Value();
    std::shared_ptr<DTO::UserDTO> user = PretendUser(playerId);
    if (user == nullptr)
    {
        // Without the loadout definition the record still carries id and name, only no loadout, so
        // the rename does not fail.
        user = std::make_shared<DTO::UserDTO>();
        user->userId = playerId;
    }
    // Replaces the random name that PretendUser drew.
    user->userName = asked.userName;
    auto reply = std::make_shared<SendUsernameChangeResponse>();
    reply->userDTO = std::move(user);
    co_return reply;
}

Task<ResponsePtr> DebugOfflineConnectionManager::StartDungeon(const RequestPtr&)
{
    // The same answer that SendRequest gives to a request without a handler.
    co_return std::make_shared<SuccessResponse>();
}

// Sends the client's own rows back as the server's, whatever the request holds, whereas
// GetInventory sends none. Throws when no inventory is registered.
Task<ResponsePtr> DebugOfflineConnectionManager::Sync(const RequestPtr&)
{
    auto reply = std::make_shared<SyncResponse>();
    const auto inventory = Require(m_services.gameSystems->GetSystem<IInventoryManager>(), "an inventory");
    for (const InventoryRow& row : inventory->GetInstances())
    {
        // Cloned so that the reply does not share its rows with the live inventory; a null row
        // stays null.
        reply->inventoryItems.push_back(row != nullptr ? Fields::Clone(*row) : nullptr);
    }
    co_return reply;
}

} // namespace Core
