/*
 * Gathers the type getters of the components behind the combat stage, its fighters and its HUD
 * into one fixed table and hands it out as a read-only view, in the order listed.
 */
#include "Scripts/Stages/Combat/CombatTypes.h"

#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/AnimatorParameters.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/EntityHandler.h"
#include "Scripts/Stages/Combat/InitiativeVFX.h"
#include "Scripts/Stages/Combat/TeamPlacement.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> CombatComponentTypes()
{
    // Static, since the returned span owns nothing and only points into this array; a plain local
    // array would be gone once the call returned.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &CombatStage::StaticComponentType,
        &EntityHandler::StaticComponentType,
        &EntityAnimationEventHandler::StaticComponentType,
        &SetAnimVariableToEntityHealth::StaticComponentType,
        &AnimationParameterSetUp::StaticComponentType,
        &InitiativeVFX::StaticComponentType,
        &CombatSpawnArea::StaticComponentType,
        &CombatHUDScreen::StaticComponentType,
        &CombatHUDLeaderView::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scripts
