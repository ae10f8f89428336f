/*
 * Keeps one run's rewards and experience totals in a single session record that the methods reach
 * through State(). Held rewards come in through AddInsecureRewards, which merges them, and leave
 * through ApplyInsecureRewards or Clear. Both of those empty the held list, so a Clear that
 * follows an apply finds nothing to salvage. Secured rewards are only a record of what the
 * inventory has already been given.
 */
#include "SharedLib/Rewards/RewardContainer.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Rewards/Stackables.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

void RewardContainer::Describe(Systems::SystemDescription& description)
{
    description.Inject(&RewardContainer::m_inventory);
    description.Inject(&RewardContainer::m_gameDataRef);
    description.Inject(&RewardContainer::m_entityManager);
    // The salvager stock may be absent, which is why HandToSalvager tests it for null.
    description.InjectOptional(&RewardContainer::m_salvagers);
    description.Start("StartSystem", &RewardContainer::StartSystem);
    description.Stop("StopSystem", &RewardContainer::StopSystem);
}

RewardContainer::RewardContainer(IDataCenter* dataCenter) : RewardContainer(dataCenter, Services{}) {}

RewardContainer::RewardContainer(IDataCenter* dataCenter, const Services& services)
    : m_inventory(services.inventory), m_gameDataRef(services.gameDataRef), m_entityManager(services.entityManager),
      m_salvagers(services.salvagers)
{
    // The record is made with or without a data center, so State() has something to return from
    // construction on.
    auto data = std::make_shared<InternalRewardContainerSessionData>();
    m_sessionData = dataCenter != nullptr
                        ? dataCenter->CreateData<IRewardContainerSessionData>(std::move(data))
                        : std::make_shared<DataRef<InternalRewardContainerSessionData>>(std::move(data));
}

std::shared_ptr<Dependency::JobExecutionState> RewardContainer::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

// Stopping empties the three collections without offering the held rewards to the salvager, unlike
// Clear.
void RewardContainer::StopSystem(ResetSettings)
{
    State().Reset();
}

// Throws instead of returning null, so callers dereference the result directly.
std::shared_ptr<Data::IGameData> RewardContainer::GameData() const
{
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        throw std::logic_error("The reward container was used before the game data was given");
    }
    return gameData;
}

IRewardContainer::RowList RewardContainer::AddSecureRewards(const ObtainableList& obtainables,
                                                            ContextContainer& context)
{
    auto& secured = State().securedRewards;
    // An index is kept rather than an iterator, because the list's storage can move when it grows.
    const std::size_t first = secured.size();
    secured.insert(secured.end(), obtainables.begin(), obtainables.end());
    const InventoryContext saveScope = m_inventory->GetContext();
    ObtainableList granted = obtainables;
    RowList rows = m_inventory->Add(granted, context);
    // Remembered as granted: the inventory trims an amount that does not fit, and the list shows that.
    if (secured.size() >= first + granted.size())
    {
        std::copy(granted.begin(), granted.end(), secured.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return rows;
}

void RewardContainer::AddInsecureRewards(const ObtainableList& obtainables)
{
    auto& held = State().insecureRewards;
    for (const Data::Obtainable& obtainable : obtainables)
    {
        // Room is judged as the reward arrives: a reward the bag could not take now is never held.
        if (m_inventory->CanAdd(obtainable))
        {
            held.push_back(obtainable);
        }
    }
    // The merge covers the whole held list: 5 of a stackable kind arriving after 10 leave one
    // entry of 15 in the earlier one's place.
    Rewards::CollapseStackables(held, *GameData());
}

std::int64_t RewardContainer::GetInsecureAmount(std::int32_t type, std::int32_t subType)
{
    std::int64_t amount = 0;
    // Unique things stay separate entries, so the amounts are summed over the list instead of
    // stopping at the first match.
    for (const Data::Obtainable& held : State().insecureRewards)
    {
        if (held.type == type && held.subType == subType)
        {
            amount = Math::WrappingAdd(amount, held.amount);
        }
    }
    return amount;
}

Task<> RewardContainer::AddExperienceEarned(EntityPtr entity, std::int64_t experience, ContextContainer& context)
{
    // The entity gets its experience first; if that throws, the run's total stays as it was. The
    // totals are looked up after the wait, so no reference into the map is held across it.
    co_await m_entityManager->AddExperience(entity, experience, context);
    auto& totals = State().totalExperienceByEntity;
    auto found = totals.find(entity.get());
    if (found == totals.end())
    {
        // The key is a raw pointer; the shared pointer stored beside it keeps the entity alive, so
        // the address cannot pass to another entity while the entry exists.
        found = totals.emplace(entity.get(), InternalRewardContainerSessionData::Earned{entity, 0}).first;
    }
    // Values of this map can be changed only through value(), since its iterators give constant
    // access. Earning 100 and then 50 leaves 150.
    found.value().experience = Math::WrappingAdd(found->second.experience, experience);
}

IRewardContainer::RowList RewardContainer::ApplyInsecureRewards(ContextContainer& context)
{
    RowList added;
    auto& state = State();
    const InventoryContext saveScope = m_inventory->GetContext();
    // Without a reward multiplier the held rewards are dropped, not granted. It reads like a slip, but this is
    // the container the server runs, and the server grants nothing then; granting here would only be taken
    // back when the rows are reconciled.
    if (context.Contains(Data::Consts::RewardMultiplier))
    {
        const float multiplier = context.GetValueAs<float>(Data::Consts::RewardMultiplier);
        for (Data::Obtainable& reward : state.insecureRewards)
        {
            const InventoryRow row = m_inventory->Add(reward, context);
            // A reward that yields no row is neither secured nor returned, and it is dropped with
            // the rest of the held list below.
            if (row == nullptr)
            {
                continue;
            }
            state.securedRewards.push_back(reward);
            // A box is opened later, so the run's multiplier is stored on its row, where
            // ChoiceBoxInstance reads it back. The row is updated after this so that the update
            // includes it.
            if (row->type == Data::Consts::ChoiceBox)
            {
                auto stored = std::make_shared<Storage::ChoiceBoxStoredData>();
                stored->rewardMult = multiplier;
                row->SetMetaData(stored);
            }
            m_inventory->Update(row);
            added.push_back(row);
        }
    }
    state.insecureRewards.clear();
    return added;
}

void RewardContainer::Clear(ContextContainer& context)
{
    auto& state = State();
    state.securedRewards.clear();
    // The held list is emptied only after the handover returns, so an exception there leaves the
    // rewards held.
    if (!state.insecureRewards.empty())
    {
        HandToSalvager(*m_inventory, *GameData(), m_salvagers, state.insecureRewards, context);
        state.insecureRewards.clear();
    }
    state.totalExperienceByEntity.clear();
}

void RewardContainer::HandToSalvager(IInventoryManager& inventory, const Data::IGameData& gameData,
                                     ISalvagerStock* salvagers, ObtainableList& lost, ContextContainer& context)
{
    const auto tuning = gameData.GetGlobalTuning();
    if (tuning == nullptr)
    {
        throw std::logic_error("There are no global tuning values to name the salvager of lost rewards");
    }
    const auto salvagerName = tuning->GetVariable<std::string>("DungeonFailSalvage");
    InventoryRow salvager;
    // Without the salvager's row nothing is offered, yet Clear still empties the list, so the
    // rewards are gone.
    if (!inventory.GetUniqueInstance(Data::Consts::Salvager, GetID(salvagerName), salvager) || salvager == nullptr)
    {
        return;
    }
    const auto random = context.GetValueAs<CoreRandom>(Data::Consts::Random);
    if (random == nullptr || salvagers == nullptr)
    {
        return;
    }
    const auto session = inventory.SessionData();
    // The boost map may be null. The local shared pointer keeps it alive while the raw pointer is
    // in use.
    const auto boostMap = session != nullptr ? session->GetBoostMap() : nullptr;
    salvagers->AddItems(salvager, lost, *random, boostMap.get(), context);
}

} // namespace Core
