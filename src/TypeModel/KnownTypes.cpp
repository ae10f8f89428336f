/*
 * Builds the one registry of record types by joining the lists that the folders and the core
 * library supply. The first call to KnownTypes fills it, and later calls return the same object.
 */
#include "TypeModel/KnownTypes.h"

#include "CoreLib/Boosts/BoostTypes.h"
#include "CoreLib/Random/RandomTypes.h"

#include "TypeModel/Authoring/AuthoringTypes.h"
#include "TypeModel/Buildings/BuildingTypes.h"
#include "TypeModel/Containers/ContainerTypes.h"
#include "TypeModel/Definitions/DefinitionTypes.h"
#include "TypeModel/Dungeons/DungeonTypes.h"
#include "TypeModel/Economy/EconomyTypes.h"
#include "TypeModel/Localisation/LocalisationTypes.h"
#include "TypeModel/Messages/MessageTypes.h"
#include "TypeModel/Probability/ProbabilityTypes.h"
#include "TypeModel/Progression/ProgressionTypes.h"
#include "TypeModel/Stored/StoredTypes.h"

namespace TypeModel
{

const Core::Fields::TypeRegistry& KnownTypes()
{
    // The language runs this initialiser once, even when several threads make the first call
    // together. The lambda lets the registry be filled while it is still a local, after which it
    // is const for everyone.
    static const Core::Fields::TypeRegistry registry = []
    {
        Core::Fields::TypeRegistry types;
        // One line per folder's list.
        types.Add(Core::Data::DefinitionTypes());
        types.Add(Core::Data::ContainerTypes());
        // A type added to a folder's list needs no change here; a whole new list does.
        types.Add(Core::Data::EconomyTypes());
        types.Add(Core::Data::BuildingTypes());
        types.Add(Core::Data::ProgressionTypes());
        types.Add(Core::Data::DungeonTypes());
        types.Add(Core::Data::ProbabilityTypes());
        types.Add(Core::Data::LocalisationTypes());
        types.Add(Core::Data::AuthoringTypes());
        types.Add(Core::MessageTypes());
        types.Add(Core::StoredTypes());
        types.Add(Core::BoostTypes());
        types.Add(Core::RandomTypes());
        return types;
    }();
    // The reference stays valid until static objects are destroyed at program exit.
    return registry;
}

} // namespace TypeModel
