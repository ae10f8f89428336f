/*
 * Turns an inventory row into an openable box and plays one opening from draw to removal. The
 * constructor copies the level, seed and stored multiplier out of the row; OpenBox then builds one
 * child context that the draw, the questions, the grants and the closing event share. The options
 * live in a list inside that context, which shrinks with each grant. The row is removed as the
 * last step, after the loop has ended normally.
 */
#include "SharedLib/Rewards/ChoiceBoxInstance.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Choices/IPlayerChoiceLibrary.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Progression/ObjectiveEvents.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

// The base is initialised before the body can reject a null row, so the definition id has its own
// guard: a null row passes 0 here and throws below. The row is moved only after that read.
ChoiceBoxInstance::ChoiceBoxInstance(InventoryRow inventoryItem, Systems::IGameSystems& gameSystems,
                                     std::shared_ptr<BoostMap> incomingBoostMap)
    : NamedResourceInstance(inventoryItem != nullptr ? inventoryItem->subType : 0,
                            gameSystems.GetSystem<DataRef<Data::IGameData>>()),
      inventoryInstance(std::move(inventoryItem)), boostMap(std::move(incomingBoostMap))
{
    if (inventoryInstance == nullptr)
    {
        throw std::invalid_argument("A choice box was made without its inventory row");
    }
    level = inventoryInstance->level;
    seed = static_cast<std::uint64_t>(inventoryInstance->id);
    // A row without this metadata keeps the multiplier at 1.
    if (const auto stored = inventoryInstance->GetMetaData<Storage::ChoiceBoxStoredData>())
    {
        rewardMultiplier = stored->rewardMult;
    }
}

Task<InventoryRows> ChoiceBoxInstance::OpenBox(Systems::IGameSystems& gameSystems, ContextContainer& context)
{
    const std::shared_ptr<ChoiceBoxInstance> self = shared_from_this();
    const auto definition = GetData();
    if (definition == nullptr)
    {
        throw std::invalid_argument("A choice box was opened without its definition");
    }
    const auto inventory = gameSystems.GetSystem<IInventoryManager>();
    const auto probability = gameSystems.GetSystem<IProbability>();
    const auto choices = gameSystems.GetSystem<IPlayerChoiceLibrary>();
    const auto objectives = gameSystems.GetSystem<IObjectiveSystem>();
    const auto gameDataReference = GameDataReference();
    const auto gameData = gameDataReference != nullptr ? gameDataReference->Ref() : nullptr;
    // A missing service is a wiring fault (the registry has logged it): fail before anything changes.
    if (inventory == nullptr || probability == nullptr || choices == nullptr || objectives == nullptr ||
        gameData == nullptr)
    {
        throw std::logic_error("A choice box was opened without the services it draws, asks and grants with");
    }
    // An empty map stands in for a missing one, because the number of picks is read through it.
    const auto boosts = boostMap != nullptr ? boostMap : std::make_shared<BoostMap>();

    InventoryRows added;
    const InventoryContext saveScope = inventory->GetContext();
    ContextHandle choiceContext = context.CreateChild();
    choiceContext->Set(Data::Consts::Source, Value(self));
    choiceContext->Set(Data::Consts::BoostMap, Value(boosts));
    choiceContext->Set(Data::Consts::RewardMultiplier, Value(rewardMultiplier));
    choiceContext->Set(Data::Consts::Level, Value(level));

    // The whole draw happens before the first question, so no answer can change which options are
    // offered.
    CoreRandom random(seed);
    const std::vector<Data::Obtainable> drawn = probability->GenerateObtainables(
        definition->probability.str(), *choiceContext, *gameData, nullptr, &random, level);
    // The context's list is the one the player chooses from; it shrinks as options are taken, so an answer
    // always indexes what is left.
    auto options = std::make_shared<ValueList>();
    for (const Data::Obtainable& option : drawn)
    {
        options->push_back(Value(std::make_shared<Data::Obtainable>(option)));
    }
    choiceContext->Set(Data::Consts::ChoiceBox, Value(options));

    // A definition without a number of choices gives 0 picks: the loop is skipped and the box is
    // still used up.
    const std::int32_t picks = definition->numChoices.has_value()
                                   ? Math::Saturate<std::int32_t>(boosts->GetValue(*definition->numChoices))
                                   : 0;
    // With three options and two picks, answering 2 takes the last one and leaves two; a second
    // answer of 2 is then out of range.
    for (std::int32_t taken = 0; taken < picks; ++taken)
    {
        const std::int32_t index = co_await choices->GetChoice(CHOICE_NAME, *choiceContext);
        if (index < 0 || static_cast<std::size_t>(index) >= options->size())
        {
            co_return added;
        }
        const auto position = options->begin() + index;
        // The shared pointer keeps the option alive after the erase below, and the inventory gets
        // a copy, so an amount it trims does not alter the drawn option.
        const auto option = position->GetObject<Data::Obtainable>();
        choiceContext->Set(Data::Consts::Target, *position);
        Data::Obtainable granted = *option;
        added.push_back(inventory->Add(granted, *choiceContext));
        options->erase(position);
        // Five picks from three options end here after the third grant, and the box is still
        // consumed.
        if (options->empty())
        {
            break;
        }
    }

    // Target still names the last option taken, so it is pointed at the box before the event,
    // which is raised while the row exists.
    choiceContext->Set(Data::Consts::Target, Value(inventoryInstance));
    objectives->Event(Data::ObjectiveEvents::ChoiceBoxOpened, 1, choiceContext.Get());
    inventory->Remove(inventoryInstance, *choiceContext);
    co_return added;
}

} // namespace Core
