/*
 * Collects leaderboard points, decides when a participation is over and draws its reward. Points
 * go into the session data under a key made of board and participant, and wait there until
 * `TryGetDeltas` hands them over. `ClaimRewards` relies on `IsFinished`, picks the first tier the
 * rank meets and draws from its tree with a generator seeded from the participation. The things
 * drawn are added to the inventory before they are returned.
 */
#include "SharedLib/Leaderboards/LeaderboardManager.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "TypeModel/Definitions/CalendarData.h"

namespace Core
{

void LeaderboardManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&LeaderboardManager::m_gameDataRef);
    description.Inject(&LeaderboardManager::m_inventory);
    description.Inject(&LeaderboardManager::m_calendarService);
    description.Inject(&LeaderboardManager::m_probability);
}

namespace
{

// The board's id sits in the upper 32 bits of the participation id: 21474836489 is 5 * 2^32 + 9,
// so the board is 5.
std::int32_t LeaderboardIdOf(const LeaderboardParticipant& participant)
{
    return static_cast<std::int32_t>(participant.id >> 32);
}

std::int32_t PlayerIdOf(const LeaderboardParticipant& participant)
{
    // The cast drops the upper half and leaves the player's id, 9 in the example above.
    return static_cast<std::int32_t>(participant.id);
}

} // namespace

// With default services the two point methods already work, since they need only the session data;
// judging and claiming participations need the injected services.
LeaderboardManager::LeaderboardManager(IDataCenter* dataCenter) : LeaderboardManager(dataCenter, Services{}) {}

LeaderboardManager::LeaderboardManager(IDataCenter* dataCenter, const Services& services)
    : m_gameDataRef(services.gameDataRef), m_inventory(services.inventory), m_calendarService(services.calendarService),
      m_probability(services.probability)
{
    auto data = std::make_shared<LeaderboardSessionData>();
    // Without a data center the manager holds the session data in a reference of its own, so the
    // other methods need not tell the two cases apart.
    m_sessionData = dataCenter != nullptr ? dataCenter->CreateData<ILeaderboardSessionData>(std::move(data))
                                          : std::make_shared<DataRef<LeaderboardSessionData>>(std::move(data));
}

bool LeaderboardManager::TryGetDeltas(std::shared_ptr<LeaderboardPointDeltas>& deltas)
{
    return m_sessionData->Ref()->TryGetDeltas(deltas);
}

void LeaderboardManager::AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points)
{
    m_sessionData->Ref()->AddPoints(DeltaKey(leaderboardId, participantId), points);
}

Data::DefinitionPtr<Data::LeaderboardDefinition>
LeaderboardManager::DefinitionOf(const LeaderboardParticipant& participant) const
{
    return m_gameDataRef->Ref()->GetData<Data::LeaderboardDefinition>(LeaderboardIdOf(participant), false);
}

Data::DefinitionPtr<Data::CalendarData>
LeaderboardManager::CalendarOf(const Data::LeaderboardDefinition& leaderboard) const
{
    return m_gameDataRef->Ref()->GetData<Data::CalendarData>(leaderboard.calendar.str(), true);
}

bool LeaderboardManager::IsFinished(const LeaderboardParticipant& participant)
{
    // The server's flag comes first and settles the matter without a look at the game data.
    if (participant.finished)
    {
        return true;
    }
    const auto leaderboard = DefinitionOf(participant);
    if (leaderboard == nullptr)
    {
        // A board the data does not know has no calendar to end it; only the server's flag can.
        Debug::LogErrorF("LeaderboardManager found no leaderboard [{}] for PlayerID [{}]", LeaderboardIdOf(participant),
                         PlayerIdOf(participant));
        return false;
    }
    const auto calendar = CalendarOf(*leaderboard);
    if (m_calendarService->GetState(calendar.get()) != Calendar::CalendarState::Active)
    {
        return true;
    }
    const std::int64_t now = m_calendarService->GetTicksFromEpoch();
    // Compares periods, not times: joined in period 3 and now in period 4 means finished, even
    // though the calendar is active again.
    return m_calendarService->GetTickCountBetween(*calendar, participant.joinEpochMilliseconds) !=
           m_calendarService->GetTickCountBetween(*calendar, now);
}

std::optional<std::vector<Data::Obtainable>> LeaderboardManager::ClaimRewards(const LeaderboardParticipant& participant,
                                                                              ContextContainer& context)
{
    const auto leaderboard = DefinitionOf(participant);
    if (leaderboard == nullptr)
    {
        Debug::LogErrorF("LeaderboardManager refused a claim on leaderboard [{}], which the game data does not "
                         "hold. PlayerID [{}]",
                         LeaderboardIdOf(participant), PlayerIdOf(participant));
        return std::nullopt;
    }
    // Asked before anything is drawn, so an early claim grants nothing.
    if (!IsFinished(participant))
    {
        Debug::LogErrorF("LeaderboardManager tried to have rewards claimed but the leaderboard isn't finished! "
                         "PlayerID [{}] Leaderboard [{}]",
                         PlayerIdOf(participant), leaderboard->name.str());
        return std::nullopt;
    }
    if (leaderboard->rewards.empty())
    {
        return std::nullopt;
    }

    const auto calendar = CalendarOf(*leaderboard);
    if (calendar == nullptr)
    {
        return std::nullopt;
    }
    // Built from the period joined and the board's id, 3 + 5 = 8 for period 3 on board 5. The time
    // of the claim plays no part, so a late claim has the same seed as a prompt one.
    const std::int64_t seed = Math::WrappingAdd(
        m_calendarService->GetTickCountBetween(*calendar, participant.joinEpochMilliseconds), participant.id >> 32);
    CoreRandom random(seed);

    const Data::LeaderboardReward* tier = nullptr;
    // The first match wins, so the order of the tiers matters: a wide tier listed early hides the
    // narrower ones after it.
    for (const Data::LeaderboardReward& reward : leaderboard->rewards)
    {
        // A rank threshold, when present, decides alone and excludes its own value: 10 admits rank
        // 9 but not 10. Otherwise the percentage decides and includes its limit: a `rankPercent`
        // of 0.25 is 25 and meets a threshold of 25. A tier with neither matches nobody.
        const bool matches = reward.rankThreshold.has_value()
                                 ? participant.rank < *reward.rankThreshold
                                 : reward.rankPercentThreshold.has_value() &&
                                       participant.rankPercent * 100.0f <= *reward.rankPercentThreshold;
        if (matches)
        {
            tier = &reward;
            break;
        }
    }
    // A matching tier with no tree ends the claim; later tiers are not tried in its place.
    if (tier == nullptr || tier->rewardTree.empty())
    {
        return std::nullopt;
    }

    // Held in a local so that the game data outlives the draw, which takes it by reference.
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    std::vector<Data::Obtainable> drawn =
        m_probability->GenerateObtainables(tier->rewardTree.str(), context, *gameData, nullptr, &random, 1);
    const InventoryContext scope = m_inventory->GetContext();
    m_inventory->Add(drawn, context);
    return drawn;
}

} // namespace Core
