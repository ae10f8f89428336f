#include "SharedLib/Statuses/StatusInstance.h"

#include <utility>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

namespace
{

StatusInstance::GameDataRef SharedGameDataReference(Systems::IGameSystems& gameSystems)
{
    if (gameSystems.SystemExists<IDataCenter>())
    {
        if (const auto dataCenter = gameSystems.GetSystem<IDataCenter>())
        {
            if (auto reference = dataCenter->RetrieveData<Data::IGameData>())
            {
                return reference;
            }
        }
    }
    // Without a data centre (tools, tests) the registered game data is the only data there is.
    std::shared_ptr<Data::IGameData> gameData;
    if (gameSystems.SystemExists<Data::IGameData>())
    {
        gameData = gameSystems.GetSystem<Data::IGameData>();
    }
    return std::make_shared<DataRef<Data::IGameData>>(std::move(gameData));
}

} // namespace

StatusInstance::StatusInstance(std::string definitionName, std::unique_ptr<ContextContainer> context,
                               std::int64_t uniqueId, Systems::IGameSystems& gameSystems)
    : NamedResourceInstance(std::move(definitionName), SharedGameDataReference(gameSystems)), uniqueId(uniqueId),
      m_context(std::move(context))
{
}

StatusInstance::~StatusInstance() = default;

void StatusInstance::Use()
{
    if (const auto data = GetData(); data != nullptr && data->cooldown.has_value())
    {
        cooldown = *data->cooldown;
    }
}

void StatusInstance::DisposeContext()
{
    if (m_context != nullptr)
    {
        // Emptying first drops "OriginStatus", the instance's reference to itself, before the container goes.
        m_context->Dispose();
        m_context.reset();
    }
}

} // namespace Core
