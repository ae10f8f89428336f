/*
 * Turns leaderboard participants and leaderboard definitions into display dictionaries. A lone
 * participant yields its leaderboard id and standing; a participant converted with a player
 * context gets the full leaderboard dictionary first, and its standing is written afterwards. The
 * leaderboard conversion does the heavy work: a timer from the calendar, objectives with the
 * player's progress, and reward brackets with previewed obtainables. Objective descriptions are
 * handed over as pending values, while the rewards are drawn in order from one seeded generator.
 */
#include <cmath>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/States/DeltaTime.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;
namespace Consts = Core::Data::Consts;

namespace
{

// The upper 32 bits of a participant's id hold the leaderboard and the lower 32 bits the player,
// which PutStanding masks out: an id of 0x0000000500000007 is player 7 on leaderboard 5.
std::int32_t LeaderboardIdOf(const Core::LeaderboardParticipant& participant)
{
    return static_cast<std::int32_t>(participant.id >> 32);
}

/// The standing keys of a participant, shared by the plain and the for-the-player dictionaries.
void PutStanding(Core::ValueMap& dictionary, const std::shared_ptr<Core::LeaderboardParticipant>& participant,
                 bool withPercent)
{
    // The stored rank counts from zero, the shown one from one: a stored 0 becomes rank 1, and
    // IS_RANK_ODD follows the shown number, so it is true there.
    const std::int32_t rank = participant->rank + 1;
    Put(dictionary, Keys::IS_RANKED, Core::Value(true));
    Put(dictionary, Keys::RANK, Core::Value(rank));
    if (withPercent)
    {
        Put(dictionary, Keys::RANK_PERCENT, Core::Value(Core::Format("{0:N1}", participant->rankPercent)));
    }
    Put(dictionary, Keys::IS_RANK_ODD, Core::Value(rank % 2 != 0));
    Put(dictionary, Keys::PLAYER_ID, Core::Value(static_cast<std::int32_t>(participant->id & 0xffffffff)));
    Put(dictionary, Keys::POINTS, Core::Value(participant->points));
    Put(dictionary, Keys::IS_FINISHED, Core::Value(participant->finished));
    Put(dictionary, Keys::PARTICIPANT, Core::Value(participant));
}

/// The description of one objective, with the child context that it reads kept until the text is made.
Core::Task<Core::Value> PendingDescription(std::string textId, Core::ContextHandle child,
                                           std::shared_ptr<const Core::BoostMap> boostMap,
                                           std::shared_ptr<const Core::Data::IGameData> gameData)
{
    std::string text =
        co_await DataDescription(std::move(textId), child.Get(), std::move(boostMap), std::move(gameData));
    co_return Core::Value(std::move(text));
}

// Both key and textKey receive text, not a number: when the amount text of a rank is 10, textKey
// gets "10%" if percent is set and "10" otherwise.
void PutRank(Core::ValueMap& dictionary, std::string_view key, std::string_view percentKey, std::string_view textKey,
             std::int64_t rank, bool percent)
{
    const std::string text = Core::Data::GameText::GetAmountStringOf(rank);
    Put(dictionary, key, Core::Value(text));
    Put(dictionary, percentKey, Core::Value(percent));
    Put(dictionary, textKey, Core::Value(percent ? text + "%" : text));
}

} // namespace

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Core::LeaderboardParticipant> participant)
{
    co_await Core::ToMainThread{};
    RequireObject(participant.get(), "leaderboard participant");
    DisplayDictionary dictionary = NewDictionary(8);
    Put(*dictionary, Keys::LEADERBOARD_ID, Core::Value(LeaderboardIdOf(*participant)));
    PutStanding(*dictionary, participant, true);
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants)
{
    return ConvertEach(std::move(participants), [](const std::shared_ptr<Core::LeaderboardParticipant>& participant)
                       { return ToModelContext(participant); });
}

// The context is a raw pointer used across awaits, so the caller must keep it alive until the task
// is done. Null is allowed and leaves the objectives empty.
Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Core::LeaderboardParticipant> participant,
                                         Core::ContextContainer* playerContext)
{
    co_await Core::ToMainThread{};
    RequireObject(participant.get(), "leaderboard participant");
    const auto leaderboard = GameData()->GetData<Core::Data::LeaderboardDefinition>(LeaderboardIdOf(*participant));
    if (leaderboard == nullptr)
    {
        throw std::runtime_error("The leaderboard of a participant is missing");
    }
    DisplayDictionary dictionary = co_await ToModelContext(leaderboard, playerContext);
    // Must follow the leaderboard conversion, which writes IS_RANKED and IS_FINISHED as false for
    // a board shown without a participant. The rank percent is left out here.
    PutStanding(*dictionary, participant, false);
    co_return dictionary;
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(Definition<Core::Data::LeaderboardDefinition> leaderboard,
                                         Core::ContextContainer* playerContext)
{
    co_await Core::ToMainThread{};
    RequireObject(leaderboard.get(), "leaderboard");
    DisplayDictionary dictionary = NewDictionary(8);
    co_await PopulateDisplayDataAsync(dictionary, leaderboard->name.str());
    // This id, made from the name, is compared with the one kept in stored objective rows and also
    // goes into the seed of the reward preview.
    const std::int32_t leaderboardId = Core::GetID(leaderboard->name.str());
    Put(*dictionary, Keys::LEADERBOARD_ID, Core::Value(leaderboardId));
    const auto gameData = GameData();
    const auto calendars = Require<Core::Calendar::ICalendarService>();
    const auto inventory = Require<Core::IInventoryManager>();
    const auto calendar = gameData->GetData<Core::Data::CalendarData>(leaderboard->calendar.str());
    std::int64_t untilNext = 0;
    std::int64_t elapsed = 0;
    calendars->GetState(calendar.get(), untilNext, elapsed);
    const std::int64_t now = calendars->GetTicksFromEpoch();
    Put(*dictionary, Keys::MILLISECONDS_UNTIL_NEXT, Core::Value(untilNext));
    // The timer's end is cut down to whole seconds: with 12345 milliseconds left it lies 12000
    // after now, while MILLISECONDS_UNTIL_NEXT keeps 12345.
    Put(*dictionary, Keys::TIMER, Core::Value(std::make_shared<DeltaTime>(now, now + untilNext / 1000 * 1000)));
    Put(*dictionary, Keys::IS_RANKED, Core::Value(false));
    Put(*dictionary, Keys::IS_FINISHED, Core::Value(false));

    DisplayList objectives = NewList(leaderboard->objectives.size());
    const auto boosts = GlobalBoostMap();
    // Without a boost map or a player context neither progress texts nor point values can be
    // resolved, so OBJECTIVES is still put, but as an empty list.
    if (boosts != nullptr && playerContext != nullptr)
    {
        for (const Core::Data::ObjectivePoints& points : leaderboard->objectives)
        {
            DisplayDictionary objective = NewDictionary(4);
            const auto package = gameData->GetData<Core::Data::DisplayPackageData>(points.objective.str());
            if (package == nullptr)
            {
                throw std::runtime_error("Objective [" + points.objective.str() + "] has no display package");
            }
            co_await PopulateDisplayDataAsync(objective, package->name.str());
            Core::ContextHandle child = playerContext->CreateChild();
            std::int64_t progress = 0;
            const Core::InventoryRowList rows =
                inventory->GetInstances(Consts::Objective, Core::GetID(points.objective.str()));
            // Rows of the same objective may belong to another manager or leaderboard, so a row
            // counts only when its metadata names this one. The first match wins; with no match
            // progress stays 0.
            for (const Core::InventoryRow& row : *rows)
            {
                const auto stored = row->GetMetaData<Core::Storage::ObjectiveStoredData>();
                if (stored != nullptr && stored->managerId == Consts::Leaderboard && stored->id == leaderboardId)
                {
                    progress = row->value;
                    break;
                }
            }
            // This row serves the description alone and is not added to the inventory. It presents
            // the progress to the child context as an objective at level 1.
            auto row = std::make_shared<Core::Storage::InventoryInstance>();
            row->type = Consts::Objective;
            row->subType = Core::GetID(points.objective.str());
            row->level = 1;
            row->value = progress;
            child->Set(Consts::Objective, Core::Value(row));
            child->Set(Consts::Level, Core::Value(std::int32_t{1}));
            if (!HasPackageEntry(package.get(), Keys::LOC_DESC_ID))
            {
                Core::Debug::LogWarning("Display package [" + package->name.str() + "] has no locDescId");
            }
            // The loop does not wait for the text. The child context is moved into the pending
            // task, which owns it from here on, so nothing below may use it.
            Put(*objective, Keys::DESCRIPTION,
                Core::Value(std::make_shared<EngineLib::PendingValue>(PendingDescription(
                    PackageEntry(package.get(), Keys::LOC_DESC_ID), std::move(child), boosts, gameData))));
            const double value = points.points.has_value() ? boosts->GetValue(*points.points) : 0.0;
            Put(*objective, Keys::POINTS, Core::Value(Core::Data::GameText::GetAmountStringOf(value)));
            objectives->push_back(Core::Value(objective));
        }
    }
    Put(*dictionary, Keys::OBJECTIVES, Core::Value(objectives));

    DisplayList rewards = NewList(leaderboard->rewards.size());
    if (!leaderboard->rewards.empty())
    {
        // A leaderboard without rewards may lack a calendar; with rewards it is required, since
        // its tick count seeds the generator.
        if (calendar == nullptr)
        {
            throw std::runtime_error("Leaderboard [" + leaderboard->name.str() + "] has rewards but no calendar");
        }
        // One generator for all brackets, seeded so that a preview stays the same within one calendar tick.
        Core::CoreRandom random(calendars->GetTotalTickCount(*calendar) + static_cast<std::int64_t>(leaderboardId));
        const auto probability = Require<Core::IProbability>();
        // Carries the end of one bracket into the start of the next, so the rewards must be listed
        // from best to worst. Thresholds of 1, 10 and then 25 percent give: RANK_MIN 1 alone, as
        // the bracket holds a single rank; RANK_MAX 2 with RANK_MIN 10; RANK_MAX 11 with RANK_MIN
        // 25%. RANK_MAX is thus the better end, the smaller number, and takes its percent flag
        // from the bracket before.
        std::int64_t previous = 0;
        bool previousIsPercent = false;
        Core::ContextContainer detached;
        Core::ContextContainer& context = playerContext != nullptr ? *playerContext : detached;
        for (const Core::Data::LeaderboardReward& reward : leaderboard->rewards)
        {
            DisplayDictionary bracket = NewDictionary(4);
            if (reward.rankThreshold.has_value())
            {
                const std::int64_t threshold = *reward.rankThreshold;
                if (previous + 1 < threshold)
                {
                    PutRank(*bracket, Keys::RANK_MAX, Keys::RANK_MAX_PERCENT, Keys::RANK_MAX_TEXT, previous + 1,
                            previousIsPercent);
                }
                PutRank(*bracket, Keys::RANK_MIN, Keys::RANK_MIN_PERCENT, Keys::RANK_MIN_TEXT, threshold, false);
                previous = threshold;
                previousIsPercent = false;
            }
            else if (reward.rankPercentThreshold.has_value())
            {
                PutRank(*bracket, Keys::RANK_MAX, Keys::RANK_MAX_PERCENT, Keys::RANK_MAX_TEXT, previous + 1,
                        previousIsPercent);
                // The fraction is dropped: 12.7 is shown as 12%, and the next percent bracket
                // starts at 13%.
                previous = static_cast<std::int64_t>(std::trunc(*reward.rankPercentThreshold));
                PutRank(*bracket, Keys::RANK_MIN, Keys::RANK_MIN_PERCENT, Keys::RANK_MIN_TEXT, previous, true);
                previousIsPercent = true;
            }
            // The draws share the generator, so adding, skipping or reordering a bracket can
            // change what those after it show. A reward with neither threshold gets no rank keys
            // but still takes its draw.
            const auto drawn =
                probability->GenerateObtainables(reward.rewardTree.str(), context, *gameData, nullptr, &random, 1);
            Put(*bracket, Keys::OBTAINABLES, Core::Value(co_await ToModelContext(drawn)));
            rewards->push_back(Core::Value(bracket));
        }
    }
    Put(*dictionary, Keys::REWARDS, Core::Value(rewards));
    co_return dictionary;
}

} // namespace ModelBinding
