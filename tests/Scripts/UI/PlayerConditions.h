#pragma once
// A player with a loadout and two conditions for the screens to ask about: "Open" always holds, "Closed" never
// does; the game data, the condition library and the session are registered with the screens' systems.

#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"

namespace Testing
{

struct PlayerConditions
{
    explicit PlayerConditions(Core::Systems::GameSystems& systems)
    {
        for (const auto& [name, kind] : {std::pair{"Open", "True"}, std::pair{"Closed", "False"}})
        {
            auto condition = std::make_shared<Core::Data::Condition>(kind, "", "Equal", 1);
            entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
                name, std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{condition}, false));
        }
        systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(entities.world.data.reference, false);
        systems.RegisterSystem<Core::IConditionLibrary>(entities.conditions, false);
        systems.RegisterSystem<ModelBinding::SessionData>(session, false);
        entities.world.StartNewPlayer();
        session->playerLoadout.SetValue(entities.Hero());
    }

    OwnedEntityWorld entities;
    std::shared_ptr<ModelBinding::SessionData> session = std::make_shared<ModelBinding::SessionData>();
};

} // namespace Testing
