/*
 * Keeps the rewards of a run in two observed lists: secured ones, which AddSecureRewards puts into
 * the inventory at once, and insecure ones, which wait until ApplyInsecureRewards grants them or
 * Clear hands them to the salvager. Experience is tallied per entity beside them. The inventory is
 * changed on the calling thread, while observers of the lists are told on the main thread through
 * OnMainThread. The list pointers are dereferenced without a check, so the variables must always
 * hold a list.
 */
#include "ModelBinding/Rewards/EngineRewardContainer.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Rewards/Stackables.h"
#include "TypeModel/Stored/StoredData.h"

namespace ModelBinding
{

namespace
{

constexpr std::size_t INITIAL_CAPACITY = 8;

EngineRewardContainer::List NewRewardList(std::size_t capacity = INITIAL_CAPACITY)
{
    auto list = std::make_shared<std::vector<Core::Data::Obtainable>>();
    list->reserve(capacity);
    return list;
}

} // namespace

void EngineRewardContainer::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&EngineRewardContainer::m_inventory);
    description.Inject(&EngineRewardContainer::m_gameDataRef);
    description.Inject(&EngineRewardContainer::m_entityManager);
    description.InjectOptional(&EngineRewardContainer::m_behaviourUtility);
    description.InjectOptional(&EngineRewardContainer::m_session);
    description.InjectOptional(&EngineRewardContainer::m_salvagers);
    description.PostInjection(&EngineRewardContainer::OnPostInjection);
    description.Start("StartSystem", &EngineRewardContainer::StartSystem, {.jobName = "RewardContainer.StartSystem"});
    description.Stop("StopSystem", &EngineRewardContainer::StopSystem);
}

// Makes the lists for both ways of construction, so they exist before any injection or call.
EngineRewardContainer::EngineRewardContainer()
    : securedRewards(NewRewardList()), insecureRewards(NewRewardList()), insecureRewardDeltas(NewRewardList())
{
}

EngineRewardContainer::EngineRewardContainer(const Services& services) : EngineRewardContainer()
{
    m_inventory = services.inventory;
    m_gameDataRef = services.gameDataRef;
    m_entityManager = services.entityManager;
    m_behaviourUtility = services.behaviourUtility;
    m_session = services.session;
    m_salvagers = services.salvagers;
}

void EngineRewardContainer::OnPostInjection()
{
    auto bind = [this]
    {
        SessionData::BindScriptableVariable("securedRewards", securedRewards);
        SessionData::BindScriptableVariable("insecureRewards", insecureRewards);
        SessionData::BindScriptableVariable("insecureRewardDeltas", insecureRewardDeltas);
    };
    // Without a scheduler the variables are left unbound; the lists themselves work all the same.
    if (m_behaviourUtility != nullptr)
    {
        m_behaviourUtility->RunOnMainThread(bind);
    }
}

std::shared_ptr<Core::Dependency::JobExecutionState> EngineRewardContainer::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

// Drops the run without granting or salvaging anything, unlike Clear. The lists are emptied in
// place, so the variables keep the same list objects.
void EngineRewardContainer::StopSystem(Core::ResetSettings)
{
    securedRewards.Value()->clear();
    insecureRewards.Value()->clear();
    insecureRewardDeltas.Value()->clear();
    // The entities of a run end with it; kept past a restart they would later write stale rows over newer ones.
    m_totalExperienceByEntity.clear();
}

std::shared_ptr<Core::Data::IGameData> EngineRewardContainer::GameData() const
{
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        throw std::logic_error("The reward container was used before the game data was given");
    }
    return gameData;
}

// On the main thread, or without a scheduler, the step has run by the time this returns; from
// another thread it comes later. A queued step may refer to members of this container and is
// dropped if m_life shows it gone.
void EngineRewardContainer::OnMainThread(std::function<void()> step)
{
    if (m_behaviourUtility == nullptr || m_behaviourUtility->IsMainThread())
    {
        step();
        return;
    }
    std::weak_ptr<int> alive = m_life;
    m_behaviourUtility->RunOnMainThread(
        [alive, step = std::move(step)]
        {
            if (!alive.expired())
            {
                step();
            }
        });
}

// For a list changed in place: the pointer stays the same, so the observers are called explicitly.
void EngineRewardContainer::Notify(Core::ObservedVariable<List>& list)
{
    OnMainThread([&list] { list.InvokeOnValueChanged(); });
}

void EngineRewardContainer::Publish(Core::ObservedVariable<List>& variable, List value)
{
    OnMainThread([&variable, value = std::move(value)] { variable.SetValue(value); });
}

void EngineRewardContainer::RefreshViews()
{
    if (m_session != nullptr)
    {
        static_cast<void>(m_session->UpdateInventoryScriptables());
    }
}

Core::IRewardContainer::RowList EngineRewardContainer::AddSecureRewards(const ObtainableList& obtainables,
                                                                        Core::ContextContainer& context)
{
    // The lists are told first and the inventory takes the rewards after; the inventory's top-up and clipping
    // then show in what the lists hold, as in the records they share with the grant.
    std::vector<Core::Data::Obtainable>& secured = *securedRewards.Value();
    // Marks where this call's records begin, so they can be corrected after the grant. With 3
    // records held and 2 added, first is 3 and the records at 3 and 4 are overwritten.
    const std::size_t first = secured.size();
    secured.insert(secured.end(), obtainables.begin(), obtainables.end());
    Notify(securedRewards);
    const auto shown = std::make_shared<std::vector<Core::Data::Obtainable>>(obtainables);
    if (m_session != nullptr)
    {
        Publish(m_session->rewards, shown);
    }
    ObtainableList granted = obtainables;
    RowList rows = m_inventory->Add(granted, context);
    // If the grant returned more records than it was given, the copy could write past the end:
    // with 3 held, 2 added and 3 returned, 5 is less than 6 and it is left out.
    if (secured.size() >= first + granted.size())
    {
        std::copy(granted.begin(), granted.end(), secured.begin() + static_cast<std::ptrdiff_t>(first));
    }
    *shown = granted;
    return rows;
}

void EngineRewardContainer::AddInsecureRewards(const ObtainableList& obtainables)
{
    List added = NewRewardList(obtainables.size());
    for (const Core::Data::Obtainable& obtainable : obtainables)
    {
        // Room is judged as the reward arrives: a reward the bag could not take now is never held.
        if (m_inventory->CanAdd(obtainable))
        {
            added->push_back(obtainable);
        }
    }
    // The observers are told of the new list before it is merged; the merge then changes that same list.
    Publish(insecureRewardDeltas, added);
    const auto gameData = GameData();
    Core::Rewards::CollapseStackables(*added, *gameData);
    std::vector<Core::Data::Obtainable>& held = *insecureRewards.Value();
    held.insert(held.end(), added->begin(), added->end());
    // Collapsed again because a new reward may stack with one held from before, which the pass
    // over the new ones alone could not see.
    Core::Rewards::CollapseStackables(held, *gameData);
    Notify(insecureRewards);
}

// Adds up every matching record, as one kind may be held in several: amounts 3 and 4 give 7. No
// match gives 0, and the sum wraps on overflow.
std::int64_t EngineRewardContainer::GetInsecureAmount(std::int32_t type, std::int32_t subType)
{
    std::int64_t amount = 0;
    for (const Core::Data::Obtainable& held : *insecureRewards.Value())
    {
        if (held.type == type && held.subType == subType)
        {
            amount = Core::Math::WrappingAdd(amount, held.amount);
        }
    }
    return amount;
}

// The entity is held by value across the await; the context is a reference and must outlive the
// task.
Core::Task<> EngineRewardContainer::AddExperienceEarned(std::shared_ptr<Core::EntityInstance> entity,
                                                        std::int64_t experience, Core::ContextContainer& context)
{
    co_await m_entityManager->AddExperience(entity, experience, context);
    auto found = m_totalExperienceByEntity.find(entity.get());
    if (found == m_totalExperienceByEntity.end())
    {
        // The key is the entity's address, and the stored shared pointer keeps that address from
        // being reused while the entry exists. The tally starts at 0 and grows below: 100 and then
        // 50 give 150.
        found = m_totalExperienceByEntity.emplace(entity.get(), Earned{entity, 0}).first;
    }
    found.value().experience = Core::Math::WrappingAdd(found->second.experience, experience);
    m_inventory->Update(entity->ConvertToInventory());
}

std::int64_t EngineRewardContainer::ExperienceEarned(const Core::EntityInstance& entity) const
{
    const auto found = m_totalExperienceByEntity.find(&entity);
    return found != m_totalExperienceByEntity.end() ? found->second.experience : 0;
}

Core::IRewardContainer::RowList EngineRewardContainer::ApplyInsecureRewards(Core::ContextContainer& context)
{
    // Held until the method returns, so the grant and the updates after it fall within one
    // inventory context.
    const Core::InventoryContext saveScope = m_inventory->GetContext();
    std::vector<Core::Data::Obtainable>& held = *insecureRewards.Value();
    // Works on the held list itself, so what the grant changes in it is also what goes to
    // securedRewards below.
    RowList rows = m_inventory->Add(held, context);
    if (context.Contains(Core::Data::Consts::RewardMultiplier) && !rows.empty())
    {
        const float multiplier = context.GetValueAs<float>(Core::Data::Consts::RewardMultiplier);
        for (const auto& row : rows)
        {
            if (row->type == Core::Data::Consts::ChoiceBox)
            {
                auto stored = std::make_shared<Core::Storage::ChoiceBoxStoredData>();
                stored->rewardMult = multiplier;
                row->SetMetaData(stored);
            }
        }
        for (const auto& row : rows)
        {
            m_inventory->Update(row);
        }
    }
    securedRewards.Value()->insert(securedRewards.Value()->end(), held.begin(), held.end());
    held.clear();
    Notify(insecureRewards);
    RefreshViews();
    return rows;
}

// Writes each entity that earned experience as it is now, not as it was when the experience came.
void EngineRewardContainer::WriteEntities()
{
    for (const auto& [key, earned] : m_totalExperienceByEntity)
    {
        m_inventory->Update(earned.entity->ConvertToInventory());
    }
}

void EngineRewardContainer::Clear(Core::ContextContainer& context)
{
    securedRewards.Value()->clear();
    std::vector<Core::Data::Obtainable>& held = *insecureRewards.Value();
    // With nothing held, the game data is not asked for, so its absence does not make Clear throw.
    if (!held.empty())
    {
        Core::RewardContainer::HandToSalvager(*m_inventory, *GameData(), m_salvagers, held, context);
        held.clear();
    }
    WriteEntities();
    RefreshViews();
    // Comes after WriteEntities, which walks this map.
    m_totalExperienceByEntity.clear();
}

} // namespace ModelBinding
