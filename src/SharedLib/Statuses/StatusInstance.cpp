/*
 * Binds a status to its definition and its own context, starts its cooldown from the definition,
 * and on disposal breaks the context's reference back to the instance.
 */
#include "SharedLib/Statuses/StatusInstance.h"

#include <utility>

#include "SharedLib/Data/IGameData.h"

namespace Core
{

StatusInstance::StatusInstance(std::string definitionName, std::unique_ptr<ContextContainer> context,
                               std::int64_t uniqueId, Systems::IGameSystems& gameSystems)
    : NamedResourceInstance(std::move(definitionName), SharedGameDataReference(gameSystems)), uniqueId(uniqueId),
      m_context(std::move(context))
{
}

StatusInstance::~StatusInstance() = default;

void StatusInstance::Use()
{
    // Without a definition, or a cooldown in it, the current count stays as it is.
    if (const auto data = GetData(); data != nullptr && data->cooldown.has_value())
    {
        cooldown = *data->cooldown;
    }
}

void StatusInstance::DisposeContext()
{
    // A second call does nothing, since the first leaves m_context null.
    if (m_context != nullptr)
    {
        // Emptying first drops "OriginStatus", the instance's reference to itself, before the container goes.
        m_context->Dispose();
        m_context.reset();
    }
}

} // namespace Core
