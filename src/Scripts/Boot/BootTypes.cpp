/*
 * Gathers the type getters of the boot, stage and dungeon components into one constant table and
 * hands it out as a read-only view.
 */
#include "Scripts/Boot/BootTypes.h"

#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/BoxOpenStage.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/Dungeon/FogController.h"
#include "Scripts/Stages/Dungeon/StructureSetUp.h"
#include "Scripts/Stages/Merge/CombinerStage.h"
#include "Scripts/Stages/Stage.h"
#include "Scripts/Stages/Village/BuildingHotspots.h"
#include "Scripts/Stages/Village/Critter.h"
#include "Scripts/Stages/VillageStage.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> BootComponentTypes()
{
    // Each entry is the address of a getter, not its result, so the table is built at compile time
    // and no component type is asked for before a caller invokes its entry. Being static, it
    // outlives the call.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &BootLoader::StaticComponentType,        &GameLoader::StaticComponentType,
        &QuarrinGameLoader::StaticComponentType, &Stage::StaticComponentType,
        &VillageStage::StaticComponentType,      &DungeonStage::StaticComponentType,
        &FogController::StaticComponentType,     &BuildingStageInteractible::StaticComponentType,
        &BuildingStageUI::StaticComponentType,   &ColliderAdjustment::StaticComponentType,
        &UpgradeBuilding::StaticComponentType,   &Critter::StaticComponentType,
        &BoxOpenStage::StaticComponentType,      &CombinerStage::StaticComponentType,
        &EquipCraftStage::StaticComponentType,   &MonsterCombinerStage::StaticComponentType,
        &StructureSetUp::StaticComponentType,
    };
    // The span takes its length from the array, so a new row needs no count changed, and callers
    // may keep the view.
    return TYPES;
}

} // namespace Scripts
