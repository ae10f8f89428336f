/*
 * Shows a leaderboard's definition and a page of its ranks through the screen's model. A board id,
 * found at push or delivered by a later key change, leads to Setup, which can write the
 * definition's values and then either reuses a cached page or requests one and turns it into rows.
 * Three maps form the cache: page and requested rank by participant id, tick count by board id.
 * They are filled together after a good reply and count only when all three have an entry. Setup
 * suspends along the way, so it goes through a handle to reach the screen afterwards.
 */
#include "Scripts/Screens/Leaderboards/LeaderboardDetailsScreen.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LeaderboardDetailsScreen, "Scripts.LeaderboardDetailsScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&LeaderboardDetailsScreen::rankRequestRange>("rankRequestRange", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
std::shared_ptr<Core::ValueMap> NewMap()
{
    return std::make_shared<Core::ValueMap>();
}
} // namespace

void LeaderboardDetailsScreen::Initialize()
{
    UIScreen::Initialize();
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    gameData = Actions::Optional<Core::DataRef<Core::Data::IGameData>>(*systems);
    sessionData = Actions::Optional<ModelBinding::SessionData>(*systems);
    connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
    utilityFunctions = Actions::Optional<Quarrin::UtilityFunctions>(*systems);
    calendarService = Actions::Optional<Core::Calendar::ICalendarService>(*systems);
}

std::int64_t LeaderboardDetailsScreen::PlayerId() const
{
    return connectionManager != nullptr ? connectionManager->storageData().userId.Value() : 0;
}

void LeaderboardDetailsScreen::OnPush()
{
    UIScreen::OnPush();
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    std::int32_t id = 0;
    if (model->SearchWithKey(LEADERBOARD_ID_KEY, id))
    {
        static_cast<void>(Setup(id, false));
    }
    // The flag keeps later pushes from registering the same handler again, as nothing here removes
    // it when the screen is popped.
    if (!registered)
    {
        registered = true;
        model->RegisterForKeyChanged(LEADERBOARD_ID_KEY,
                                     {this, &LeaderboardDetailsScreen::HandleLeaderboardIdUpdatedAsync});
    }
}

void LeaderboardDetailsScreen::HandleLeaderboardIdUpdatedAsync(const EngineLib::BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        static_cast<void>(SetupFromValue(eventData));
    }
}

// Takes the event by value so that the coroutine's frame owns a copy; the reference passed to the
// handler may no longer be valid once the await below resumes.
Core::Task<> LeaderboardDetailsScreen::SetupFromValue(EngineLib::BlackboardValueEventData eventData)
{
    const auto self = HandleAs<LeaderboardDetailsScreen>();
    const std::int32_t id = co_await eventData.UnBoxValueAsync<std::int32_t>(0, true);
    if (LeaderboardDetailsScreen* screen = self.Get())
    {
        co_await screen->Setup(id, true);
    }
}

// With buildRootContext the definition's values go into the model before the ranks; a push passes
// false and refreshes the ranks alone. A missing service or an unknown board id ends the call with
// the model untouched.
Core::Task<> LeaderboardDetailsScreen::Setup(std::int32_t leaderboardId, bool buildRootContext)
{
    const auto self = HandleAs<LeaderboardDetailsScreen>();
    const auto data = gameData != nullptr ? gameData->Ref() : nullptr;
    if (data == nullptr || sessionData == nullptr || calendarService == nullptr || connectionManager == nullptr)
    {
        co_return;
    }
    const auto definition = data->GetData<Core::Data::LeaderboardDefinition>(leaderboardId);
    if (definition == nullptr)
    {
        co_return;
    }
    // Local copies of the shared pointers keep these services alive across the awaits, even if the
    // screen that holds them is destroyed meanwhile.
    const auto session = sessionData;
    const auto calendars = calendarService;
    const auto connection = connectionManager;
    const auto entity = session->playerLoadout.Value();
    if (buildRootContext)
    {
        const ModelBinding::DisplayDictionary root = co_await ModelBinding::ToModeContextConversions::ToModelContext(
            definition, entity != nullptr ? entity->context.Get() : nullptr);
        LeaderboardDetailsScreen* screen = self.Get();
        if (screen == nullptr)
        {
            co_return;
        }
        if (EngineLib::ModelContext* model = screen->modelContext())
        {
            model->SetValues(*root);
        }
    }
    // A participant id carries the board id in its upper 32 bits and the player id in its lower
    // 32: player 5 on board 3 gives 3 * 4294967296 + 5 = 12884901893. The mask keeps higher bits
    // of the player id out of the board's half.
    const std::int64_t key = (PlayerId() & 0xffffffff) | (static_cast<std::int64_t>(leaderboardId) << 32);
    const auto calendar = data->GetData<Core::Data::CalendarData>(definition->calendar.str(), false);
    // A board without a calendar counts as tick 0 both here and when the page is stored, so its
    // cached page does not expire with time.
    const std::int64_t ticks = calendar != nullptr ? calendars->GetTotalTickCount(*calendar) : 0;
    std::shared_ptr<Core::LeaderboardParticipant> own;
    if (const auto participations = session->playerLeaderboardParticipation.Value())
    {
        for (const auto& participant : *participations)
        {
            if (participant->id == key)
            {
                own = participant;
            }
        }
    }

    // This value remains when the player has no participation, and also when the rank equals the
    // cached one but the tick count has moved on. A player now at rank 41 with 38 in the cache
    // asks around 41 instead.
    std::int32_t rankRequest = TOP_RANK;
    const auto cachedRank = rankByParticipantId.find(key);
    const auto cachedPage = participantsById.find(key);
    const auto cachedTicks = ticksByLeaderboardId.find(leaderboardId);
    const bool cached = cachedRank != rankByParticipantId.end() && cachedPage != participantsById.end() &&
                        cachedTicks != ticksByLeaderboardId.end() &&
                        session->playerLeaderboardParticipation.Value() != nullptr;
    if (cached && own != nullptr && own->rank == cachedRank->second)
    {
        if (cachedTicks->second == ticks)
        {
            const ModelBinding::DisplayList rows = co_await Rows(cachedPage->second);
            if (LeaderboardDetailsScreen* screen = self.Get(); screen != nullptr && screen->modelContext() != nullptr)
            {
                screen->modelContext()->SetValue(RANKS_KEY, Core::Value(rows));
            }
            co_return;
        }
        // A new period: the old rank means nothing any more.
    }
    else if (own != nullptr)
    {
        rankRequest = own->rank;
    }

    auto request = std::make_shared<Shared::NetMessages::LeaderboardParticipantsRequest>();
    request->leaderboardId = leaderboardId;
    request->rank = rankRequest;
    request->range = rankRequestRange;
    const Core::ResponsePtr reply = co_await connection->SendRequest(request);
    const auto page = std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipantsResponse>(reply);
    LeaderboardDetailsScreen* screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    // The cast gives null for an empty reply and for a reply of another type. Returning here
    // leaves the three maps as they were, so a failure is not cached as a page.
    if (page == nullptr)
    {
        Core::Debug::LogError(
            "LeaderboardDetails asked for participants but failed to get an appropriate response from the server");
        co_return;
    }
    const ModelBinding::DisplayList rows = co_await screen->Rows(page->participants);
    // Rows may suspend as well, so the pointer obtained before it cannot be reused unchecked.
    if ((screen = self.Get()) == nullptr)
    {
        co_return;
    }
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue(RANKS_KEY, Core::Value(rows));
    }
    // Keeps the rank that was asked for, not one taken from the reply, because the cache test
    // compares it with own->rank. After a TOP_RANK request, a player at rank 12 therefore misses
    // the cache next time and gets the page around 12.
    screen->rankByParticipantId[key] = rankRequest;
    screen->participantsById[key] = page->participants;
    // The count is read again because the period may have advanced while the request was under
    // way.
    screen->ticksByLeaderboardId[leaderboardId] = calendar != nullptr ? calendars->GetTotalTickCount(*calendar) : 0;
}

Core::Task<ModelBinding::DisplayList> LeaderboardDetailsScreen::Rows(Participants participants) const
{
    // The cast yields null for a missing manager as well as for any other kind, so just the debug
    // offline manager takes the local conversion, which makes up the names itself.
    if (dynamic_cast<const Core::DebugOfflineConnectionManager*>(connectionManager.get()) != nullptr)
    {
        co_return FromRanksToModelContext(participants);
    }
    co_return co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(participants));
}

ModelBinding::DisplayList LeaderboardDetailsScreen::FromRanksToModelContext(const Participants& participants) const
{
    auto rows = std::make_shared<std::vector<Core::Value>>();
    // Players are compared by the lower 32 bits alone, the half of the participant id that Setup
    // fills from PlayerId.
    const std::int64_t player = PlayerId() & 0xffffffff;
    for (const auto& participant : participants)
    {
        const std::int64_t participantId = participant->id & 0xffffffff;
        std::string name = "[b]" + Core::Data::GameText::Get(PLAYER_NAME_ID) + "[-]";
        if (participantId != player && utilityFunctions != nullptr)
        {
            Core::CoreRandom random(static_cast<std::int32_t>(participantId));
            name = utilityFunctions->GetRandomName(random);
        }
        auto user = NewMap();
        user->emplace("userName", Core::Value(name));
        auto row = NewMap();
        row->emplace("Player", Core::Value(user));
        // Ranks count from zero, so rank 0 is shown as 1.
        row->emplace("Rank", Core::Value(Core::Data::GameText::GetAmountStringOf(participant->rank + 1)));
        row->emplace("Points", Core::Value(Core::Data::GameText::GetAmountStringOf(participant->points)));
        // rankPercent is a fraction: 0.125 is shown as 12.50%.
        row->emplace("RankPercent",
                     Core::Value(Core::Format("{0:N2}", static_cast<double>(participant->rankPercent) * 100.0) + "%"));
        // Parity is taken from the zero-based rank, which makes this true for the displayed places
        // 1, 3 and 5.
        row->emplace("IsRankOdd", Core::Value(participant->rank % 2 == 0));
        row->emplace("IsFinished", Core::Value(participant->finished));
        rows->push_back(Core::Value(row));
    }
    return rows;
}

} // namespace Scripts
