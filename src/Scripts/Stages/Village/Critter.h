#pragma once
/// The village's small animals: creatures that walk the meadow and fish that
/// jump from the pond.
///
/// Walkers step one unit at a time inside the tile map they belong to: a step
/// looks two cells ahead and turns round when that cell holds no tile, and the
/// direction also reverses after `timeToFlip` seconds of walking. A fish leaps
/// under gravity from its water line, splashes back in, and, when it appears at
/// random, hides for a random while before the next leap. Presentation only:
/// the draws come from the presentation generator.

#include <glm/glm.hpp>

#include "Engine/Frame/Routine.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Tiles/TileMap.h"

namespace Scripts
{

class Critter final : public Engine::Component
{
    QUARRIN_COMPONENT(Critter)

public:
    enum class MoveType : int
    {
        horizontal = 0,
        vertical = 1,
        random = 2,
        fish = 3,
        none = 4,
    };

    float moveTime = 1.0F;
    MoveType moveType = MoveType::horizontal;
    std::string tilemapName = "Base";
    Engine::Handle<Engine::TileMap> tilemap;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    bool isMoving = false;
    bool canWooble = false;
    /// The template of the splash a fish makes.
    Engine::TemplateRef waterSplash;
    /// The fish's own splash, made from `waterSplash` when it starts and destroyed with it.
    Engine::Handle<Engine::SceneObject> waterParticle;
    bool isRandom = false;
    float randomBaseTime = 120.0F;
    float randomenessMargin = 50.0F;
    float spawnTimer = 0.0F;
    int xDir = -1;
    int yDir = 1;
    float timeToFlip = 3.0F;
    float timer = 0.0F;
    int ran = 0;
    float wobbleSpeed = 1.0F;
    float wobbleTime = 0.25F;
    float wobbleTimer = 0.0F;
    float jumpSpeed = 10.0F;
    float tempJumpSpeed = 0.0F;
    float gravity = 9.8F;
    glm::vec2 inipos{0.0F};

    /// Hides the fish for a random wait; only for one that appears at random.
    void RandomWait();

protected:
    void OnStart() override;
    void OnUpdate() override;
    /// Its object going inactive (the village hidden behind another stage) ends the step in progress with it.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StepHorizontal();
    void StepVertical();
    void StepRandom();
    /// Starts a step towards `aim`, first turning round when the cell at `probe` is empty.
    void Step(glm::vec2 aim, glm::vec2 probe, bool horizontal);
    Engine::Routine Move(glm::vec2 aim, bool horizontal);
    void Bob(float deltaTime);
    void Jump(float deltaTime);
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 position);
    void ShowSprite(bool shown);
};

} // namespace Scripts
