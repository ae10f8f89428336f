#pragma once
/// Sets the state of a stateful object from its key: the state named by a
/// text, the state named like the value's type, or "True"/"False" from a flag.
/// A key with no value, or a name the object does not have, gives the default.

#include "ModelBinding/States/StatefulObject.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

enum class FetchStateType : std::int32_t
{
    StringValue = 0,
    TargetType = 1,
    KeyIsTrue = 2,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(FetchStateType);

class ModelStateView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelStateView)

public:
    Engine::Handle<StatefulObject> m_component;
    FetchStateType m_fetchStateFrom = FetchStateType::StringValue;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

} // namespace ModelBinding
