/*
 * Answers questions about one entity by going through its definition, its boost map or a context,
 * without writing to any of them. A missing definition, name or boost map yields a neutral answer,
 * while a missing number or generator throws.
 */
#include "SharedLib/Combat/Combatants.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Quarrin::Simulation::Combatants
{

const Core::Data::DataList<std::string>* Tags(const Core::EntityInstance& entity)
{
    const Core::Data::DefinitionPtr<Core::Data::EntityDefinition> definition = entity.GetData();
    // The pointer leads into the definition's own list, so it is good only while that definition
    // lives.
    return definition != nullptr ? &definition->tags : nullptr;
}

bool HasTag(const Core::EntityInstance& entity, std::string_view tag)
{
    const Core::Data::DefinitionPtr<Core::Data::EntityDefinition> definition = entity.GetData();
    if (definition == nullptr)
    {
        // Without a definition an entity carries no tag, so SimulateFrame never takes it for a
        // unit.
        return false;
    }
    return std::find(definition->tags.begin(), definition->tags.end(), tag) != definition->tags.end();
}

std::string DefinitionName(const Core::EntityInstance& entity)
{
    return entity.GetDataName().value_or(std::string());
}

std::string AestheticName(const Core::EntityInstance& entity)
{
    const Core::Data::DefinitionPtr<Core::Data::EntityDefinition> definition = entity.GetData();
    return definition != nullptr ? std::string(definition->aesthetic.str()) : std::string();
}

Core::EntityPtr Holder(const Core::EntityInstance& entity)
{
    return entity.EquippedBy();
}

double Boosted(const Core::EntityInstance& entity, const Core::Data::BoostableNumber& number)
{
    return entity.boostMap != nullptr ? entity.boostMap->GetValue(number) : number.value;
}

double Boosted(const Core::EntityInstance& entity, const std::optional<Core::Data::BoostableNumber>& number,
               std::string_view what)
{
    if (!number.has_value())
    {
        throw std::runtime_error("No " + std::string(what) + " to read");
    }
    // The dereferenced argument is a plain BoostableNumber, which picks the overload above; this
    // function doesn't call itself.
    return Boosted(entity, *number);
}

Core::CoreRandom& RandomOf(const Core::ContextContainer& context)
{
    const Core::Value* stored = context.Find(Core::Data::Consts::Random);
    std::shared_ptr<Core::CoreRandom> random = stored != nullptr ? stored->GetObject<Core::CoreRandom>() : nullptr;
    if (random == nullptr)
    {
        // An absent entry and one that yields no generator both end here.
        throw std::logic_error("The context holds no generator under \"Random\"");
    }
    // The context keeps the generator alive for as long as the caller uses it.
    return *random;
}

} // namespace Quarrin::Simulation::Combatants
