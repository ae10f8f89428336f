/*
 * Runs the screen on which a player sees a standing on the PvP board, refreshes a list of
 * opponents and starts a challenge. Initialize gathers the services, and OnPush starts Open, which
 * reads the prices and the refresh interval before it loads the list, the standing and the
 * player's own entry. Results reach the view as named values in the model context, where
 * RefreshCostStates also keeps the prices and the free-refresh countdown current. Tasks that wait
 * on the server hold the services by shared pointer and the screen only by handle, which they look
 * up again after a wait.
 */
#include "Scripts/Screens/PvP/PVPScreen.h"

#include "Scripts/Screens/PvP/PVPScreenServices.h"

#include <cmath>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/PvP/PvPFight.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/FrameRoutine.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/States/DeltaTime.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Scripts
{

// The strings are the names under which the field and the four button operations are registered,
// so renaming a member here means checking whatever refers to it by name.
QUARRIN_DEFINE_COMPONENT(
    PVPScreen, "Scripts.PVPScreen", UIScreen, QUARRIN_FIELDS(Field<&PVPScreen::m_pvpAesthetic>("m_pvpAesthetic", 0)),
    QUARRIN_OPERATIONS(Operation<&PVPScreen::RefreshButtonPressed>("RefreshButtonPressed"),
                       Operation<&PVPScreen::PaidRefreshButtonPressed>("PaidRefreshButtonPressed"),
                       Operation<&PVPScreen::SelectUser>("SelectUser"),
                       Operation<&PVPScreen::ChallengeUserButtonPressed>("ChallengeUserButtonPressed")))

namespace
{
using Conversions = ModelBinding::ToModeContextConversions;
using Participant = std::shared_ptr<Core::LeaderboardParticipant>;

// The three cost names are tuning variables whose string value names an ObtainablesDefinition, so
// a price takes two look-ups. REFRESH_SECONDS is different: it names a PlayerVariable record
// directly.
constexpr const char* ENTRY_COST = "PvPEntryCost";
constexpr const char* PREMIUM_ENTRY_COST = "PvPEntryCostPremium";
constexpr const char* REFRESH_COST = "PvPRefreshListCostPremium";
constexpr const char* REFRESH_SECONDS = "PvPChallengeListRefreshSeconds";

// Builds the id under which the session and the server's replies file a participant: board id in
// the high 32 bits, user id in the low 32.
std::int64_t Key(std::int64_t userId)
{
    // For user 5 on a board with id 3 this gives (3 << 32) | 5 = 12884901893. The mask keeps the
    // upper bits of the 64-bit user id out of the board's half; ClaimRewards splits the key again
    // the same way.
    return (userId & 0xffffffff) | (static_cast<std::int64_t>(Core::GetID(PVPScreen::PVP_BOARD)) << 32);
}

/// Writes the value of a conversion into the screen's context when it arrives, if the screen is still there.
template <typename T>
Core::Task<> WriteWhenDone(Engine::Handle<EngineLib::ModelContext> model, std::string key, Core::Task<T> conversion)
{
    // The handle and the key are taken by value because the caller does not wait for this task.
    // The handle is resolved only after the wait, as the context may have gone by then.
    T value = co_await conversion;
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(key, Core::Value(value));
    }
}

} // namespace

// The function-local static is one log for the whole process, so its entries outlast the screens
// and the challenges that wrote them.
std::vector<PVPScreen::Replay>& PVPScreen::Services::ReplayLog()
{
    static std::vector<PVPScreen::Replay> replays;
    return replays;
}

// Null when the session has no loadout; ClaimRewards then puts an empty container in its place.
Core::ContextContainer* PVPScreen::Services::LoadoutContext(const ModelBinding::SessionData& session)
{
    const auto loadout = session.playerLoadout.Value();
    return loadout != nullptr ? loadout->context.Get() : nullptr;
}

const std::vector<PVPScreen::Replay>& PVPScreen::Replays()
{
    return Services::ReplayLog();
}

void PVPScreen::Initialize()
{
    UIScreen::Initialize();
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    // Without the systems m_services stays null, which is why the entry points test it before they
    // touch a service.
    if (systems == nullptr)
    {
        return;
    }
    m_services = std::make_shared<Services>();
    Services& s = *m_services;
    s.systems = systems;
    // A service that is not found does not stop the set-up here; OnPush asks Complete() before it
    // opens. The leaderboard manager, user manager and scheduler are tested for null again where
    // they are used.
    s.sessionData = Actions::Optional<ModelBinding::SessionData>(*systems);
    s.utilityFunctions = Actions::Optional<Quarrin::UtilityFunctions>(*systems);
    s.pvpManager = Actions::Optional<Core::IPVPManager>(*systems);
    s.inventoryManager = Actions::Optional<Core::IInventoryManager>(*systems);
    s.gameData = Actions::Optional<Core::DataRef<Core::Data::IGameData>>(*systems);
    s.connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
    s.userManager = Actions::Optional<Core::IUserManager>(*systems);
    s.leaderboardManager = Actions::Optional<Core::ILeaderboardManager>(*systems);
    s.calendar = Actions::Optional<Core::Calendar::ICalendarService>(*systems);
    s.transitions = Actions::Optional<ITransitionManager>(*systems);
    s.scheduler = Actions::Optional<Core::IBehaviourUtility>(*systems);
    s.stages = Actions::Optional<IStageManager>(*systems);
    s.screens = Actions::Optional<IScreenManager>(*systems);
    s.catalog = Actions::Optional<EngineLib::IAssetCatalogManager>(*systems);
}

// Falls back to 0 when there is no connection manager to ask.
std::int64_t PVPScreen::PlayerId() const
{
    return m_services != nullptr && m_services->connectionManager != nullptr
               ? m_services->connectionManager->storageData().userId.Value()
               : 0;
}

// Like LastFreeRefreshMilliseconds and Cost, this uses the services without testing them, so
// callers must have checked Complete() first.
std::int64_t PVPScreen::NowMilliseconds() const
{
    return m_services->calendar->GetTicksFromEpoch();
}

std::int64_t PVPScreen::LastFreeRefreshMilliseconds() const
{
    const Core::DateTime last = m_services->pvpManager->StorageData().lastFreeGenerationTimestamp;
    // Moves the tick count to the epoch and scales it to milliseconds, so that it can be compared
    // with NowMilliseconds. The integer division drops the part below a millisecond.
    return (last.ticks - Core::DateTime::EPOCH_TICKS) / Core::DateTime::TICKS_PER_MILLISECOND;
}

// Resolves a tuning name to its cost record and converts the record's entries with the player's
// boosts. A missing record is logged and gives an empty list, not a failure.
std::vector<Core::Data::Obtainable> PVPScreen::Cost(std::string_view key) const
{
    const auto data = m_services->gameData->Ref();
    const std::string name = data->GetGlobalTuning()->GetVariable<std::string>(key);
    const auto definition = data->GetData<Core::Data::ObtainablesDefinition>(name, false);
    if (definition == nullptr)
    {
        Core::Debug::LogError(Core::Format("The PvP cost {0} names no cost record \"{1}\"", key, name));
        return {};
    }
    return Core::Data::DictionaryExtensions::Convert(definition->obtainables, *m_services->Boosts());
}

void PVPScreen::OnPush()
{
    UIScreen::OnPush();
    if (m_services == nullptr || !m_services->Complete())
    {
        Core::Debug::LogError("The PvP screen is missing the services it needs");
        return;
    }
    // The task is not awaited, so OnPush returns while Open is still loading, and Open must cope
    // with the screen going away meanwhile.
    static_cast<void>(Open());
}

Core::Task<> PVPScreen::Open()
{
    // The handle does not keep the screen alive. After a wait the code must use the pointer
    // freshly taken from it, never `this`, because the screen may be gone by then.
    const auto self = HandleAs<PVPScreen>();
    const auto services = m_services;
    challengeCosts = Cost(ENTRY_COST);
    challengeCostsPremium = Cost(PREMIUM_ENTRY_COST);
    refreshListCost = Cost(REFRESH_COST);
    const auto variable =
        services->gameData->Ref()->GetData<Core::Data::PlayerVariable>(std::string_view(REFRESH_SECONDS), false);
    // Starts from 0 so that a missing or empty variable leaves no interval: the next free refresh
    // then falls due as soon as the clock passes the last one.
    m_refreshSeconds = 0;
    if (variable != nullptr && variable->Number.has_value())
    {
        // The boosted value is cut to whole seconds, so 59.9 becomes 59.
        m_refreshSeconds = static_cast<std::int64_t>(std::trunc(services->Boosts()->GetValue(*variable->Number)));
    }
    // Must follow the costs and the interval, which it reads. Running it before the fetch shows
    // the prices while the list is still loading.
    RefreshCostStates();
    co_await Refresh(services->pvpManager->GetAvailablePlayersList(), false);
    if (self.Get() == nullptr)
    {
        co_return;
    }
    Participant personal = co_await GetPVPLeaderboardParticipant(PlayerId());
    PVPScreen* screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    if (personal == nullptr)
    {
        Core::Debug::LogError("Attempting to go into PVP without being a part of the PVP leaderboard");
        screen->StartRoutine(screen->CloseWhenShown());
        co_return;
    }
    // A standing kept from an earlier answer may date from before its period ended.
    if (!personal->finished && services->leaderboardManager != nullptr)
    {
        // The participant may be the very object the session keeps, so this flag is then updated
        // there as well.
        personal->finished = services->leaderboardManager->IsFinished(*personal);
    }
    if (personal->finished)
    {
        // ClaimRewards resets this same object in place, so the code below goes on with the fresh
        // standing and needs no second look-up.
        co_await screen->ClaimRewards(personal);
        if ((screen = self.Get()) == nullptr)
        {
            co_return;
        }
    }
    Core::ContextContainer* loadout = Services::LoadoutContext(*services->sessionData);
    const ModelBinding::DisplayDictionary standing = co_await Conversions::ToModelContext(personal, loadout);
    if ((screen = self.Get()) == nullptr)
    {
        co_return;
    }
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->SetValue("Leaderboard", Core::Value(standing));
    }
    auto own = std::make_shared<Shared::DTO::ChallengeableUserData>();
    own->userId = screen->PlayerId();
    own->ranking = personal->rank;
    own->rating = personal->points;
    own->leaderboardParticipant = personal;
    if (services->userManager != nullptr)
    {
        own->user = co_await services->userManager->GetUser(own->userId, true);
    }
    if ((screen = self.Get()) == nullptr)
    {
        co_return;
    }
    // Stored only once the user record has been asked for, so StartChallenge sees either no entry
    // at all or one that is filled in.
    screen->m_self = own;
    const ModelBinding::DisplayDictionary selfDictionary = co_await Conversions::ToModelContext(own);
    if ((screen = self.Get()) != nullptr && screen->modelContext() != nullptr)
    {
        screen->modelContext()->SetValue("Self", Core::Value(selfDictionary));
    }
}

Engine::Routine PVPScreen::CloseWhenShown()
{
    // Only this screen closes, and only once its own push has been shown: another screen pushed later is
    // never taken for it.
    while (!isPushed())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    IScreenStack* layer = Alerts::Layer(currentLayer);
    // The screen may have left the layer by now, so its presence is checked before anything is
    // popped.
    if (layer != nullptr && layer->ContainsScreen(*this))
    {
        layer->PopAllScreensAbove(*this, true);
    }
}

void PVPScreen::OnPop()
{
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->ClearValue("Selected");
    }
    m_selected = {};
    // Ends the countdown and a pending CloseWhenShown, both of which run as routines of this
    // screen. Tasks such as Open rely on their handle checks instead.
    StopAllRoutines();
    UIScreen::OnPop();
}

Core::Task<> PVPScreen::Refresh(Core::Task<std::vector<Core::ChallengeableUser>> fetch, bool skipLoadingState)
{
    const auto self = HandleAs<PVPScreen>();
    if (!skipLoadingState && modelContext() != nullptr)
    {
        modelContext()->SetValue("State", Core::Value(std::string("Loading")));
    }
    const std::vector<Core::ChallengeableUser> list = co_await fetch;
    PVPScreen* screen = self.Get();
    if (screen == nullptr || screen->modelContext() == nullptr)
    {
        co_return;
    }
    if (!list.empty())
    {
        // The conversion is awaited before the state changes, so "Loading" stays up until the
        // players are ready. "Populated" and the list are then written with no wait between them.
        const ModelBinding::DisplayList players = co_await Conversions::ToModelContext(list);
        if ((screen = self.Get()) == nullptr || screen->modelContext() == nullptr)
        {
            co_return;
        }
        screen->modelContext()->SetValue("State", Core::Value(std::string("Populated")));
        screen->modelContext()->SetValue("AvailablePlayers", Core::Value(players));
    }
    else
    {
        // "AvailablePlayers" is left as it was, so the view must go by "State" to know that there
        // is nobody to show.
        screen->modelContext()->SetValue("State", Core::Value(std::string("Empty")));
    }
    // The fetch may have moved the time of the last free refresh, so the prices and the countdown
    // are worked out again.
    screen->RefreshCostStates();
}

Core::Task<> PVPScreen::Refresh(std::function<Fetch()> fetchStrategy, bool skipLoadingState)
{
    // The strategy is called right here, before this function returns, so the function object need
    // not outlive the call. The other overload does the waiting.
    return Refresh(fetchStrategy(), skipLoadingState);
}

// Recomputes what the view shows about prices and the free refresh, and restarts the countdown. It
// can be called repeatedly, and it returns without effect while the context or the services are
// missing.
void PVPScreen::RefreshCostStates()
{
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr || m_services == nullptr || !m_services->Complete())
    {
        return;
    }
    const std::int64_t last = LastFreeRefreshMilliseconds();
    // With the last refresh at 1,000,000 ms and an interval of 3600 seconds, next is 4,600,000.
    // The comparison is strict, so the refresh becomes free at 4,600,001.
    const std::int64_t next = last + m_refreshSeconds * 1000;
    const std::int64_t now = NowMilliseconds();
    const bool free = now > next;
    const auto handle = model->HandleAs<EngineLib::ModelContext>();
    const auto boosts = m_services->Boosts();
    const auto data = m_services->gameData->Ref();
    // Fetches the unconverted records, unlike Cost, because the display conversions below are
    // given the boosts themselves.
    const auto definitionOf = [&](const char* key)
    {
        return data->GetData<Core::Data::ObtainablesDefinition>(data->GetGlobalTuning()->GetVariable<std::string>(key),
                                                                false);
    };
    const auto refresh = definitionOf(REFRESH_COST);
    if (refresh == nullptr || refresh->obtainables.empty())
    {
        Core::Debug::LogError("The PvP paid refresh has no cost");
    }
    else
    {
        // Only the first entry is shown as the refresh price, and the check for an empty record
        // above is what makes front() valid.
        static_cast<void>(
            WriteWhenDone(handle, "RefreshCost", Conversions::ToModelContext(refresh->obtainables.front(), boosts)));
    }
    model->SetValue("FreeRefreshAvailable", Core::Value(free));
    model->SetValue("RefreshState", Core::Value(std::string(free ? "Free" : "Paid")));
    if (const auto entry = definitionOf(ENTRY_COST))
    {
        static_cast<void>(WriteWhenDone(handle, "CostList", Conversions::ToModelContext(entry->obtainables, boosts)));
    }
    if (const auto premium = definitionOf(PREMIUM_ENTRY_COST))
    {
        static_cast<void>(
            WriteWhenDone(handle, "PremiumCosts", Conversions::ToModelContext(premium->obtainables, boosts)));
    }
    // Uses the premium price that Open stored, so it is meaningful only after Open has read the
    // costs.
    model->SetValue("CanAffordPremium", Core::Value(m_services->inventoryManager->CanAfford(challengeCostsPremium)));
    // Stops the earlier countdown first, so that repeated calls leave at most one running.
    StopRoutine(m_refreshTimer);
    if (free)
    {
        model->ClearValue("FreeRefreshTimeRemaining");
        return;
    }
    model->SetValue("FreeRefreshTimeRemaining", Core::Value(std::make_shared<ModelBinding::DeltaTime>(last, next)));
    // Dividing by a double keeps the fraction: 90,500 ms left gives a wait of 90.5 seconds.
    m_refreshTimer = StartRoutine(RefreshCostsWhenFree(static_cast<double>(next - now) / 1000.0));
}

Engine::Routine PVPScreen::RefreshCostsWhenFree(double seconds)
{
    co_yield Engine::Waits::Seconds{seconds};
    // The clock of the time of day and the frames' clock may drift apart; wait for the first to agree.
    while (NowMilliseconds() <= LastFreeRefreshMilliseconds() + m_refreshSeconds * 1000)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    // Cleared first because RefreshCostStates stops whatever m_refreshTimer names, which would
    // otherwise be this routine while it is running.
    m_refreshTimer = {};
    RefreshCostStates();
}

void PVPScreen::RefreshButtonPressed()
{
    // The interval is tested again at the press rather than taken from the displayed state, by the
    // same strict rule: at exactly the due millisecond it is not yet free.
    if (m_services == nullptr || !m_services->Complete() ||
        NowMilliseconds() <= LastFreeRefreshMilliseconds() + m_refreshSeconds * 1000)
    {
        return;
    }
    // The lambda captures the manager, not the screen, so it does not depend on the screen's
    // lifetime.
    const auto pvp = m_services->pvpManager;
    static_cast<void>(Refresh(
        std::function<Fetch()>([pvp] { return pvp->RefreshAvailablePlayersList(Core::FetchType::FreeRefresh); }),
        false));
    // Does not wait for the fetch; Refresh makes the same call again once the list has arrived.
    RefreshCostStates();
}

void PVPScreen::PaidRefreshButtonPressed()
{
    if (m_services == nullptr || !m_services->Complete())
    {
        return;
    }
    // The whole stored price is tested here, and no fetch starts unless the test passes.
    if (Actions::TestAffordability(*m_services->systems, refreshListCost, nullptr, {}))
    {
        const auto pvp = m_services->pvpManager;
        static_cast<void>(Refresh(
            std::function<Fetch()>([pvp] { return pvp->RefreshAvailablePlayersList(Core::FetchType::PaidRefresh); }),
            false));
    }
}

void PVPScreen::SelectUser(EngineLib::ModelContext* context)
{
    // A null context empties the selection, after which ChallengeUserButtonPressed returns at
    // once.
    m_selected =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
    if (EngineLib::ModelContext* model = modelContext(); model != nullptr && context != nullptr)
    {
        // The item's own entries, not a copy: what the list item comes to show, "Selected" shows too.
        model->SetValue("Selected", Core::Value(context->Blackboard()));
    }
}

// Starts the challenge at the normal price if the player can afford it, and otherwise offers the
// premium price through a popup.
void PVPScreen::ChallengeUserButtonPressed()
{
    EngineLib::ModelContext* selected = m_selected.Get();
    if (selected == nullptr || m_services == nullptr || !m_services->Complete())
    {
        return;
    }
    // A copy, unlike the "Selected" value: the challenge must keep the opponent as chosen even if
    // the list item later changes or disappears.
    auto opponent = std::make_shared<Core::ValueMap>(selected->GetBlackboardCopy());
    std::int64_t userId = 0;
    if (!selected->SearchWithKey("userId", userId))
    {
        Core::Debug::LogError("Could not find userId in model context to challenge", Core::Value(opponent));
        return;
    }
    if (m_services->inventoryManager->CanAfford(challengeCosts))
    {
        static_cast<void>(StartChallenge(userId, opponent));
        return;
    }
    IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
    if (layer == nullptr)
    {
        return;
    }
    const auto self = HandleAs<PVPScreen>();
    const auto premium = challengeCostsPremium;
    const auto inventory = m_services->inventoryManager;
    // Captures values and a handle because it runs later, from the popup. The screen and the
    // premium price are both checked at that moment, since either answer may have changed while
    // the popup was open.
    std::function<void()> premiumAction = [self, userId, opponent, premium, inventory]
    {
        PVPScreen* screen = self.Get();
        if (screen != nullptr && inventory->CanAfford(premium))
        {
            static_cast<void>(screen->StartChallenge(userId, opponent));
        }
    };
    const auto costs = challengeCosts;
    const auto origin = modelContext() != nullptr ? modelContext()->HandleAs<EngineLib::ModelContext>()
                                                  : Engine::Handle<EngineLib::ModelContext>();
    layer->PushScreen<ResourceMissingScreen>([costs, premiumAction, origin](ResourceMissingScreen& popup)
                                             { popup.Setup(costs, premiumAction, origin.Get()); });
}

Core::Task<> PVPScreen::StartChallenge(std::int64_t userId, std::shared_ptr<Core::ValueMap> opponent)
{
    // What is needed from the screen is copied before the first wait, so the challenge can go on
    // after the screen has gone.
    const auto self = HandleAs<PVPScreen>();
    const auto services = m_services;
    const std::string arenaLook = m_pvpAesthetic;
    const Participant previous = co_await GetPVPLeaderboardParticipant(PlayerId());
    if (previous == nullptr)
    {
        // Without a standing there is nothing to compare the result with, and the server would refuse.
        Core::Debug::LogError("Attempting to challenge without being a part of the PVP leaderboard");
        co_return;
    }
    PVPScreen* screen = self.Get();
    std::shared_ptr<Core::ValueMap> selfDictionary;
    // If the screen has gone or its own entry is not loaded yet, the dictionary stays null and the
    // challenge still starts.
    if (screen != nullptr && screen->m_self != nullptr)
    {
        selfDictionary = co_await Conversions::ToModelContext(screen->m_self);
    }
    // The standing may be shared with the session and change during the fight. Copying its fields
    // keeps the figures from before the challenge for comparison with the result.
    Core::LeaderboardParticipant copy;
    copy.id = previous->id;
    copy.finished = previous->finished;
    copy.points = previous->points;
    copy.joinEpochMilliseconds = previous->joinEpochMilliseconds;
    copy.rank = previous->rank;
    copy.rankPercent = previous->rankPercent;
    Engine::Routine routine = ChallengeUserRoutine(services, arenaLook, userId, copy, opponent, selfDictionary);
    // The routine pops this screen, so it never runs as one of the screen's own.
    if (services->scheduler != nullptr)
    {
        services->scheduler->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(std::move(routine)));
    }
    else if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        manager->StartRoutine(std::move(routine));
    }
}

// Tries the session's known participants first, then a page of the board, then a request for the
// one player. The result may be the session's own object, so changes to it are seen there; an
// answer from the server is not stored in the session here.
Core::Task<Participant> PVPScreen::GetPVPLeaderboardParticipant(std::int64_t userId)
{
    const auto services = m_services;
    const std::int64_t key = Key(userId);
    if (const auto known = services->sessionData->leaderboardParticipantsById.Value())
    {
        if (const auto found = known->find(key); found != known->end() && found->second != nullptr)
        {
            co_return found->second;
        }
    }
    auto page = std::make_shared<Shared::NetMessages::LeaderboardParticipantsRequest>();
    page->leaderboardId = Core::GetID(PVP_BOARD);
    page->rank = 2147483647;
    page->range = 10;
    const Core::ResponsePtr pageReply = co_await services->connectionManager->SendRequest(page);
    if (const auto participants =
            std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipantsResponse>(pageReply))
    {
        for (const Participant& participant : participants->participants)
        {
            // A participant's id is the combined key, not the bare user id, so the comparison must
            // use Key's value.
            if (participant != nullptr && participant->id == key)
            {
                co_return participant;
            }
        }
    }
    // A page that does not hold the player says nothing of the player: ask for the player alone.
    auto single = std::make_shared<Shared::NetMessages::LeaderboardParticipantRequest>();
    single->leaderboardId = Core::GetID(PVP_BOARD);
    // This request carries the board separately and therefore takes the bare user id, narrowed to
    // 32 bits.
    single->participantId = static_cast<std::int32_t>(userId);
    const Core::ResponsePtr singleReply = co_await services->connectionManager->SendRequest(single);
    const auto one = std::dynamic_pointer_cast<Shared::NetMessages::LeaderboardParticipantResponse>(singleReply);
    // Null covers both a reply of another type and a reply without a participant; Open and
    // StartChallenge treat it as having no standing.
    co_return one != nullptr ? one->participant : nullptr;
}

Core::Task<> PVPScreen::ClaimRewards(Participant personal)
{
    const auto services = m_services;
    ModelBinding::SessionData& session = *services->sessionData;
    // Lives as long as this task and serves as the loadout when the session has none, since the
    // call below needs a reference.
    Core::ContextContainer detached;
    Core::ContextContainer* loadout = Services::LoadoutContext(session);
    std::optional<std::vector<Core::Data::Obtainable>> rewards;
    if (services->leaderboardManager != nullptr)
    {
        // Worked out before the server is asked; the popup shows these rewards only if the server
        // confirms the claim.
        rewards = services->leaderboardManager->ClaimRewards(*personal, loadout != nullptr ? *loadout : detached);
    }
    auto request = std::make_shared<Shared::NetMessages::LeaderboardClaimRewardsRequest>();
    // Splits the combined key: 12884901893 gives participant 5 and, shifted right by 32, board 3.
    request->participantId = static_cast<std::int32_t>(personal->id & 0xffffffff);
    request->leaderboardId = static_cast<std::int32_t>(personal->id >> 32);
    const Core::ResponsePtr reply = co_await services->connectionManager->SendRequest(request);
    if (std::dynamic_pointer_cast<Core::SuccessResponse>(reply) != nullptr)
    {
        if (const auto known = session.leaderboardParticipantsById.Value())
        {
            // Dropping the known entry makes the next look-up ask the server instead of returning
            // the finished standing.
            known->erase(personal->id);
        }
        const auto leaderboard = services->gameData->Ref()->GetData<Core::Data::LeaderboardDefinition>(
            static_cast<std::int32_t>(personal->id >> 32), false);
        std::string name;
        if (leaderboard != nullptr)
        {
            const auto package =
                services->gameData->Ref()->GetData<Core::Data::DisplayPackageData>(leaderboard->name.str(), false);
            // Without a board record or a name entry the name stays empty, and the popup is still
            // shown.
            if (ModelBinding::Conversions::HasPackageEntry(package.get(), "locNameId"))
            {
                name = Core::Data::GameText::Get(ModelBinding::Conversions::PackageEntry(package.get(), "locNameId"));
            }
        }
        const ModelBinding::DisplayList shown =
            co_await Conversions::ToModelContext(rewards.value_or(std::vector<Core::Data::Obtainable>{}));
        if (IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME))
        {
            ScreenRequest popup = ScreenRequest::Named(REWARD_POPUP);
            // Ranks count from 0, so the top rank, 0, is shown as 1.
            const std::string rank = Core::Data::GameText::GetAmountStringOf(personal->rank + 1);
            // The strings and the list are captured by value because the setup may run after this
            // point, and it must not refer back to the task.
            popup.setup = [rank, name, shown](UIScreen& screen)
            {
                if (EngineLib::ModelContext* model = screen.modelContext())
                {
                    model->SetValue("Rank", Core::Value(rank));
                    model->SetValue("LeaderboardName", Core::Value(name));
                    model->SetValue("Rewards", Core::Value(shown));
                }
                screen.transitioner().Skip();
            };
            co_await layer->PushScreen(std::move(popup));
        }
        if (const auto participations = session.playerLeaderboardParticipation.Value())
        {
            std::erase_if(*participations, [&](const Participant& entry) { return entry->id == personal->id; });
            // Erasing inside the held list does not replace the value, so the change has to be
            // announced by hand.
            session.playerLeaderboardParticipation.InvokeOnValueChanged();
        }
        Actions::RefreshInventoryViews(*services->systems);
    }
    // Puts the shared object into its starting state; Open displays it next, and finished must be
    // false for it not to count as claimable again.
    personal->rank = -1;
    personal->points = 1000;
    personal->finished = false;
    personal->rankPercent = 1.0F;
    // Waits for the list request to finish but drops the players it returns; the list on the
    // screen is not changed here.
    co_await services->pvpManager->GetAvailablePlayersList();
}

} // namespace Scripts
