/*
 * Builds the sorted list of leaderboards and the player's own entry for the screen's model.
 * PopulateModelContext serves three triggers: a push, which first fetches the participations from
 * the server, a change of the session's participations, and a timer checked in OnUpdate. A rebuild
 * lowers targetUpdateTime to the nearest calendar change, and OnUpdate sets it back to NEVER
 * before it starts the next one. The participation listener is registered from push to pop. The
 * rebuild is a coroutine, so it resolves its handle again after suspending before it touches the
 * screen.
 */
#include "Scripts/Screens/Leaderboards/LeaderboardDisplayScreen.h"

#include <algorithm>
#include <tuple>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LeaderboardDisplayScreen, "Scripts.LeaderboardDisplayScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

namespace Keys = ModelBinding::DisplayKeys;

namespace
{
// A missing key and a value that cannot be converted both read as false, so such an entry sorts
// with the unfinished ones.
bool Flag(const Core::ValueMap& dictionary, std::string_view key)
{
    const auto found = dictionary.find(std::string(key));
    if (found == dictionary.end())
    {
        return false;
    }
    const auto flag = Core::ConvertValue<bool>(found->second);
    return flag.Ok() && flag.value;
}

// Falls back to 0 in the same two cases, which places the entry ahead of those in its group that
// have time left.
std::int64_t Number(const Core::ValueMap& dictionary, std::string_view key)
{
    const auto found = dictionary.find(std::string(key));
    if (found == dictionary.end())
    {
        return 0;
    }
    const auto number = Core::ConvertValue<std::int64_t>(found->second);
    return number.Ok() ? number.value : 0;
}
} // namespace

void LeaderboardDisplayScreen::Initialize()
{
    UIScreen::Initialize();
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    m_gameData = Actions::Optional<Core::DataRef<Core::Data::IGameData>>(*systems);
    m_sessionData = Actions::Optional<ModelBinding::SessionData>(*systems);
    m_calendarService = Actions::Optional<Core::Calendar::ICalendarService>(*systems);
    m_userManager = Actions::Optional<Core::IUserManager>(*systems);
    m_connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
    m_leaderboardManager = Actions::Optional<Core::ILeaderboardManager>(*systems);
}

std::int64_t LeaderboardDisplayScreen::PlayerId() const
{
    return m_connectionManager != nullptr ? m_connectionManager->storageData().userId.Value() : 0;
}

void LeaderboardDisplayScreen::OnPush()
{
    UIScreen::OnPush();
    static_cast<void>(PopulateModelContext(true));
    if (m_sessionData != nullptr)
    {
        m_sessionData->playerLeaderboardParticipation.Register(m_listener);
    }
}

void LeaderboardDisplayScreen::OnPop()
{
    if (m_sessionData != nullptr)
    {
        m_sessionData->playerLeaderboardParticipation.Unregister(m_listener);
    }
    // The next push rebuilds once more on its first frame.
    targetUpdateTime = 0.0F;
    UIScreen::OnPop();
}

void LeaderboardDisplayScreen::OnParticipationUpdated(const Participations&)
{
    // Passes false because a fetch ends by setting these same participations; asking the server
    // again from here would make each answer cause another request.
    static_cast<void>(PopulateModelContext(false));
}

void LeaderboardDisplayScreen::OnUpdate()
{
    UIScreen::OnUpdate();
    // NEVER means that no rebuild is due. The 0 left by OnPop is passed as soon as the clock is
    // above zero.
    if (targetUpdateTime >= NEVER || Manager().Clock().time <= targetUpdateTime)
    {
        return;
    }
    // Reset before the rebuild, which only lowers the value through std::min: a time already
    // passed would stay the minimum and start a rebuild on every frame.
    targetUpdateTime = NEVER;
    if (m_sessionData != nullptr && m_leaderboardManager != nullptr)
    {
        if (const Participations participations = m_sessionData->playerLeaderboardParticipation.Value())
        {
            for (const auto& participant : *participations)
            {
                // These are the session's own objects, held by shared pointers, so whoever else
                // reads the session's list sees the new flag too.
                participant->finished = m_leaderboardManager->IsFinished(*participant);
            }
        }
    }
    static_cast<void>(PopulateModelContext(false));
}

// When update is set but there is no connection manager, the list is built from the participations
// already in the session. A failed reply instead ends the call and leaves the model as it was.
Core::Task<> LeaderboardDisplayScreen::PopulateModelContext(bool update)
{
    const auto self = HandleAs<LeaderboardDisplayScreen>();
    const auto session = m_sessionData;
    const auto data = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (session == nullptr || data == nullptr || m_calendarService == nullptr)
    {
        co_return;
    }
    if (update && m_connectionManager != nullptr)
    {
        auto request = std::make_shared<Shared::NetMessages::LeaderboardParticipationRequest>();
        request->participantId = static_cast<std::int32_t>(PlayerId());
        const Core::ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
        const auto participation =
            std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipationResponse>(reply);
        if (participation == nullptr)
        {
            Core::Debug::LogError("LeaderboardDisplayScreen couldn't update due to a failed response");
            co_return;
        }
        if (self.Get() == nullptr)
        {
            co_return;
        }
        session->playerLeaderboardParticipation.SetValue(
            std::make_shared<std::vector<std::shared_ptr<Core::LeaderboardParticipant>>>(participation->participants));
    }
    LeaderboardDisplayScreen* screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    const auto entity = session->playerLoadout.Value();
    Core::ContextContainer* playerContext = entity != nullptr ? entity->context.Get() : nullptr;
    const Participations participations = session->playerLeaderboardParticipation.Value();
    std::vector<std::shared_ptr<const Core::Data::LeaderboardDefinition>> leaderboards;
    data->GetAllOfType(leaderboards);

    ModelBinding::DisplayList list = std::make_shared<std::vector<Core::Value>>();
    for (const auto& leaderboard : leaderboards)
    {
        const std::int32_t id = Core::GetID(leaderboard->name.str());
        std::shared_ptr<Core::LeaderboardParticipant> participant;
        if (participations != nullptr)
        {
            for (const auto& candidate : *participations)
            {
                // The upper half of a participant id is the board's id, so 12884901893 >> 32 gives
                // board 3. The cast to 32 bits matches the type of the id made from the
                // definition's name.
                if (static_cast<std::int32_t>(candidate->id >> 32) == id)
                {
                    participant = candidate;
                    break;
                }
            }
        }
        if (participant != nullptr && screen->m_leaderboardManager != nullptr)
        {
            participant->finished = screen->m_leaderboardManager->IsFinished(*participant);
        }
        const auto calendar = data->GetData<Core::Data::CalendarData>(leaderboard->calendar.str(), false);
        std::int64_t untilNext = 0;
        std::int64_t elapsed = 0;
        const auto state = screen->m_calendarService->GetState(calendar.get(), untilNext, elapsed);
        const bool active = state == Core::Calendar::CalendarState::Active;
        if (!active && participant == nullptr)
        {
            continue;
        }
        ModelBinding::DisplayDictionary entry =
            participant != nullptr
                ? co_await ModelBinding::ToModeContextConversions::ToModelContext(participant, playerContext)
                : co_await ModelBinding::ToModeContextConversions::ToModelContext(leaderboard, playerContext);
        // Resolved on each pass, since the conversion above may suspend and the screen can be
        // destroyed between two boards.
        screen = self.Get();
        if (screen == nullptr)
        {
            co_return;
        }
        // A running calendar with no next change would bring the rebuild back four times a second.
        if (active && untilNext > 0)
        {
            // untilNext is in milliseconds, the clock in seconds: at time 100 with 60000 left, the
            // target is 100 + 60 + 0.25 = 160.25. The quarter second puts the rebuild just after
            // the change, and std::min keeps the earliest of all boards.
            const double now = screen->Manager().Clock().time;
            screen->targetUpdateTime = std::min(
                screen->targetUpdateTime, static_cast<float>(now + static_cast<double>(untilNext) * 0.001 + 0.25));
        }
        list->push_back(Core::Value(entry));
    }
    // Finished participations first, then the soonest to end; the order of the data otherwise.
    struct Order
    {
        bool finished;
        std::int64_t untilNext;
        std::size_t index;
    };
    std::vector<Order> order;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // Each value in the list was pushed from a display dictionary, so the map is dereferenced
        // without a test. Anything else added to the list would break this.
        const auto& entry = **(*list)[i].GetMap();
        order.push_back({Flag(entry, Keys::IS_FINISHED), Number(entry, Keys::MILLISECONDS_UNTIL_NEXT), i});
    }
    // false orders before true, so negating the flag brings finished entries to the front. Rows of
    // unfinished 5000, finished 9000 and unfinished 2000 come out as the second, third and first.
    // std::sort is not stable, so the index decides between equal rows.
    std::sort(
        order.begin(), order.end(), [](const Order& a, const Order& b)
        { return std::tuple(!a.finished, a.untilNext, a.index) < std::tuple(!b.finished, b.untilNext, b.index); });
    ModelBinding::DisplayList sorted = std::make_shared<std::vector<Core::Value>>();
    for (const Order& entry : order)
    {
        sorted->push_back((*list)[entry.index]);
    }
    list = sorted;
    // Written before the user is looked up, so the list does not wait for that answer and stays on
    // show if no user comes back.
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue(LEADERBOARDS_KEY, Core::Value(list));
    }
    if (screen->m_userManager == nullptr)
    {
        co_return;
    }
    const Core::UserPtr user = co_await screen->m_userManager->GetUser(screen->PlayerId(), true);
    screen = self.Get();
    if (screen == nullptr || user == nullptr)
    {
        co_return;
    }
    const ModelBinding::DisplayDictionary player =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(user);
    // The conversion is one more point where the screen may have gone, hence the last look through
    // the handle.
    if ((screen = self.Get()) != nullptr && screen->modelContext() != nullptr)
    {
        screen->modelContext()->SetValue(PLAYER_KEY, Core::Value(player));
    }
}

} // namespace Scripts
