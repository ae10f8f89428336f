/*
 * Builds up a text from "Action" events, empties it on "CombatOver" and ignores other events.
 */
#include "SharedLib/Combat/DebugCombatAesthetic.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core
{

void DebugCombatAesthetic::Play(std::string_view aestheticName, std::string_view eventName, ContextContainer& context)
{
    if (eventName == "CombatOver")
    {
        // RunWorker skips this event after a forced end, so that fight's lines stay until a later
        // "CombatOver".
        m_text.clear();
        return;
    }
    if (eventName != "Action")
    {
        return;
    }
    ContextRead<EntityInstance> target;
    ContextRead<EntityInstance> source;
    // Each read must both succeed and give an entity; otherwise the event leaves no line.
    if (!context.TryGetValueAs<EntityInstance>(Data::Consts::Target, target) || target == nullptr ||
        !context.TryGetValueAs<EntityInstance>(Data::Consts::Source, source) || source == nullptr)
    {
        return;
    }
    m_text +=
        Format("Combat Debug: Source[{0}({1})] performing[{2}] vs. Target[{3}({4})] at value[{5}]",
               source->GetDataName().value_or(""), source->level, std::string(aestheticName),
               target->GetDataName().value_or(""), target->level, context.GetValueAs<double>(Data::Consts::Value));
    m_text += '\n';
}

} // namespace Core
