/*
 * Copies between two model contexts on demand, either a snapshot of a whole context or a single
 * value. Both operations resolve their handles anew when called and keep no state between calls,
 * so a copy does not follow later changes of its source.
 */
#include "EngineLib/Model/ModelContextCopy.h"

#include "Engine/Templates/FieldKinds.h"

namespace EngineLib
{

void CopyModelContextTo::Execute()
{
    ModelContext* from = m_from.Get();
    ModelContext* to = m_to.Get();
    if (from == nullptr || to == nullptr)
    {
        return;
    }
    // The map is built before SetValue runs, so the new snapshot does not contain itself when both
    // handles name the same context.
    to->SetValue(m_toKey, std::make_shared<Core::ValueMap>(from->GetBlackboardCopy()));
}

void CopyModelContextValue::CopyValue()
{
    ModelContext* source = sourceContext.Get();
    ModelContext* target = targetContext.Get();
    // An empty key ends the call before the search, so an empty source key does not stand for the
    // whole context here.
    if (source == nullptr || target == nullptr || sourceKey.empty() || targetKey.empty())
    {
        return;
    }
    Core::Value value;
    if (source->SearchWithKey(sourceKey, value, false))
    {
        target->SetValue(targetKey, value);
    }
}

QUARRIN_DEFINE_COMPONENT(CopyModelContextTo, "EngineLib.CopyModelContextTo", Engine::Component,
                         QUARRIN_FIELDS(Field<&CopyModelContextTo::m_from>("m_from", 0),
                                        Field<&CopyModelContextTo::m_to>("m_to", 0),
                                        Field<&CopyModelContextTo::m_toKey>("m_toKey", 0)),
                         QUARRIN_OPERATIONS(Operation<&CopyModelContextTo::Execute>("Execute")))

QUARRIN_DEFINE_COMPONENT(CopyModelContextValue, "EngineLib.CopyModelContextValue", Engine::Component,
                         QUARRIN_FIELDS(Field<&CopyModelContextValue::sourceContext>("sourceContext", 0),
                                        Field<&CopyModelContextValue::targetContext>("targetContext", 0),
                                        Field<&CopyModelContextValue::sourceKey>("sourceKey", 0),
                                        Field<&CopyModelContextValue::targetKey>("targetKey", 0)),
                         QUARRIN_OPERATIONS(Operation<&CopyModelContextValue::CopyValue>("CopyValue")))

} // namespace EngineLib
