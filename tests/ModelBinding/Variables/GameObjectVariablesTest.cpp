/*
 * Checks what the variables backed by definitions, obtainables and entities hand to a display.
 * Each test wraps shared data in a variable, waits for the world to finish the asynchronous read,
 * and compares the names, amounts or object that come out. Filters and flags set on the variable
 * decide which entries pass and whether display maps or plain objects are returned.
 */
#include <gtest/gtest.h>

#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace
{

using ModelBinding::Definition;
using Testing::ConversionWorld;
using Testing::InventoryWorld;
namespace Keys = ModelBinding::DisplayKeys;

class GameObjectVariablesTest : public ::testing::Test
{
protected:
    /// The names of the definitions that a display list was made from, in its order.
    static std::vector<std::string> NamesOf(const Core::Value& shown)
    {
        std::vector<std::string> names;
        for (const Core::Value& entry : **shown.GetList())
        {
            // Each display entry keeps its source definition under CONTEXT, which is how a result
            // is traced back to its input.
            const auto resource = Testing::At(**entry.GetMap(), Keys::CONTEXT)->GetObject<Core::Data::NamedResource>();
            names.push_back(resource->name.str());
        }
        return names;
    }

    // Registers the definition in the world's data before returning it, as an entity definition
    // seen through the base type.
    Definition<Core::Data::NamedResource> Tagged(const std::string& name, std::vector<std::string> tags)
    {
        auto definition = world.entities.world.data.Add<Core::Data::EntityDefinition>(name);
        definition->tags.assign(tags.begin(), tags.end());
        return definition;
    }

    ConversionWorld world;
};

} // namespace

TEST_F(GameObjectVariablesTest, DefinitionListsPassTheTagFilterOnceEachInTheirOrder)
{
    auto list = std::make_shared<std::vector<Definition<Core::Data::NamedResource>>>();
    list->push_back(Tagged("Plain", {}));
    list->push_back(Tagged("Knight", {"Elite"}));
    list->push_back(Tagged("Dragon", {"Boss", "Elite"}));
    list->push_back(Tagged("Slime", {"Minion"}));
    auto variable = std::make_shared<ModelBinding::NamedResourceListVariable>("foes", list);

    const struct
    {
        std::vector<std::string> tags;
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {"Plain"}},
        {{"Boss", "Elite"}, {"Knight", "Dragon"}},
        {{"Minion"}, {"Slime"}},
    };
    // An empty filter passes only untagged definitions. With Boss and Elite one shared tag is
    // enough: Knight passes on Elite, and Dragon, which has both, still appears once and keeps its
    // place after Knight.
    for (const auto& c : cases)
    {
        variable->m_tags = c.tags;
        EXPECT_EQ(NamesOf(world.Wait(variable->GetVariableValue())), c.shown);
    }

    variable->m_contextFriendly = false;
    EXPECT_EQ(world.Wait(variable->GetVariableValue()).GetObject<Core::Object>(), nullptr);
    // The variable shares this list, so the null added now reaches it; with display data on, a
    // null definition makes the read throw.
    list->push_back(nullptr);
    variable->m_contextFriendly = true;
    EXPECT_THROW(world.Wait(variable->GetVariableValue()), std::runtime_error);

    auto single = std::make_shared<ModelBinding::NamedResourceVariable>("foe");
    // Made without a definition, the variable yields none and does not throw.
    EXPECT_TRUE(world.Wait(single->GetVariableValue()).IsNone());
}

TEST_F(GameObjectVariablesTest, ObtainableListsKeepTheKindsAndDefinitionsAskedFor)
{
    world.Package("Gold", {{"aesthetic", "Coin"}});
    world.entities.world.StartNewPlayer();
    const std::int32_t item = Core::GetID("Item");
    auto list = std::make_shared<std::vector<Core::Data::Obtainable>>(std::vector<Core::Data::Obtainable>{
        {InventoryWorld::RESOURCE, InventoryWorld::GOLD, 5},
        {InventoryWorld::RESOURCE, InventoryWorld::WOOD, 6},
        {item, Core::GetID("Sword"), 1},
    });
    const struct
    {
        std::vector<std::string> majors;
        std::vector<std::string> filter;
        bool exclude;
        std::vector<std::int64_t> amounts;
    } cases[] = {
        {{}, {"Gold"}, false, {5, 6, 1}},
        {{"Resource"}, {"Gold"}, true, {6}},
        {{"Resource"}, {"Gold"}, false, {5}},
        {{"Resource", "Item"}, {}, false, {}},
    };
    // No kinds means no filtering at all, so Gold is ignored in the first case. With Resource,
    // {Gold} names what to drop when the exclusion flag is set, leaving the wood (6), and what to
    // keep when it is not (5). An empty keep list passes nothing, hence no amounts in the last
    // case.
    for (const auto& c : cases)
    {
        // The working sets only grow, so every case starts from a new variable of the same settings.
        auto fresh = std::make_shared<ModelBinding::ObtainableListVariable>("rewards", list);
        fresh->majorTypes = c.majors;
        fresh->subTypeFilter = c.filter;
        fresh->m_subTypeExclusion = c.exclude;
        const Core::Value shown = world.Wait(fresh->GetVariableValue());
        std::vector<std::int64_t> amounts;
        for (const Core::Value& entry : **shown.GetList())
        {
            amounts.push_back(*Testing::At(**entry.GetMap(), Keys::AMOUNT)->Get<std::int64_t>());
        }
        EXPECT_EQ(amounts, c.amounts);
    }
}

TEST_F(GameObjectVariablesTest, AnEntityVariableHandsOnTheEntityUnlessAskedForDisplayData)
{
    world.entities.world.StartNewPlayer();
    auto entity = world.entities.Hero();
    auto variable = std::make_shared<ModelBinding::EntityInstanceVariable>("hero", entity);
    // By default the very same entity comes back; the flag below switches to a display map.
    EXPECT_EQ(world.Wait(variable->GetVariableValue()).GetObject<Core::EntityInstance>(), entity);
    variable->m_modelContextFriendly = true;
    EXPECT_NE(world.Wait(variable->GetVariableValue()).GetMap(), nullptr);

    auto list = std::make_shared<std::vector<std::shared_ptr<Core::EntityInstance>>>();
    list->push_back(nullptr);
    list->push_back(entity);
    auto party = std::make_shared<ModelBinding::EntityInstanceListVariable>("party", list);
    Testing::ExpectLog missing("Null EntityInstance at index [0] for variable party");
    // The null at index 0 is logged and skipped, so of two entries one remains; a definition list
    // throws instead.
    EXPECT_EQ((*world.Wait(party->GetVariableValue()).GetList())->size(), 1U);
}
