/*
 * Lets critters live in a small village scene and steps the application by hand, so that walking,
 * hiding and jumping can be read off their fields and positions. The fixture lays the meadow
 * first, because a critter looks for its tile map by name once it starts, and each test then makes
 * one critter and pumps frames.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tiles/TileMap.h"
#include "Scripts/Stages/Village/Critter.h"
#include "Support/OffscreenSettings.h"

namespace
{
using Scripts::Critter;

/// A meadow of tiles from x = 0 to x = 5 on one row, named as the critters look for it.
class CritterTest : public ::testing::Test
{
protected:
    CritterTest() : app(Testing::OffscreenSettings(32, 32))
    {
        Engine::SceneObject& meadow = app.Scenes().CreateScene("Village").CreateObject("Base");
        map = &meadow.AddComponent<Engine::TileMap>();
        for (int x = 0; x <= 5; ++x)
        {
            map->SetTile({x, 0}, std::make_shared<Engine::Tile>());
        }
    }

    // Sets the critter up before its first frame, so the kind of movement is in place when it
    // starts. The depth of 3 is deliberately not 0: the walker's test checks that it is flattened.
    Critter& Make(float x, Critter::MoveType type)
    {
        Engine::SceneObject& object = map->Object().GetScene().CreateObject("Critter");
        object.GetTransform().SetLocalPosition({x, 0.5F, 3.0F});
        object.AddComponent<Engine::SpriteRenderer>();
        auto& critter = object.AddComponent<Critter>();
        critter.moveType = type;
        return critter;
    }

    Engine::Application app;
    // Owned by the scene inside the application, so it is valid only as long as that lives.
    Engine::TileMap* map = nullptr;
};

} // namespace

TEST_F(CritterTest, AWalkerWhoseProbeLeavesTheMeadowEndsItsStepAndTurnsRound)
{
    Critter& sheep = Make(1.5F, Critter::MoveType::horizontal);
    sheep.xDir = -1;
    app.Frame(0.02F);
    EXPECT_EQ(sheep.Object().Parent(), &map->Object()) << "a critter walks inside its tile map";
    EXPECT_EQ(sheep.Object().GetTransform().LocalPosition().z, 0.0F);
    // Two cells to the left of 1.5 is off the meadow: the step to 0.5 goes on, and the walk turns round.
    EXPECT_EQ(sheep.xDir, 1);
    // The step ends in its own time, so the loop stops when it does and gives up after 60 frames,
    // or 3 seconds.
    for (int frame = 0; frame < 60 && sheep.isMoving; ++frame)
    {
        app.Frame(0.05F);
    }
    EXPECT_FLOAT_EQ(sheep.Object().GetTransform().LocalPosition().x, 0.5F);
    EXPECT_TRUE(sheep.spriteRenderer->flipX) << "facing right once it walks right";
}

TEST_F(CritterTest, ARandomFishHidesForAWaitOfUpToOneAndAHalfTimesItsBase)
{
    Critter& fish = Make(3.5F, Critter::MoveType::fish);
    fish.isRandom = true;
    fish.randomBaseTime = 120.0F;
    app.Frame(0.02F);
    for (int draw = 0; draw < 200; ++draw)
    {
        // Each wait sets the type to none, so it is put back before the next draw to show that the
        // call changes it every time.
        fish.moveType = Critter::MoveType::fish;
        fish.RandomWait();
        ASSERT_GE(fish.spawnTimer, 0.0F);
        // 178.8 is 120 * 1.49, so the factor stays just short of one and a half.
        ASSERT_LE(fish.spawnTimer, 178.8F);
        EXPECT_EQ(fish.moveType, Critter::MoveType::none);
        EXPECT_FALSE(fish.spriteRenderer->Enabled());
    }
    // Its wait over, it jumps again.
    fish.spawnTimer = 0.01F;
    app.Frame(0.02F);
    EXPECT_EQ(fish.moveType, Critter::MoveType::fish);
    EXPECT_TRUE(fish.spriteRenderer->Enabled());
}

TEST_F(CritterTest, AWalkerHiddenInMidStepWalksAgainOnceShown)
{
    // No direction is set: the walk goes left by default, which the last check relies on.
    Critter& sheep = Make(2.5F, Critter::MoveType::horizontal);
    app.Frame(0.02F);
    ASSERT_TRUE(sheep.isMoving);
    sheep.Object().SetActive(false);
    app.Frame(0.02F);
    sheep.Object().SetActive(true);
    // Read before the next frame, so it is the place where the interrupted step left the critter.
    // One second of frames must then carry it more than half a unit further.
    const float hiddenAt = sheep.Object().GetTransform().LocalPosition().x;
    for (int frame = 0; frame < 20; ++frame)
    {
        app.Frame(0.05F);
    }
    EXPECT_LT(sheep.Object().GetTransform().LocalPosition().x, hiddenAt - 0.5F) << "it walks on to the left";
}
