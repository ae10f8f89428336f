#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/States/DeltaTime.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;

namespace
{

Core::Task<Core::Value> PendingEntity(std::shared_ptr<Core::EntityInstance> entity)
{
    DisplayDictionary dictionary = co_await ToModeContextConversions::ToModelContext(entity);
    co_return Core::Value(dictionary);
}

} // namespace

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(Definition<Core::Data::RealMoneyDefinition> realMoney)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary(16);
    co_await PopulateDisplayDataAsync(dictionary, realMoney->name.str());
    const auto gameData = GameData();
    if (!realMoney->calendar.str().empty())
    {
        const auto calendar = gameData->GetData<Core::Data::CalendarData>(realMoney->calendar.str());
        const auto calendars = Require<Core::Calendar::ICalendarService>();
        std::int64_t untilNext = 0;
        std::int64_t elapsed = 0;
        const Core::Calendar::CalendarState state = calendars->GetState(calendar.get(), untilNext, elapsed);
        const std::int64_t now = calendars->GetTicksFromEpoch();
        Put(*dictionary, Keys::ACTIVE, Core::Value(state == Core::Calendar::CalendarState::Active));
        Put(*dictionary, Keys::TIMER, Core::Value(std::make_shared<DeltaTime>(now, now + untilNext / 1000 * 1000)));
        Put(*dictionary, Keys::IS_RANKED, Core::Value(false));
        Put(*dictionary, Keys::NEXT_SECONDS, Core::Value(untilNext / 1000));
    }
    const auto player = PlayerEntity();
    const Core::BoostMap noBoosts;
    const Core::BoostMap& boosts = player != nullptr && player->boostMap != nullptr ? *player->boostMap : noBoosts;
    DisplayList obtainables = NewList();
    // An offer with an empty highlight list has nothing to put forward and shows no "HighlightObtainable".
    const auto highlighted = Core::Data::DictionaryExtensions::Convert(
        std::vector<Core::Data::BoostableObtainable>(realMoney->highlightObtainables.begin(),
                                                     realMoney->highlightObtainables.end()),
        boosts);
    for (std::size_t i = 0; i < highlighted.size(); ++i)
    {
        DisplayDictionary entry = co_await ToModelContext(highlighted[i]);
        if (i == 0)
        {
            Put(*dictionary, Keys::HIGHLIGHT_OBTAINABLE, Core::Value(entry));
        }
        else
        {
            obtainables->push_back(Core::Value(entry));
        }
    }
    for (const Core::Data::Obtainable& obtainable : Core::Data::DictionaryExtensions::Convert(
             std::vector<Core::Data::BoostableObtainable>(realMoney->obtainables.begin(), realMoney->obtainables.end()),
             boosts))
    {
        obtainables->push_back(Core::Value(co_await ToModelContext(obtainable)));
    }
    if (!obtainables->empty())
    {
        Put(*dictionary, Keys::OBTAINABLES, Core::Value(obtainables));
    }
    if (!realMoney->condition.str().empty())
    {
        Put(*dictionary, Keys::CONDITION, Core::Value(realMoney->condition.str()));
        const bool passed = player != nullptr && player->context &&
                            Require<Core::IConditionLibrary>()->Evaluate(realMoney->condition.str(), *player->context);
        Put(*dictionary, Keys::CONDITION_PASSED, Core::Value(passed));
    }
    co_return dictionary;
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Shared::DTO::ChallengeableUserData> challengeableUser)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary();
    Put(*dictionary, Keys::USER_ID, Core::Value(challengeableUser->userId));
    if (challengeableUser->user != nullptr)
    {
        Put(*dictionary, Keys::USER_NAME, Core::Value(challengeableUser->user->userName.str()));
        Put(*dictionary, Keys::USER_NAME_ID, Core::Value(challengeableUser->user->userNameId));
    }
    else
    {
        Core::Debug::LogError("Challengeable player " + std::to_string(challengeableUser->userId) +
                              " came without a profile; it is shown without a name");
    }
    Put(*dictionary, Keys::RANKING, Core::Value(challengeableUser->ranking + 1));
    Put(*dictionary, Keys::RATING, Core::Value(challengeableUser->rating));
    co_return dictionary;
}

Core::Task<DisplayList> ToModeContextConversions::ToModelContext(
    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> challengeableUsers)
{
    std::erase_if(challengeableUsers,
                  [](const auto& user)
                  {
                      if (user == nullptr)
                      {
                          Core::Debug::LogError("A list of challengeable players holds an empty entry; it is left out");
                      }
                      return user == nullptr;
                  });
    return ConvertEach(std::move(challengeableUsers),
                       [](const std::shared_ptr<Shared::DTO::ChallengeableUserData>& user)
                       { return ToModelContext(user); });
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Shared::DTO::UserDTO> userDTO)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary();
    Put(*dictionary, Keys::USER_ID, Core::Value(userDTO->userId));
    Put(*dictionary, Keys::USER_NAME, Core::Value(userDTO->userName.str()));
    Put(*dictionary, Keys::USER_NAME_ID, Core::Value(userDTO->userNameId));
    if (userDTO->loadout != nullptr)
    {
        const auto registry = Core::Systems::GameSystems::StaticInstance();
        const auto utility = Require<Quarrin::UtilityFunctions>();
        auto entity = utility->CreateFromDTO(*userDTO->loadout, *registry);
        Put(*dictionary, Keys::LOADOUT,
            Core::Value(std::make_shared<EngineLib::PendingValue>(PendingEntity(std::move(entity)))));
    }
    co_return dictionary;
}

} // namespace ModelBinding
