#pragma once
/// The designers' dungeon panel: generates a map of a dungeon definition on
/// the dungeon stage and shows it in full, as seen, or as a picture of one
/// layer's bits. It works on the stage registered as "DungeonStage", which it
/// puts on top for a generated map. Nothing on a player's road uses it.

#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class UIInput;
class UILabel;
} // namespace Engine

namespace Scripts
{

class DungeonStage;

class DungeonDebugPanel final : public Engine::Component
{
    QUARRIN_COMPONENT(DungeonDebugPanel)

public:
    /// The dungeon definition's name; `dungeonName` when empty.
    Engine::Handle<Engine::UIInput> dungeonInput;
    std::string dungeonName = "default";
    /// The seed; the clock's when empty or 0.
    Engine::Handle<Engine::UIInput> seedInput;
    /// The layer `DebugMap` draws: a generator's name or a tile state's; `layerName` when empty.
    Engine::Handle<Engine::UIInput> layerInput;
    std::string layerName = "Visited";
    /// Says what the last operation did.
    Engine::Handle<Engine::UILabel> outputLabel;

    void GenerateDungeon();
    void ShowAllTiles();
    void ShowOnlyVisitedTiles();
    void DebugMap();

protected:
    /// Lists the dungeons of the game data once it has loaded.
    void OnStart() override;

private:
    static DungeonStage* Stage();
    void Say(const std::string& text);
};

} // namespace Scripts
