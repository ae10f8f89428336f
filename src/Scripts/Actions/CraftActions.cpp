// Operations that involve the player's choices or a reward draw: opening a
// choice box, crafting the result the player picked, and claiming the rewards
// of a finished leaderboard. The first three send every answer the player
// gave, in order, so that the server can replay them with the same answers.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoreLib/Log/Debug.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ChoiceRecording.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Services/RewardScreens.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Rewards/ChoiceBoxInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts::Actions
{

namespace
{

using Core::ContextContainer;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;

// Uses the optional look-up, so a missing session gives null boosts and logs nothing.
std::shared_ptr<Core::BoostMap> GlobalBoosts(IGameSystems& systems)
{
    const auto session = Optional<ModelBinding::SessionData>(systems);
    return session != nullptr ? session->globalBoostMap.Value() : nullptr;
}

// Opens the box here first, then sends the row's id with the recorded answers. The row and the
// context are held by value because the player may take any time to answer.
Core::Task<> OpenBox(Core::InventoryRow row, Core::ContextHandle own, IGameSystems* systems)
{
    auto box = std::make_shared<Core::ChoiceBoxInstance>(row, *systems, GlobalBoosts(*systems));
    std::vector<std::int32_t> answers;
    Core::InventoryRows added;
    {
        // The block sets how long the recording lives. It must span the whole opening, waits
        // included, and its destructor frees the library's single recording before anything else
        // runs. The answers are copied out while it is still alive.
        const ChoiceRecording recording(*systems);
        added = co_await box->OpenBox(*systems, *own);
        answers = recording.Answers();
    }
    // An opening without results sends no request, so the server is not asked to replay it.
    if (added.empty())
    {
        Core::Debug::LogError("No results were returned from opening box " + box->DefinitionName());
        co_return;
    }
    auto request = std::make_shared<Shared::NetMessages::OpenChoiceBoxRequest>(row->id, std::move(answers));
    RefreshInventoryViews(*systems);
    static_cast<void>(Send(*systems, request));
}

class OpenChoiceBox final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        if (target == nullptr)
        {
            return;
        }
        Core::InventoryRow row;
        // The search is recursive here, unlike the others in these actions. A null row is refused
        // as well, since OpenBox reads its id.
        if (!Search(target, std::string(INSTANCE), row, true) || row == nullptr)
        {
            Core::Debug::LogError(
                "OpenChoiceBox needs a target that is a Choice Box Inventory Instance, it got something else");
            return;
        }
        // The opening may wait for the player; it works on a copy, as the caller's context is released at once.
        static_cast<void>(OpenBox(std::move(row), context.CreateChild(), &systems));
    }
};

// Crafts here with the player's answers recorded, sends the request only if a piece came out, then
// shows the piece and empties the crafting slots.
Core::Task<> Craft(bool premium, std::int32_t index, Core::ContextHandle own, IGameSystems* systems)
{
    const auto session = Session(*systems);
    const auto crafting = systems->GetSystem<Core::ICrafting>();
    if (session == nullptr || crafting == nullptr)
    {
        Core::Debug::LogError("Crafting needs the session and the crafting system");
        co_return;
    }
    const auto components = session->currentCraftingComponents.Value();
    // A copy of the list, as the session's own list is cleared in place further down. A session
    // without a list gives an empty one.
    Core::InventoryRows used = components != nullptr ? *components : Core::InventoryRows();
    auto request = std::make_shared<Shared::NetMessages::CraftRequest>();
    for (const auto& component : used)
    {
        // An empty slot is sent as 0 instead of being left out, so the positions hold: rows 12,
        // none and 7 go out as 12, 0, 7.
        request->componentIds.push_back(component != nullptr ? component->id : 0);
    }
    request->paidTarget = index;
    request->isPremium = premium;
    Core::InventoryRow crafted;
    {
        const ChoiceRecording recording(*systems);
        // Both calls take the same arguments and differ only in how the craft is paid for. They
        // are awaited inside the block, so that the answers given meanwhile land in this
        // recording.
        crafted =
            premium ? co_await crafting->CraftGuaranteePremium(used, index, systems, own.Get(), GlobalBoosts(*systems))
                    : co_await crafting->CraftGuarantee(used, index, systems, own.Get(), GlobalBoosts(*systems));
        request->choices = recording.Answers();
    }
    // Without a crafted piece nothing is sent, and the components stay in their slots for another
    // try.
    if (crafted == nullptr)
    {
        co_return;
    }
    static_cast<void>(Send(*systems, request));
    // The parentheses pick the vector's count form: a list with one entry.
    session->rewards.SetValue(std::make_shared<std::vector<Core::Data::Obtainable>>(
        1, Core::Data::Obtainable(crafted->type, crafted->subType, 1)));
    // The sure merge announces no craft on the hub: its new piece is shown from here.
    RewardScreens::Show({Core::Data::Obtainable(crafted->type, crafted->subType, crafted->level)});
    // Clears the list that the session holds, through the shared pointer. `used` is a separate
    // copy and keeps its rows.
    if (const auto list = session->currentCraftingComponents.Value())
    {
        list->clear();
    }
    // The list was emptied behind the same pointer, which the session value can't notice by
    // itself, so the pointer is set again.
    session->currentCraftingComponents.SetValue(session->currentCraftingComponents.Value());
    RefreshInventoryViews(*systems);
    session->AddDiscoveredRecipe(crafted->subType);
}

// Serves both guaranteed crafts. The flag is fixed when the action is made and decides the
// crafting call, the request's `isPremium` and the name in the error.
class GuaranteedCraft final : public Core::Actions::IAction
{
public:
    explicit GuaranteedCraft(bool premium) : m_premium(premium) {}

    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        if (target == nullptr)
        {
            return;
        }
        std::int32_t index = 0;
        // Search resets `index` to 0 when the key is missing, so only its return value tells that
        // case from a real result at index 0.
        if (!Search(target, "Index", index))
        {
            Core::Debug::LogError(std::string(m_premium ? "GuaranteedCraftPremium" : "GuaranteedCraft") +
                                  " needs a target that is a Crafting Result, it got something else");
            return;
        }
        static_cast<void>(Craft(m_premium, index, context.CreateChild(), &systems));
    }

private:
    bool m_premium;
};

/// The leaderboard's localised name, from its display package.
std::string LeaderboardName(std::int32_t leaderboardId)
{
    // Each step allows for the one before to have found nothing: no game data, no package, a
    // package without contents and one without the key all end in the warning and an empty name.
    const auto data = ModelBinding::Conversions::GameData();
    const auto package = data != nullptr ? data->GetData<Core::Data::DisplayPackageData>(leaderboardId) : nullptr;
    const std::string* textId =
        package != nullptr && package->contents.has_value() ? package->contents->Find("locNameId") : nullptr;
    if (textId == nullptr)
    {
        // As a display package's look-up of a missing key warns: the popup shows without the name.
        Core::Debug::LogWarning("Leaderboard " + std::to_string(leaderboardId) + " has no locNameId to show");
        return {};
    }
    return Core::Data::GameText::Get(*textId);
}

// Unlike the other actions here, this one keeps state between calls: the participants paid here
// whose claim the server has not confirmed.
class ClaimLeaderboardRewards final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        std::int32_t leaderboardId = 0;
        std::int32_t playerId = 0;
        std::shared_ptr<Core::LeaderboardParticipant> participant;
        // Search accepts a null context and returns false, so a missing target ends in this error
        // as well.
        if (!Search(target, "LeaderboardId", leaderboardId) || !Search(target, "PlayerId", playerId) ||
            !Search(target, "Participant", participant) || participant == nullptr)
        {
            Core::Debug::LogError("Leaderboard Claim failed: Model Context it received wasn't correct");
            return;
        }
        const auto leaderboards = systems.GetSystem<Core::ILeaderboardManager>();
        std::vector<Core::Data::Obtainable> rewards;
        // A claim whose request failed has already paid out here; a retry only asks the server again.
        if (!m_unconfirmed.contains(participant->id) && leaderboards != nullptr)
        {
            // ClaimRewards may return no value, which becomes an empty list.
            rewards = leaderboards->ClaimRewards(*participant, context).value_or(std::vector<Core::Data::Obtainable>());
            // Marked before the request goes out, so a second claim made while the reply is
            // pending does not pay again. If participant 42 is paid and the request fails, 42
            // stays in the set, and the next try skips this block and only sends the request.
            m_unconfirmed.insert(participant->id);
            if (const auto session = Session(systems))
            {
                if (const auto byId = session->leaderboardParticipantsById.Value())
                {
                    byId->erase(participant->id);
                }
            }
        }
        static_cast<void>(Claim(this, participant, rewards, playerId, leaderboardId, &systems));
    }

private:
    // Static, with everything but `self` and `systems` held by value, because it goes on after
    // Execute has returned and its context is gone.
    static Core::Task<> Claim(ClaimLeaderboardRewards* self, std::shared_ptr<Core::LeaderboardParticipant> participant,
                              std::vector<Core::Data::Obtainable> rewards, std::int32_t playerId,
                              std::int32_t leaderboardId, IGameSystems* systems)
    {
        auto request = std::make_shared<Shared::NetMessages::LeaderboardClaimRewardsRequest>();
        // The request carries the player's id, while the set and the session's lists here go by
        // `participant->id`. The two must not be swapped.
        request->participantId = playerId;
        request->leaderboardId = leaderboardId;
        const Core::ResponsePtr reply = co_await Send(*systems, request);
        // A null reply, as Send gives without a connection, fails this cast too. The participant
        // then stays in the set and in the session's participation list, so the claim can be tried
        // again.
        if (dynamic_cast<const Core::SuccessResponse*>(reply.get()) == nullptr)
        {
            Core::Debug::LogError("Attempted to Claim Leaderboard rewards for participant[" + std::to_string(playerId) +
                                  "] and leaderboard[" + std::to_string(leaderboardId) + "] but request failed");
            co_return;
        }
        // The action lives as long as the library, which lives as long as the process.
        self->m_unconfirmed.erase(participant->id);
        ShowRewards(*systems, *participant, std::move(rewards), leaderboardId);
        if (const auto session = Session(*systems))
        {
            if (const auto list = session->playerLeaderboardParticipation.Value())
            {
                // Matched by id and not by pointer, since the list may hold another object for the
                // same participant. Null entries are passed over.
                const auto found = std::find_if(list->begin(), list->end(), [&](const auto& entry)
                                                { return entry != nullptr && entry->id == participant->id; });
                if (found != list->end())
                {
                    list->erase(found);
                }
            }
            // The entry was erased inside the shared list, so the same pointer is set again to
            // make the change known.
            session->playerLeaderboardParticipation.SetValue(session->playerLeaderboardParticipation.Value());
        }
        RefreshInventoryViews(*systems);
    }

    static void ShowRewards(IGameSystems& systems, const Core::LeaderboardParticipant& participant,
                            std::vector<Core::Data::Obtainable> rewards, std::int32_t leaderboardId)
    {
        IScreenStack* layer = DefaultLayer(systems);
        if (layer == nullptr)
        {
            return;
        }
        ScreenRequest request = ScreenRequest::Named("LeaderboardRewardPopup");
        // The stored rank starts at 0, so rank 0 is shown as 1. Rank and name are turned into text
        // now, because `participant` is only a reference and may be gone when the screen runs its
        // setup.
        request.setup = [rank = Core::Data::GameText::GetAmountStringOf(participant.rank + 1),
                         name = LeaderboardName(leaderboardId), rewards = std::move(rewards)](UIScreen& screen)
        {
            EngineLib::ModelContext* model = screen.modelContext();
            if (model == nullptr)
            {
                return;
            }
            model->SetValue("Rank", Core::Value(rank));
            model->SetValue("LeaderboardName", Core::Value(name));
            // The rewards are passed as a parameter, which the coroutine keeps in its own frame. A
            // capture would live in the lambda object, which ends with this setup while the
            // conversion may still run.
            auto shown = [](std::vector<Core::Data::Obtainable> granted) -> Core::Task<Core::Value>
            { co_return Core::Value(co_await ModelBinding::ToModeContextConversions::ToModelContext(granted)); };
            // The model gets a pending value, so the popup can open before the conversion of the
            // rewards is done.
            model->SetValue("Rewards", Core::Value(std::make_shared<EngineLib::PendingValue>(shown(rewards))));
            screen.transitioner().Skip();
        };
        layer->PushScreen(std::move(request));
    }

    // Ids are added when the rewards are paid here and removed when the server confirms the claim.
    // The set lives in memory only.
    std::set<std::int64_t> m_unconfirmed;
};

} // namespace

// The claim action must stay a single instance for as long as claims can be retried, since its set
// of unconfirmed claims lives in the object.
std::vector<NamedAction> CraftActions()
{
    return {
        {"OpenChoiceBox", std::make_shared<OpenChoiceBox>()},
        {"EngineGuaranteedCraft", std::make_shared<GuaranteedCraft>(false)},
        {"EngineGuaranteedCraftPremium", std::make_shared<GuaranteedCraft>(true)},
        {"EngineClaimLeaderboardRewards", std::make_shared<ClaimLeaderboardRewards>()},
    };
}

} // namespace Scripts::Actions
