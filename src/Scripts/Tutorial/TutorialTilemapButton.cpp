#include "Scripts/Tutorial/TutorialTilemapButton.h"

#include "Scripts/Stages/Dungeon/DungeonStage.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(TutorialTilemapButton, "Scripts.TutorialTilemapButton", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

namespace
{
constexpr std::uint64_t TAP_LISTENER = 1;
}

TutorialTilemapButton::~TutorialTilemapButton()
{
    if (DungeonStage* stage = m_stage.Get())
    {
        stage->StopGuiding(m_tileIndex);
        stage->IndexSelected().Remove(Core::Delegate<void(std::int32_t)>(this, TAP_LISTENER, [](std::int32_t) {}));
    }
}

void TutorialTilemapButton::Setup(DungeonStage* stage, glm::ivec2 tileCoords, std::function<void()> callback)
{
    if (stage == nullptr)
    {
        return;
    }
    m_stage = stage->HandleAs<DungeonStage>();
    m_tileIndex = stage->GetTileIndex(tileCoords);
    m_callback = std::move(callback);
    // The walk takes a tap only on the tile while the button waits for it.
    stage->GuideTo(m_tileIndex);
    stage->IndexSelected().Add(
        Core::Delegate<void(std::int32_t)>(this, TAP_LISTENER, [this](std::int32_t index) { IndexSelected(index); }));
}

void TutorialTilemapButton::IndexSelected(std::int32_t index)
{
    if (index != m_tileIndex)
    {
        return;
    }
    TileSelected.Invoke();
    if (m_callback)
    {
        // The callback destroys this button; the call is kept so it outlives the member.
        const std::function<void()> callback = m_callback;
        callback();
    }
}

} // namespace Scripts
