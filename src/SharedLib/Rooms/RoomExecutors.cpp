/*
 * Does the work of each room type and reduces it to an integer result. Each Execute takes what it
 * needs from the room's definition and context and looks up most systems as it runs; what belongs
 * to one run stays in its parameters and locals, so runs can overlap. Treasure rooms pass their
 * rewards through HoldAsInsecure, while the choice box room grants to the inventory directly. The
 * result is a count for combat, box and treasure rooms, and 1 or 0 for the others.
 */
#include "SharedLib/Rooms/RoomExecutors.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Choices/IPlayerChoiceLibrary.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rewards/ChoiceBoxInstance.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core
{

namespace Keys = Data::Consts;

namespace
{

// Throws with the system's name when it is missing, so callers can use the result without a check.
template <typename T>
std::shared_ptr<T> Required(Systems::IGameSystems& gameSystems)
{
    auto system = gameSystems.GetSystem<T>();
    if (system == nullptr)
    {
        throw std::logic_error("A room needs the system " + std::string(Systems::SystemNameOf<T>()));
    }
    return system;
}

std::shared_ptr<Data::IGameData> GameData(Systems::IGameSystems& gameSystems)
{
    auto gameData = SharedGameDataReference(gameSystems)->Ref();
    if (gameData == nullptr)
    {
        throw std::logic_error("A room needs the game data");
    }
    return gameData;
}

// Null means the context has no boost map. The treasure room refuses that, while the box room
// passes it on and ChoiceBoxInstance puts an empty map in its place.
std::shared_ptr<BoostMap> ContextBoosts(const ContextContainer& context)
{
    const Value* boosts = context.Find(Keys::BoostMap);
    return boosts != nullptr ? boosts->GetObject<BoostMap>() : nullptr;
}

// Returns the list as it was generated, not as it was held. If three rewards arrive and the bag
// has room for two, all three are announced and count in the room's result.
std::vector<Data::Obtainable> HoldAsInsecure(Systems::IGameSystems& gameSystems, std::vector<Data::Obtainable> rewards,
                                             const TreasureAnnouncer& announce)
{
    Required<IRewardContainer>(gameSystems)->AddInsecureRewards(rewards);
    if (announce)
    {
        announce(RoomTreasureGrantedMessage{rewards});
    }
    return rewards;
}

} // namespace

CombatRoomExecutor::CombatRoomExecutor(Systems::IGameSystems& gameSystems) : m_gameSystems(gameSystems)
{
    // A registry without the utilities can still build this executor; the failure comes only when
    // a combat room is run.
    if (gameSystems.SystemExists<Quarrin::UtilityFunctions>())
    {
        m_utility = gameSystems.GetSystem<Quarrin::UtilityFunctions>();
    }
}

Task<std::int32_t> CombatRoomExecutor::Execute(RoomExecutionParameters parameters)
{
    if (m_utility == nullptr)
    {
        throw std::logic_error("A combat room needs the shared utilities");
    }
    ContextContainer& context = *parameters.context;
    context.Set(Keys::Aesthetic, Value(std::make_shared<DummyCombatAesthetic>()));
    Quarrin::UtilityFunctions::CombatSimulationParameters combat;
    m_utility->BuildCombatSimulationParameters(parameters.roomDefinition->content.str(), parameters.roomLevel, context,
                                               parameters.playerLoadout, m_gameSystems, combat);
    co_await combat.simulator->Start({});
    // Experience is applied once the fight has ended and before the simulator is released.
    co_await m_utility->ApplyQuarrinExperience(parameters.playerLoadout, combat.simulator);

    // A stalemate keeps this at 0, the same result as a party with nobody counted: three allies
    // give 3 after a decided fight and 0 after a stalemate.
    std::int32_t standing = 0;
    if (!combat.simulator->GetContext().GetValueAs<bool>(Keys::Stalemate))
    {
        standing = static_cast<std::int32_t>(
            combat.simulator->GetTargetContainer().GetAllies(*parameters.playerLoadout, "Unit").size());
    }
    // The context and target container belong to the simulator, so the release comes after the
    // last read of them.
    combat.Release();
    co_return standing;
}

std::string CombatRoomExecutor::LogEntitiesStatus(const EntityInstance& loadout)
{
    return Quarrin::UtilityFunctions::LogEntitiesStatus(loadout);
}

Task<std::int32_t> FullyRecoverRoom::Execute(RoomExecutionParameters parameters)
{
    Required<IEntityManager>(m_gameSystems)->FullyRecover(*parameters.playerLoadout, "ClearNegative");
    co_return 1;
}

Task<std::int32_t> ChoiceBoxRoomSession::Execute(RoomExecutionParameters parameters)
{
    const auto inventory = Required<IInventoryManager>(m_gameSystems);
    const auto entities = Required<IEntityManager>(m_gameSystems);
    const InventoryContext scope = inventory->GetContext();
    const ContextHandle boxContext = parameters.context->CreateChild();
    const std::shared_ptr<BoostMap> boosts = ContextBoosts(*boxContext);
    const std::int32_t level = boxContext->GetValueAs<std::int32_t>(Keys::Level);

    // The box becomes a real inventory row and is opened at once, so its seed, closing event and
    // removal work as for any owned box. Its level comes from the context, not from the room's
    // parameters. If the inventory adds no row, the ChoiceBoxInstance constructor throws.
    Data::Obtainable box(Keys::ChoiceBox, GetID(parameters.roomDefinition->content.str()), level);
    const auto row = inventory->Add(box, *boxContext);
    const auto instance = std::make_shared<ChoiceBoxInstance>(row, m_gameSystems, boosts);
    const auto rows = co_await instance->OpenBox(m_gameSystems, *boxContext);

    // OpenBox records whatever the inventory returned, so an entry can be null. Such entries are
    // skipped here but still count in the result: two picks with one null give 2.
    for (const auto& given : rows)
    {
        if (given == nullptr)
        {
            Debug::LogError("Was given a null inventory item from box");
            continue;
        }
        // Other rewards need no further work, since OpenBox has already put them in the inventory;
        // only entities have to find a place in the party.
        if (given->type != Keys::Entity)
        {
            continue;
        }
        const EntityPtr& root = parameters.playerLoadout;
        const EntityPtr entity = inventory->GetPersistentEntity(given, &m_gameSystems, *boxContext, boosts, true);
        if (entity == nullptr)
        {
            continue;
        }
        if (entities->Equip(*root, entity))
        {
            // Equipping links two entities, so both are written back to their rows.
            inventory->Update(root->ConvertToInventory());
            inventory->Update(entity->ConvertToInventory());
        }
        else
        {
            // A party without a free slot passes the newcomer to the first of its members that takes it.
            for (const EntityPtr& holder : root->AllEquipment())
            {
                if (holder != nullptr && entities->Equip(*holder, entity))
                {
                    inventory->Update(entity->ConvertToInventory());
                    inventory->Update(holder->ConvertToInventory());
                    // Stopping at the first holder keeps the newcomer from being equipped twice.
                    // If no member takes it, it stays in the inventory unequipped.
                    break;
                }
            }
        }
        // Recovery runs whether or not a slot was found.
        entities->FullyRecover(*entity, "ClearStatuses");
    }
    co_return static_cast<std::int32_t>(rows.size());
}

Task<std::int32_t> ObtainableTreasure::Execute(RoomExecutionParameters parameters)
{
    const ContextContainer& context = *parameters.context;
    const std::shared_ptr<BoostMap> boosts = ContextBoosts(context);
    // The map is needed even without a reward multiplier, because the conversion below turns the
    // listed numbers into plain amounts through it.
    if (boosts == nullptr)
    {
        throw std::logic_error("A treasure room needs the walk's boost map");
    }
    const auto gameData = GameData(m_gameSystems);
    const auto list = gameData->GetData<Data::ObtainablesDefinition>(parameters.roomDefinition->content.str(), true);
    if (list == nullptr)
    {
        throw std::invalid_argument("The treasure room's obtainables are missing from the data");
    }
    std::vector<Data::Obtainable> rewards = Data::DictionaryExtensions::Convert(list->obtainables, *boosts);
    // Without a multiplier the converted amounts stay as they are, with no scaling by room level
    // either.
    if (const Value* multiplier = context.Find(Keys::RewardMultiplier); multiplier != nullptr)
    {
        const float scale = context.GetValueAs<float>(Keys::RewardMultiplier);
        const auto tuning = gameData->GetGlobalTuning();
        const Data::BoostedValue boosted = [&boosts](const Data::BoostableNumber& number)
        { return boosts->GetValue(number); };
        for (Data::Obtainable& reward : rewards)
        {
            // The scaling works in floating point; the result is clamped to the 64-bit range
            // instead of overflowing.
            reward.amount = Math::Saturate<std::int64_t>(tuning->GetRewardLevelScaled(
                reward.type, reward.subType, static_cast<double>(reward.amount), parameters.roomLevel, scale, boosted));
        }
    }
    rewards = HoldAsInsecure(m_gameSystems, std::move(rewards), m_announce);
    co_return static_cast<std::int32_t>(rewards.size());
}

Task<std::int32_t> ProbabilityTreasure::Execute(RoomExecutionParameters parameters)
{
    const auto gameData = GameData(m_gameSystems);
    // Unlike a choice box, which passes a generator seeded from its row, this draw passes none.
    // The room level goes into the draw, and the amounts are not scaled again afterwards.
    std::vector<Data::Obtainable> rewards =
        Required<IProbability>(m_gameSystems)
            ->GenerateObtainables(parameters.roomDefinition->content.str(), *parameters.context, *gameData, nullptr,
                                  nullptr, parameters.roomLevel);
    rewards = HoldAsInsecure(m_gameSystems, std::move(rewards), m_announce);
    co_return static_cast<std::int32_t>(rewards.size());
}

Task<std::int32_t> PlayerStatusRoom::Execute(RoomExecutionParameters parameters)
{
    const std::string content = parameters.roomDefinition->content.str();
    const auto gameData = GameData(m_gameSystems);
    std::vector<std::string> names;
    names.reserve(4);
    // The content names either a probability tree or an ordered list of names. The tree is tried
    // first, so a name present in both uses the tree.
    if (gameData->GetData<Data::ProbabilityBranch>(content, false) != nullptr)
    {
        for (const Data::ProbabilityData& result :
             Required<IProbability>(m_gameSystems)->Generate(content, *parameters.context, nullptr, nullptr))
        {
            // Leaves of another type are left out before the list is offered, so the player's
            // answer counts status leaves only.
            if (result.type.str() == STATUS_LEAF_TYPE)
            {
                names.push_back(result.Reference.str());
            }
        }
    }
    else
    {
        const auto tuning = gameData->GetGlobalTuning();
        const auto list = tuning->orderedNames.find(content);
        if (list == tuning->orderedNames.end())
        {
            Debug::LogError("PlayerStatus Room had content [" + content +
                            "] that was neither an OrderedNames or Probability Tree");
            // Content that matches neither ends the room with 0 before the player is asked.
            co_return 0;
        }
        names = list->second;
    }
    // Offered in the order of the names, because the answer is used below as an index into them.
    auto offered = std::make_shared<ValueList>();
    for (const std::string& name : names)
    {
        offered->push_back(Value(name));
    }
    parameters.context->Set(Keys::ChoiceNames, Value(offered));

    const ContextHandle statusContext = parameters.context->CreateChild();
    if (const Value* master = parameters.context->Find(Keys::DungeonMaster); master != nullptr)
    {
        statusContext->Set(Keys::Source, *master);
    }
    else
    {
        statusContext->Remove(Keys::Source);
    }
    const std::int32_t answer =
        co_await Required<IPlayerChoiceLibrary>(m_gameSystems)->GetChoice(CHOICE_NAME, *statusContext);
    // A negative answer takes no status and gives the result 0.
    if (answer < 0)
    {
        co_return 0;
    }
    // With four names the answers 0 to 3 are valid; 4 makes at() throw std::out_of_range rather
    // than read past the end.
    const auto status = gameData->GetData<Data::StatusDefinition>(names.at(static_cast<std::size_t>(answer)), true);
    if (status == nullptr)
    {
        throw std::invalid_argument("The status taken in a status room is missing from the data");
    }
    parameters.playerLoadout->statusContainer.AddStatus(*status, *statusContext, m_gameSystems);
    co_return 1;
}

Task<std::int32_t> PassRoom::Execute(RoomExecutionParameters /*parameters*/)
{
    // Nothing in the context or party is touched; the room simply reports 1, as a recovery room
    // does.
    co_return 1;
}

} // namespace Core
