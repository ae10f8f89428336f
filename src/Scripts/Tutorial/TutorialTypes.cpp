/*
 * Hands out one list with the static type getters of the tutorial and comic components.
 */
#include "Scripts/Tutorial/TutorialTypes.h"

#include "Scripts/Tutorial/Comics.h"
#include "Scripts/Tutorial/CommandTags.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialPointer.h"
#include "Scripts/Tutorial/TutorialTilemapButton.h"
#include "Scripts/Tutorial/UserGuideManager.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> TutorialComponentTypes()
{
    // Static storage keeps the array alive after the return: the span only points at it, so a
    // plain local array would leave the caller with a dangling view.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &UserGuideManager::StaticComponentType,
        &Tutorial::StaticComponentType,
        &CommandTags::StaticComponentType,
        &TutorialPointer::StaticComponentType,
        &TutorialPointerSpriteAnimation::StaticComponentType,
        &TutorialTilemapButton::StaticComponentType,
        &Comic::StaticComponentType,
        &ComicPanel::StaticComponentType,
        &ComicManager::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scripts
