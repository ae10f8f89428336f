/*
 * Builds the display dictionaries for real-money offers, store products and other players. The
 * offer conversions are layered: the definition gives the base dictionary, the store product adds
 * a title and description composed from what that dictionary holds, and the product info adds the
 * price texts. The list conversion first filters products by condition and calendar. Player
 * conversions copy profile fields and, where a loadout exists, build a party whose lifetime is
 * tied to its display.
 */
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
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
#include "SharedLib/Entities/OwnedTree.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;

namespace
{

/// A party made for one display alone: released when the last holder of the display lets it go.
class MadeForDisplay final : public Core::Object
{
public:
    explicit MadeForDisplay(Core::EntityPtr party) : party(std::move(party)) {}
    // Owns the whole entity tree, so destroying the holder is what releases the party.
    Core::OwnedTree party;
};

/// The display of a party made for it alone, which goes with the display: also when the conversion fails or is
/// cut short, since the display then never was.
Core::Task<Core::Value> PendingEntity(std::shared_ptr<Core::EntityInstance> entity)
{
    // The holder must exist before the await: if it were made afterwards, an exception in the
    // conversion would leave the party with no holder to release it.
    const auto made = std::make_shared<MadeForDisplay>(entity);
    DisplayDictionary dictionary = co_await ToModeContextConversions::ToModelContext(entity);
    // Storing the holder in the dictionary ties the two lifetimes together. Dropping this entry
    // would release the party while its display is still in use.
    Put(*dictionary, Keys::MADE_FOR_DISPLAY, Core::Value(made));
    co_return Core::Value(dictionary);
}

/// The real-money offer a store product sells, looked up with its error logged; fails when there is none.
ToModeContextConversions::Definition<Core::Data::RealMoneyDefinition> OfferOf(const std::string& productId)
{
    // Two steps lead from product to offer: the purchase manager translates the store's product id
    // into an offer name, and the game data resolves that name.
    const std::string name = Require<Core::IIAPManager>()->OfferName(productId);
    auto offer = GameData()->GetData<Core::Data::RealMoneyDefinition>(name);
    if (offer == nullptr)
    {
        throw std::runtime_error("No real-money offer sells the product " + productId);
    }
    return offer;
}

// Returns null for an absent key. Otherwise the pointer reads from the map's own entry, so use it
// before the map is changed or let go.
const std::string* TextAt(const Core::ValueMap& map, std::string_view key)
{
    const auto found = map.find(std::string(key));
    return found != map.end() ? found->second.GetText() : nullptr;
}

// An absent key and a value that is not a map both give null. The result is a shared pointer of
// its own, so the inner map stays alive with it.
std::shared_ptr<Core::ValueMap> MapAt(const Core::ValueMap& map, std::string_view key)
{
    const auto found = map.find(std::string(key));
    if (found == map.end())
    {
        return nullptr;
    }
    const auto* inner = found->second.GetMap();
    return inner != nullptr ? *inner : nullptr;
}

/// Whether the purchase screen lists an offer: its condition holds and its calendar is active, unless the tuning
/// says to show every offer whatever its condition or calendar.
bool Listed(const Core::Data::RealMoneyDefinition& offer)
{
    const auto global = GameData()->GetGlobalTuning();
    // Missing global tuning reads as 0, which leaves both display switches off.
    const auto tuning = [&global](std::string_view name)
    { return global != nullptr ? global->GetVariable<std::int32_t>(name) : 0; };
    const auto player = PlayerEntity();
    // The tests run from cheapest to dearest and stop at the first that holds. An offer with a
    // condition but no player context to evaluate it in counts as failed and is not listed.
    const bool condition = tuning("RealMoneyDisplayAllConditions") >= 1 || offer.condition.str().empty() ||
                           (player != nullptr && player->context &&
                            Require<Core::IConditionLibrary>()->Evaluate(offer.condition.str(), *player->context));
    if (!condition)
    {
        return false;
    }
    // The two switches are independent: lifting the conditions still leaves an offer subject to
    // its calendar, and the other way round.
    if (tuning("RealMoneyDisplayAllCalendars") >= 1 || offer.calendar.str().empty())
    {
        return true;
    }
    const auto calendar = GameData()->GetData<Core::Data::CalendarData>(offer.calendar.str());
    return Require<Core::Calendar::ICalendarService>()->GetState(calendar.get()) ==
           Core::Calendar::CalendarState::Active;
}

} // namespace

// The definition must not be null, which OfferOf ensures by throwing. Calendar, obtainable and
// condition keys are put only when the offer has such data, so readers have to test for their
// presence.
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
        // Timer and NEXT_SECONDS agree on whole seconds: 90500 milliseconds left give a timer of
        // 90000 and a NEXT_SECONDS of 90. The latter must stay a 64-bit value, because the store
        // product conversion reads it back as std::int64_t.
        Put(*dictionary, Keys::TIMER, Core::Value(std::make_shared<DeltaTime>(now, now + untilNext / 1000 * 1000)));
        Put(*dictionary, Keys::IS_RANKED, Core::Value(false));
        Put(*dictionary, Keys::NEXT_SECONDS, Core::Value(untilNext / 1000));
    }
    const auto player = PlayerEntity();
    const Core::BoostMap noBoosts;
    // The reference is used across the awaits below. It stays valid because the fallback map is a
    // local of this coroutine, and the player's map is reached through the player pointer held
    // beside it.
    const Core::BoostMap& boosts = player != nullptr && player->boostMap != nullptr ? *player->boostMap : noBoosts;
    DisplayList obtainables = NewList();
    // An offer with an empty highlight list has nothing to put forward and shows no "HighlightObtainable".
    const auto highlighted = Core::Data::DictionaryExtensions::Convert(
        std::vector<Core::Data::BoostableObtainable>(realMoney->highlightObtainables.begin(),
                                                     realMoney->highlightObtainables.end()),
        boosts);
    // The first highlight gets its own key and the others open the general list, ahead of the
    // plain obtainables. Three highlights and two obtainables give one HIGHLIGHT_OBTAINABLE and a
    // list of four.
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
        // Evaluated without regard to the display switches, so an offer that is listed because of
        // the tuning can still show CONDITION_PASSED as false. Without a player context it is
        // false too.
        const bool passed = player != nullptr && player->context &&
                            Require<Core::IConditionLibrary>()->Evaluate(realMoney->condition.str(), *player->context);
        Put(*dictionary, Keys::CONDITION_PASSED, Core::Value(passed));
    }
    co_return dictionary;
}

// Composes its texts by reading back the dictionary of the offer conversion, so a change to a key
// or value type there silently drops a part here. An active offer with a name yields that name,
// then " A:", then the time until the next change; an inactive one has " N:" instead.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Platform::StoreProduct product)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = co_await ToModelContext(OfferOf(product.id));
    std::string title;
    std::string description;
    if (const auto aesthetic = MapAt(*dictionary, Keys::AESTHETIC))
    {
        if (const std::string* name = TextAt(*aesthetic, Keys::LOC_NAME_ID))
        {
            title += Core::Data::GameText::Get(*name);
        }
    }
    if (const auto active = dictionary->find(std::string(Keys::ACTIVE)); active != dictionary->end())
    {
        if (const bool* on = active->second.Get<bool>())
        {
            title += *on ? " A:" : " N:";
        }
    }
    if (const auto next = dictionary->find(std::string(Keys::NEXT_SECONDS)); next != dictionary->end())
    {
        if (const std::int64_t* seconds = next->second.Get<std::int64_t>())
        {
            title += Core::Data::GameText::GetTimeAmountStringFrom(*seconds);
        }
    }
    if (const auto listed = dictionary->find(std::string(Keys::OBTAINABLES)); listed != dictionary->end())
    {
        if (const auto* entries = listed->second.GetList())
        {
            // Walks the general list alone. The first highlighted obtainable sits under its own
            // key and therefore does not appear in the description. Entries without an aesthetic
            // are skipped.
            for (const Core::Value& entry : **entries)
            {
                const auto* map = entry.GetMap();
                const auto aesthetic = map != nullptr ? MapAt(**map, Keys::AESTHETIC) : nullptr;
                if (aesthetic == nullptr)
                {
                    continue;
                }
                if (const std::string* name = TextAt(*aesthetic, Keys::LOC_NAME_ID))
                {
                    description += " (" + Core::Data::GameText::Get(*name);
                }
                if (const auto amount = (*map)->find(std::string(Keys::AMOUNT)); amount != (*map)->end())
                {
                    if (const std::int64_t* count = amount->second.Get<std::int64_t>())
                    {
                        description += Core::Format("x{0})", *count);
                    }
                }
            }
        }
    }
    // Both texts are put even when nothing was found to fill them, so readers may rely on the
    // keys.
    Put(*dictionary, Keys::TITLE, Core::Value(title));
    Put(*dictionary, Keys::DESCRIPTION, Core::Value(description));
    co_return dictionary;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::IAPProductInfo productInfo)
{
    DisplayDictionary dictionary = co_await ToModelContext(productInfo.product);
    // INSTANCE gets its own heap copy of the product info, independent of this coroutine's
    // parameter.
    Put(*dictionary, Keys::INSTANCE, Core::Value(std::make_shared<Core::IAPProductInfo>(productInfo)));
    Put(*dictionary, Keys::CURRENCY_CODE, Core::Value(productInfo.isoCurrencyCode));
    Put(*dictionary, Keys::LOC_PRICE, Core::Value(productInfo.localizedPrice));
    Put(*dictionary, Keys::LOC_PRICE_STRING, Core::Value(productInfo.localizedPriceString));
    co_return dictionary;
}

Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<Core::IAPProductInfo> products)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList();
    for (const Core::IAPProductInfo& info : products)
    {
        // Filtering comes before the costlier conversion. A product without an offer is not
        // skipped: OfferOf throws, and the whole list fails.
        if (Listed(*OfferOf(info.product.id)))
        {
            list->push_back(Core::Value(co_await ToModelContext(info)));
        }
    }
    co_return list;
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Shared::DTO::ChallengeableUserData> challengeableUser)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary();
    Put(*dictionary, Keys::USER_ID, Core::Value(challengeableUser->userId));
    // A missing profile is tolerated: the entry keeps its id, ranking and rating, and the two name
    // keys are absent.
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
    // The ranking is stored from zero and shown from one, as with leaderboard ranks.
    Put(*dictionary, Keys::RANKING, Core::Value(challengeableUser->ranking + 1));
    Put(*dictionary, Keys::RATING, Core::Value(challengeableUser->rating));
    co_return dictionary;
}

Core::Task<DisplayList> ToModeContextConversions::ToModelContext(
    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> challengeableUsers)
{
    // Empty entries must go before the conversion, which dereferences its argument unchecked. The
    // result can therefore be shorter than the list passed in.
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
    // A user without a loadout gets no LOADOUT key at all, rather than an empty value.
    if (userDTO->loadout != nullptr)
    {
        const auto registry = Core::Systems::GameSystems::StaticInstance();
        const auto utility = Require<Quarrin::UtilityFunctions>();
        auto entity = utility->CreateFromDTO(*userDTO->loadout, *registry);
        // The party is built here, but its display is left pending, so the user's dictionary is
        // returned without waiting for it. PendingEntity takes over the entity and with it the
        // duty to release it.
        Put(*dictionary, Keys::LOADOUT,
            Core::Value(std::make_shared<EngineLib::PendingValue>(PendingEntity(std::move(entity)))));
    }
    co_return dictionary;
}

} // namespace ModelBinding
