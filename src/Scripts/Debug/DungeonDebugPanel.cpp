/*
 * Drives the dungeon stage from a panel of text inputs and reports results on a label. Each
 * operation looks the stage up afresh, so the panel holds no stage of its own and copes with there
 * being none. Generating writes the name and seed into the stage, brings it to the top if needed
 * and then asks it for a map.
 */
#include "Scripts/Debug/DungeonDebugPanel.h"

#include <charconv>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(DungeonDebugPanel, "Scripts.DungeonDebugPanel", Engine::Component,
                         QUARRIN_FIELDS(Field<&DungeonDebugPanel::dungeonInput>("dungeonInput", 0),
                                        Field<&DungeonDebugPanel::dungeonName>("dungeonName", 0),
                                        Field<&DungeonDebugPanel::seedInput>("seedInput", 0),
                                        Field<&DungeonDebugPanel::layerInput>("layerInput", 0),
                                        Field<&DungeonDebugPanel::layerName>("layerName", 0),
                                        Field<&DungeonDebugPanel::outputLabel>("outputLabel", 0)),
                         QUARRIN_OPERATIONS(Operation<&DungeonDebugPanel::GenerateDungeon>("GenerateDungeon"),
                                            Operation<&DungeonDebugPanel::ShowAllTiles>("ShowAllTiles"),
                                            Operation<&DungeonDebugPanel::ShowOnlyVisitedTiles>("ShowOnlyVisitedTiles"),
                                            Operation<&DungeonDebugPanel::DebugMap>("DebugMap")))

namespace
{
// A missing input widget reads as empty text, so callers fall back to their defaults just as they
// do for a blank field.
std::string TextOf(const Engine::Handle<Engine::UIInput>& input)
{
    const Engine::UIInput* shown = input.Get();
    return shown != nullptr ? shown->Value() : std::string();
}
} // namespace

DungeonStage* DungeonDebugPanel::Stage()
{
    // Null when there is no stage manager; the operations check for that before touching the
    // stage.
    std::shared_ptr<IStageManager> stages;
    if (!Core::Systems::GameSystems::TryGet(stages))
    {
        return nullptr;
    }
    return stages->GetStageInstance<DungeonStage>(DungeonStage::STAGE_NAME);
}

void DungeonDebugPanel::OnStart()
{
    // The callback may run after this panel is gone, so it captures a handle and resolves it then,
    // rather than keeping a pointer to the panel.
    const Engine::Handle<DungeonDebugPanel> self = HandleAs<DungeonDebugPanel>();
    GameLoader::RegisterPostLoadCallback(
        [self]
        {
            if (DungeonDebugPanel* panel = self.Get())
            {
                std::string names;
                for (const std::string& name : DungeonStage::GetDungeonNamesFromData())
                {
                    // The separator goes before each name but the first, so "a" and "b" give "a,
                    // b".
                    names += (names.empty() ? "" : ", ") + name;
                }
                panel->Say(names);
            }
        });
}

void DungeonDebugPanel::Say(const std::string& text)
{
    // A panel without an output label still works; its messages are dropped.
    if (Engine::UILabel* label = outputLabel.Get())
    {
        label->SetText(text);
    }
}

void DungeonDebugPanel::GenerateDungeon()
{
    DungeonStage* stage = Stage();
    if (stage == nullptr)
    {
        Say("No dungeon stage");
        return;
    }
    std::string dungeon = TextOf(dungeonInput);
    if (dungeon.empty())
    {
        dungeon = dungeonName;
    }
    const std::string seedText = TextOf(seedInput);
    // from_chars leaves its target untouched when it fails, so blank text or a number too large
    // for 64 bits keeps this 0.
    std::int64_t seed = 0;
    // Anything but a whole number asks for the clock's seed.
    std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
    // Name and seed are in place before the stage is pushed or asked to generate.
    stage->m_dungeonName = dungeon;
    stage->m_debugRandomSeed = seed;
    // Get can be used here because Stage() has already found the manager. A stage that is already
    // current is not pushed a second time.
    if (const auto stages = Core::Systems::GameSystems::Get<IStageManager>(); stages->GetCurrentStage() != stage)
    {
        stages->PushStage(DungeonStage::STAGE_NAME);
    }
    Say(stage->DebugGenerateDungeonFromParameters() ? dungeon : "No map of " + dungeon);
}

void DungeonDebugPanel::ShowAllTiles()
{
    // With no stage the press does nothing and the label keeps its earlier text.
    if (DungeonStage* stage = Stage())
    {
        stage->ShowAllTiles();
    }
}

void DungeonDebugPanel::ShowOnlyVisitedTiles()
{
    if (DungeonStage* stage = Stage())
    {
        stage->ShowOnlyVisitedTiles();
    }
}

void DungeonDebugPanel::DebugMap()
{
    DungeonStage* stage = Stage();
    const std::string layer = TextOf(layerInput);
    // A missing stage and an empty file name from the stage end in the same message.
    const std::string file = stage != nullptr ? stage->DebugMap(layer.empty() ? layerName : layer) : std::string();
    Say(file.empty() ? "No map written" : file);
}

} // namespace Scripts
