#include "SharedLib/Statuses/StatusInstance.h"

#include <utility>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

/// The definition's name and the shared game-data reference it is looked up through on every read, so that
/// data loaded later reaches statuses already running.
struct StatusInstance::Binding
{
    std::string definitionName;
    std::shared_ptr<DataRef<Data::IGameData>> gameDataRef;
};

namespace
{

std::shared_ptr<DataRef<Data::IGameData>> SharedGameDataReference(Systems::IGameSystems& gameSystems)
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
    : uniqueId(uniqueId),
      m_binding(std::make_unique<Binding>(Binding{std::move(definitionName), SharedGameDataReference(gameSystems)})),
      m_context(std::move(context))
{
}

StatusInstance::~StatusInstance() = default;

Data::DefinitionPtr<Data::StatusDefinition> StatusInstance::GetData() const
{
    const std::shared_ptr<Data::IGameData> gameData = m_binding->gameDataRef->Ref();
    if (gameData == nullptr)
    {
        return nullptr;
    }
    return gameData->GetData<Data::StatusDefinition>(m_binding->definitionName, true);
}

const std::string& StatusInstance::DefinitionName() const
{
    return m_binding->definitionName;
}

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
