#pragma once
/// Turns a tap on one tile of the dungeon into a callback: the tile button a
/// tutorial places on the map, which the click-waiting task also hears. While
/// it waits, the walk takes a tap on that tile only (`DungeonStage::GuideTo`).

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

class DungeonStage;

class TutorialTilemapButton final : public Engine::Component
{
    QUARRIN_COMPONENT(TutorialTilemapButton)

public:
    /// Raised on a tap of the tile, before the callback.
    Core::ActionSet<> TileSelected;

    ~TutorialTilemapButton() override;
    /// Listens to the stage's taps for the tile; nothing outside a dungeon.
    void Setup(DungeonStage* stage, glm::ivec2 tileCoords, std::function<void()> callback);
    std::int32_t TileIndex() const { return m_tileIndex; }

private:
    void IndexSelected(std::int32_t index);

    Engine::Handle<DungeonStage> m_stage;
    std::int32_t m_tileIndex = -1;
    std::function<void()> m_callback;
};

} // namespace Scripts
