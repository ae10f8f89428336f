/*
 * Runs the sprite spawning scene frame by frame and checks how sprites appear, walk between
 * waypoints and are cleared, and how the controls fade. SpriteScene opens the scene and finds its
 * spawner and screen; the tests then hand requests straight to the spawner, advance frames and
 * read back positions, records, log lines or alpha. Time is counted in frames at sixty a second,
 * so 30 frames are half a second. Nothing moves, loads or fades between calls to Frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIPanel.h"
#include "Scenes/TestSceneClient.h"
#include "Scenes/TestScenes/SpriteRenderingTest.h"
#include "SharedLib/Data/IGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace
{

using Scenes::SpawnRequest;
using Scenes::SpriteRenderingTest;
using Scenes::SpriteRenderingTestScreen;

/// The scene as `quarrin --scene SpriteRenderingTest` opens it, once its screen is up.
class SpriteScene
{
public:
    SpriteScene()
    {
        Engine::SceneObject* root = client.App().Scenes().ActiveScene().FindRoot("SpriteRenderingTest");
        spawner = root->GetComponentInChildren<SpriteRenderingTest>();
        // The screen comes up some frames after the scene opens, so this polls for at most two
        // seconds and stops at the first frame that has it. On a timeout the pointer stays null
        // and the expectation below records it without ending the test, which is why the tests
        // repeat the check with ASSERT_NE before they use the screen.
        for (int frame = 0; frame < 120 && screen == nullptr; ++frame)
        {
            client.Frames(1);
            screen = root->GetComponentInChildren<SpriteRenderingTestScreen>();
        }
        EXPECT_NE(screen, nullptr);
    }

    Scenes::ResourcePtr Definition(const std::string& name) const
    {
        return Core::Systems::GameSystems::Get<Core::Data::IGameData>()->GetData<Core::Data::EntityDefinition>(name);
    }

    void Frames(int frames) { client.Frames(frames); }

    // World space, so that the result can be subtracted from WaypointPosition. The index follows
    // the spawner's own list, and at() throws for a sprite that has not spawned yet.
    glm::vec3 Position(size_t sprite) const
    {
        return spawner->sprites().at(sprite).sceneObject.Get()->GetTransform().WorldPosition();
    }
    glm::vec3 WaypointPosition(size_t index) const
    {
        return spawner->m_waypointSequence.at(index).Get()->GetTransform().WorldPosition();
    }

    // A case-sensitive search for a part of a line through the logged entries. It needs no scene,
    // hence static.
    static bool Logged(const std::string& fragment)
    {
        const auto entries = Testing::LoggedEntries();
        return std::any_of(entries.begin(), entries.end(), [&](const Core::Debug::LogEntry& entry)
                           { return entry.text.find(fragment) != std::string::npos; });
    }

    // Owns the application and thus the objects the two pointers below refer to; they are borrowed
    // and must not be used once the client is gone.
    Testing::TestSceneClient client{"SpriteRenderingTest"};
    SpriteRenderingTest* spawner = nullptr;
    SpriteRenderingTestScreen* screen = nullptr;
};

TEST(SpriteRenderingTestTest, SpawnedSpritesWearTheirEntitysIconAndWalkTheLoop)
{
    SpriteScene scene;
    ASSERT_NE(scene.screen, nullptr);
    scene.screen->SetSpawnGroupCount("2");
    EXPECT_THROW(scene.screen->SetSpawnGroupCount("two"), std::invalid_argument);
    EXPECT_EQ(scene.screen->m_spawnGroupCount, 2) << "a count that does not parse keeps the one before";

    // Two requests at once interleave; a request of none spawns nothing.
    scene.spawner->m_spawnDelay = 0.0F;
    // With no delay, the requests for 2 and 1 give one sprite each within the call, so 2 at first.
    // The remaining sprite of the first request follows during the frames below, which makes 3.
    scene.spawner->HandleSpawnRequest(SpawnRequest{2, scene.Definition("Puddlekin")});
    scene.spawner->HandleSpawnRequest(SpawnRequest{1, scene.Definition("Pebblet")});
    scene.spawner->HandleSpawnRequest(SpawnRequest{0, scene.Definition("Pebblet")});
    EXPECT_EQ(scene.spawner->sprites().size(), 2U) << "each request spawns its first sprite at once";
    // Farther than a second's walk from the first waypoint, a sprite walks at full speed.
    const float before = glm::length(scene.WaypointPosition(0) - scene.Position(0));
    scene.Frames(30);
    const float after = glm::length(scene.WaypointPosition(0) - scene.Position(0));
    // Measured at the end on purpose: the distance shrinks while walking, so if it still exceeds
    // one second's walk now, it did so for the whole half second and the full speed formula below
    // applies.
    ASSERT_GT(after, scene.spawner->m_movementSpeed);
    EXPECT_NEAR(before - after, scene.spawner->m_movementSpeed * 0.5F, 0.05F);
    ASSERT_EQ(scene.spawner->sprites().size(), 3U);
    const Engine::SceneObject& first = *scene.spawner->sprites().front().sceneObject.Get();
    const auto* renderer = first.GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(renderer->sprite, nullptr);
    // The icon is loaded by now, after 30 frames. The name is matched in lower case because find
    // distinguishes case, unlike the definition's name "Puddlekin".
    EXPECT_NE(renderer->sprite->name.find("puddlekin"), std::string::npos) << renderer->sprite->name;

    scene.spawner->HandleClearRequest();
    scene.Frames(1);
    EXPECT_TRUE(scene.spawner->sprites().empty());
}

TEST(SpriteRenderingTestTest, OneWaypointIsReachedAndKeptAndNoneKeepsTheSpritesStillWithALine)
{
    SpriteScene scene;
    ASSERT_NE(scene.screen, nullptr);
    // Keeps just the first waypoint, so there is no other one to move on to after arriving.
    scene.spawner->m_waypointSequence.resize(1);
    scene.spawner->HandleSpawnRequest(SpawnRequest{1, scene.Definition("Pebblet")});
    // Twelve seconds, long enough for the sprite to walk the whole way and then stay for a while.
    scene.Frames(60 * 12);
    ASSERT_EQ(scene.spawner->sprites().size(), 1U);
    EXPECT_LT(glm::length(scene.WaypointPosition(0) - scene.Position(0)), scene.spawner->m_nearing);
    EXPECT_EQ(scene.spawner->sprites().front().waypointIndex, 0U);

    // The sprite still carries waypoint index 0, which no longer exists in the list. From here on
    // WaypointPosition(0) would throw, so the test compares the sprite with its own resting place.
    scene.spawner->m_waypointSequence.clear();
    const glm::vec3 resting = scene.Position(0);
    scene.Frames(30);
    // Exact equality is meant: without a waypoint the position may not be touched at all, not even
    // by a rounding step.
    EXPECT_EQ(scene.Position(0), resting);
    EXPECT_TRUE(SpriteScene::Logged("no waypoints"));
}

TEST(SpriteRenderingTestTest, ASpriteClearedWhileItsLooksLoadIsPassedOverWithALine)
{
    SpriteScene scene;
    ASSERT_NE(scene.screen, nullptr);
    scene.spawner->HandleSpawnRequest(SpawnRequest{1, scene.Definition("Sproutling")});
    // No frame runs between the request and the clearing, so the sprite goes away while its load
    // is pending. The frames after that let the load finish and meet the missing sprite.
    scene.spawner->HandleClearRequest();
    scene.Frames(30);
    EXPECT_TRUE(scene.spawner->sprites().empty());
    EXPECT_TRUE(SpriteScene::Logged("cleared while its looks loaded"));
}

TEST(SpriteRenderingTestTest, ATouchDuringTheFadeBringsTheControlsBackAtOnce)
{
    SpriteScene scene;
    ASSERT_NE(scene.screen, nullptr);
    Engine::UIPanel& controls = *scene.screen->panel();
    // The controls stay full for two seconds and fade over one more, so 150 frames end in the
    // middle of the fade, where alpha lies strictly between 0 and 1.
    scene.Frames(60 * 2 + 30);
    ASSERT_GT(controls.alpha, 0.0F);
    ASSERT_LT(controls.alpha, 1.0F) << "half a second into the fade";

    Engine::Input& input = scene.client.App().GetInput();
    input.InjectPointerDown({10.0F, 10.0F});
    // The press needs a frame of its own to be handled. The release is injected after it and no
    // frame follows before the check, so the restored alpha comes from the press alone.
    scene.Frames(1);
    input.InjectPointerUp({10.0F, 10.0F});
    EXPECT_EQ(controls.alpha, 1.0F);
    scene.Frames(60 * 4);
    EXPECT_EQ(controls.alpha, 0.0F) << "gone again two seconds after the touch, in one more";
}

} // namespace
