#pragma once
/// Anything that can name the definition it was made from: entities,
/// statuses, buildings, stores, dungeon maps. Conditions and actions ask a
/// context value for its definition through this interface without knowing
/// what kind of object it is.
///
/// The three forms answer the same definition; the argument only says which
/// handle on the game data the caller happens to hold. None is answered when
/// the definition is missing from the current data.

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core
{

class INamedResourceHolder
{
public:
    virtual ~INamedResourceHolder() = default;

    virtual Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const Data::IGameData& gameData) const = 0;
    virtual Data::DefinitionPtr<Data::NamedResource>
    GetNamedResource(const DataRef<Data::IGameData>& gameDataRef) const = 0;
    virtual Data::DefinitionPtr<Data::NamedResource>
    GetNamedResource(const Systems::IGameSystems& gameSystems) const = 0;
};

} // namespace Core
