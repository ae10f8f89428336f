/*
 * Lists the component types of three model-bound widgets; the array is static, so the returned
 * span stays valid after the call.
 */
#include "Scripts/UI/ModelViews/ModelViewTypes.h"

#include "Scripts/UI/ModelViews/UIModelCollectionViews.h"
#include "Scripts/UI/ModelViews/UIModelControllerButton.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> ModelViewComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &UIModelContextCollectionView::StaticComponentType,
        &UIModelSlotEntitiesView::StaticComponentType,
        &UIModelControllerButton::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scripts
