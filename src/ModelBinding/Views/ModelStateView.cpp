/*
 * Turns the value under the view's key into a state change on m_component. The handler settles the
 * two simple cases first, no target and no value, and then m_fetchStateFrom decides how a state
 * name is made from the value. Text and flag values go through UnBoxValue and may arrive later,
 * while the type name is taken from the event at once.
 */
#include "ModelBinding/Views/ModelStateView.h"

#include "Engine/Templates/FieldKinds.h"

namespace ModelBinding
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(FetchStateType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"StringValue", 0}, {"TargetType", 1}, {"KeyIsTrue", 2}};
    return NAMES;
}

void ModelStateView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    StatefulObject* states = m_component.Get();
    if (states == nullptr)
    {
        return;
    }
    if (!eventData.IsModified())
    {
        states->SetToDefaultState();
        return;
    }
    // Holds the handle and not the pointer, because UnBoxValue may run this frames later, when the
    // target can be gone; the handle is therefore resolved again on each call.
    auto show = [handle = m_component](const std::string& name, bool force)
    {
        StatefulObject* target = handle.Get();
        if (target == nullptr)
        {
            return;
        }
        if (name.empty() || !target->HasState(name))
        {
            target->SetToDefaultState();
            return;
        }
        target->SetState(name, force);
    };
    switch (m_fetchStateFrom)
    {
    case FetchStateType::StringValue:
        UnBoxValue<std::string>(eventData, [show](std::string name) { show(name, false); });
        return;
    case FetchStateType::TargetType:
        show(eventData.value.has_value() ? eventData.value->TypeName() : std::string(), false);
        return;
    case FetchStateType::KeyIsTrue:
        // Asked for as it stands: an object without the state shows none of its states, or its default when it
        // takes the default on a bad request.
        UnBoxValue<bool>(eventData,
                         [handle = m_component](bool flag)
                         {
                             if (StatefulObject* target = handle.Get())
                             {
                                 target->SetState(flag ? "True" : "False", true);
                             }
                         });
        return;
    }
    // Reached only when m_fetchStateFrom holds a number outside the three named values, since each
    // case above returns.
    states->SetToDefaultState();
}

QUARRIN_DEFINE_COMPONENT(ModelStateView, "ModelBinding.ModelStateView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelStateView::m_component>("m_component", 0),
                                        Field<&ModelStateView::m_fetchStateFrom>("m_fetchStateFrom", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
