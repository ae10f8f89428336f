#pragma once
/// The few reads of a fighter that targeting and the combat make all the
/// time, in one place: its definition's tags and name, its holder, a
/// boosted number through its boosts, and the generator of a combat context.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Quarrin::Simulation::Combatants
{

/// The tags of the entity's definition; null when the definition is missing from the data.
const Core::Data::DataList<std::string>* Tags(const Core::EntityInstance& entity);
/// Tags compare exactly, byte for byte.
bool HasTag(const Core::EntityInstance& entity, std::string_view tag);
/// The definition's name, or empty when it is missing.
std::string DefinitionName(const Core::EntityInstance& entity);
/// The definition's presentation name, or empty.
std::string AestheticName(const Core::EntityInstance& entity);
/// The entity in whose slot this one sits, or null.
Core::EntityPtr Holder(const Core::EntityInstance& entity);
/// `number` through the entity's boost map.
double Boosted(const Core::EntityInstance& entity, const Core::Data::BoostableNumber& number);
/// As above for a number the data may leave out; an absent one cannot be read and fails the caller, as it does on
/// the server. `what` names it in the failure.
double Boosted(const Core::EntityInstance& entity, const std::optional<Core::Data::BoostableNumber>& number,
               std::string_view what);
/// The generator under "Random"; a context without one fails the caller.
Core::CoreRandom& RandomOf(const Core::ContextContainer& context);

} // namespace Quarrin::Simulation::Combatants
