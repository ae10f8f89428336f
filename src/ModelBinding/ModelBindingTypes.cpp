/*
 * Lists this module's component types as a fixed table of getter functions and hands it out as a
 * read-only span. Nothing is registered or called here: the caller walks the span and calls the
 * getters itself. A component belongs to the list only if its StaticComponentType stands in the
 * table, and the headers included below declare those classes.
 */
#include "ModelBinding/ModelBindingTypes.h"

#include "ModelBinding/States/ConditionalActivation.h"
#include "ModelBinding/States/DesignerMarker.h"
#include "ModelBinding/States/StatefulObject.h"
#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"
#include "ModelBinding/Views/ModelDisplayPackageView.h"
#include "ModelBinding/Views/ModelFetchViews.h"
#include "ModelBinding/Views/ModelSceneViews.h"
#include "ModelBinding/Views/ModelStateView.h"
#include "ModelBinding/Views/ModelView.h"
#include "ModelBinding/Views/UIModelAnimatedViews.h"
#include "ModelBinding/Views/UIModelEnableViews.h"
#include "ModelBinding/Views/UIModelLabelView.h"
#include "ModelBinding/Views/UIModelWidgetViews.h"

namespace ModelBinding
{

// The span only points at the table, so a call copies and allocates nothing. A new component needs
// its header included and one entry in the table; without the entry, a caller going by this list
// does not learn of it.
std::span<const Engine::ComponentTypeGetter> ModelBindingComponentTypes()
{
    // Static storage is needed because the returned span does not own its elements; a plain local
    // array would be gone on return. Being constexpr, the table is filled before any code runs, so
    // static initialisers elsewhere may ask for it.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &ModelView::StaticComponentType,
        &ModelKeySearchView::StaticComponentType,
        &InjectScriptableVariableIntoModelContext::StaticComponentType,
        &StatefulObject::StaticComponentType,
        &ModelStateView::StaticComponentType,
        &UIModelLabelView::StaticComponentType,
        &UIModelLabelWildcardView::StaticComponentType,
        &UIModelEnableView::StaticComponentType,
        &UIModelActiveView::StaticComponentType,
        &UIModelButtonEnableView::StaticComponentType,
        &UIModelTweenView::StaticComponentType,
        &UIModelCalendarView::StaticComponentType,
        &UIModelColorKeyBoolView::StaticComponentType,
        &UIModelColorView::StaticComponentType,
        &UIModelColorPaletteView::StaticComponentType,
        &UIModelProgressBarView::StaticComponentType,
        &UIModelRepositionerView::StaticComponentType,
        &UIModelTextureView::StaticComponentType,
        &UIModelSpriteView::StaticComponentType,
        &UIModelEngineSpriteView::StaticComponentType,
        &UIModelWidgetAlphaView::StaticComponentType,
        &UIModelAnimatedXpBarView::StaticComponentType,
        &UIModelNumberLabelView::StaticComponentType,
        &UIModelTimerView::StaticComponentType,
        &UIModelProgressBarFillView::StaticComponentType,
        &UIModelPlaceOnWidgetView::StaticComponentType,
        &UIModelTweenByTimer::StaticComponentType,
        &UIModelTweenOnChangeView::StaticComponentType,
        &DesignerMarker::StaticComponentType,
        &SceneObjectsActivateOnCondition::StaticComponentType,
        &SetAsCurrentModelContext::StaticComponentType,
        &ModelAnimationControllerView::StaticComponentType,
        &ModelCharacterRendererView::StaticComponentType,
        &ModelCollectionByValueView::StaticComponentType,
        &ModelCollectionFitInMarkerView::StaticComponentType,
        &ModelContextIndexView::StaticComponentType,
        &ModelContextKeyView::StaticComponentType,
        &ModelContextObjectView::StaticComponentType,
        &ModelSizeView::StaticComponentType,
        &ModelSpriteRendererView::StaticComponentType,
        &ModelDisplayPackageView::StaticComponentType,
        &ModelContextEntityView::StaticComponentType,
        &ModelPlayerInfoView::StaticComponentType,
        &ModelLeaderboardParticipantView::StaticComponentType,
    };
    // The length comes from the array itself, so no count has to be kept in step.
    return TYPES;
}

} // namespace ModelBinding
