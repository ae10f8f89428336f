#include "ModelBinding/ModelBindingTypes.h"

#include "ModelBinding/States/StatefulObject.h"
#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"
#include "ModelBinding/Views/ModelStateView.h"
#include "ModelBinding/Views/ModelView.h"
#include "ModelBinding/Views/UIModelLabelView.h"

namespace ModelBinding
{

std::span<const Engine::ComponentTypeGetter> ModelBindingComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &ModelView::StaticComponentType,        &ModelKeySearchView::StaticComponentType,
        &UIModelLabelView::StaticComponentType, &InjectScriptableVariableIntoModelContext::StaticComponentType,
        &StatefulObject::StaticComponentType,   &ModelStateView::StaticComponentType,
    };
    return TYPES;
}

} // namespace ModelBinding
