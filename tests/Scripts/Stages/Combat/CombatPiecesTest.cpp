/*
 * Tests the parts a combat stage is built from: pooled effects and projectiles, the fighters'
 * handlers with their floating UI, the placement grid, props and teams, the choice of arena and
 * the cache of looks. Nearly all of it runs inside a combat stage world, where time and pending
 * tasks advance by frames, so a test starts something, runs frames until it has finished and then
 * reads the result. Expected log messages are declared before the step that causes them. Several
 * tests repeat one scenario over a small table or a pair of flags, where state left by one pass
 * matters to the next.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Stages/EnvironmentManager.h"
#include "EngineLib/Stages/FXManager.h"
#include "EngineLib/Stages/GridPartition.h"
#include "EngineLib/Stages/VFXObject.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/Stages/Combat/AestheticCache.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Scripts/Stages/Combat/EntityHandler.h"
#include "Scripts/Stages/Combat/TeamPlacement.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace
{
using EngineLib::GridPartition;

/// An effect handed out by the pool of the pack's templates; none when the request failed.
Engine::SceneObject* Request(Testing::CombatStageWorld& world, const std::string& address, bool loadOnDemand)
{
    Core::Task<Engine::Handle<Engine::SceneObject>> request = world.effects->RequestVFXInstance(address, loadOnDemand);
    // The outcome of the wait is not checked here: a request that is still open afterwards falls
    // under the null result of the next line.
    world.FramesUntil([&] { return request.IsCompleted(); });
    // The first Get takes the handle out of the finished task, the second the object out of the
    // handle. Get is not called on a failed task, so callers see a failure as null and not as an
    // exception.
    return request.IsCompletedSuccessfully() ? request.Get().Get() : nullptr;
}

TEST(EffectPoolTest, InstancesAreMadeOnDemandOnceAndReusedAfterTheyEnd)
{
    Testing::CombatStageWorld world;
    EXPECT_EQ(Request(world, "vfx/hit", false), nullptr) << "nothing was loaded yet";

    Engine::SceneObject* hit = Request(world, "vfx/hit", true);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->ActiveSelf()) << "the caller activates what it places";
    EXPECT_EQ(world.effects->InstanceCount(), 1U);
    hit->SetActive(true);
    auto& effect = *hit->GetComponent<EngineLib::VFXObject>();
    // The count of returns marks who holds the effect: a holder remembers it and knows the effect
    // has passed on once the number differs.
    const std::uint32_t firstUse = effect.returns();
    effect.Recycle();
    effect.Recycle();
    // Forty frames of 1/60 s are about 0.67 s, enough for the recycle delay to run out.
    world.screens.Frames(40);
    EXPECT_FALSE(hit->ActiveSelf());
    EXPECT_EQ(world.effects->IdleCount("vfx/hit"), 1U) << "a second recycle during the delay does nothing";
    // The instance is already idle, so handing it back directly must not add it again; two
    // requests could otherwise be given the same object.
    world.effects->ReturnVFX(*hit);
    EXPECT_EQ(world.effects->IdleCount("vfx/hit"), 1U) << "an instance is never in its pool twice";

    // Without loading on demand this succeeds now, because an idle instance is waiting. The same
    // pointer and an unchanged instance count show that it was reused.
    EXPECT_EQ(Request(world, "vfx/hit", false), hit);
    EXPECT_EQ(world.effects->InstanceCount(), 1U);
    // Its first holder can tell that the effect it got is someone else's now; going back at once counts too.
    EXPECT_EQ(effect.returns(), firstUse + 1);
    // The effect was not activated after the last request, so it goes back within this call and
    // the next request finds it without a frame in between.
    effect.Recycle();
    EXPECT_EQ(effect.returns(), firstUse + 2);
    EXPECT_EQ(Request(world, "vfx/hit", false), hit);

    // A handle can tell that its object is gone, whereas the plain pointer would dangle after the
    // purge and must not be used any more.
    Engine::Handle<Engine::SceneObject> inUse = hit->GetHandle();
    world.effects->Purge();
    world.screens.Frames(1);
    EXPECT_FALSE(inUse) << "a purge destroys instances in use too";
    EXPECT_EQ(world.effects->InstanceCount(), 0U);
}

TEST(EffectPoolTest, EffectsEndByTheirLifetimeOrWithTheirTarget)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject* timed = Request(world, "vfx/hit", true);
    ASSERT_NE(timed, nullptr);
    auto& effect = *timed->GetComponent<EngineLib::VFXObject>();
    effect.RecycleTime = 0.5F;
    // With no delay the effect is switched off as soon as its lifetime is over, so the frame count
    // below measures the lifetime alone.
    effect.RecycleDelay = 0.0F;
    timed->SetActive(true);
    // Thirty frames of exactly 1/60 s land the timer on the lifetime itself, which ends the effect too.
    world.screens.Frames(29);
    // 29 frames are 0.483 s, short of the 0.5 s lifetime; with the two that follow it is 31 frames
    // or 0.517 s, just past it.
    EXPECT_TRUE(timed->ActiveSelf());
    world.screens.Frames(2);
    EXPECT_FALSE(timed->ActiveSelf());

    Engine::SceneObject* following = Request(world, "vfx/burning", true);
    ASSERT_NE(following, nullptr);
    Engine::SceneObject& target = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Target");
    // A fighter of the right-hand side faces left: its effects face left with it.
    target.GetTransform().SetLocalEulerDegrees({0.0F, 180.0F, 0.0F});
    target.GetTransform().SetLocalPosition({2.0F, 1.0F, 0.0F});
    following->SetActive(true);
    // From here the effect takes its place and its turn from the target and lasts until the target
    // is switched off.
    following->GetComponent<EngineLib::VFXObject>()->AttachToTarget(target);
    world.screens.Frames(5);
    EXPECT_TRUE(following->ActiveSelf());
    // Glm matrices are stored by column: column 0 is the object's x axis, which half a turn about
    // y takes from (1, 0, 0) to (-1, 0, 0), and column 3 is its position, here (2, 1, 0).
    const glm::mat4& followed = following->GetTransform().WorldMatrix();
    EXPECT_NEAR(followed[0].x, -1.0F, 1e-5F) << "turned as its target is";
    EXPECT_NEAR(followed[3].x, 2.0F, 1e-5F);
    EXPECT_NEAR(followed[3].y, 1.0F, 1e-5F);
    target.SetActive(false);
    // The effect fades before it goes back, so the frames have to cover the recycle delay as well.
    world.screens.Frames(40);
    EXPECT_FALSE(following->ActiveSelf());
    EXPECT_EQ(world.effects->IdleCount("vfx/burning"), 1U);

    // An inactive effect has nothing left to fade: it goes back at once.
    Engine::SceneObject* idle = Request(world, "vfx/heal", true);
    ASSERT_NE(idle, nullptr);
    // No frames are run before the check, which is what shows that the delay was skipped.
    idle->GetComponent<EngineLib::VFXObject>()->Recycle();
    EXPECT_EQ(world.effects->IdleCount("vfx/heal"), 1U);

    // One failed request logs twice, first for the address the pack lacks and then for the effect
    // that could not be loaded.
    Testing::ExpectLog notInPack("no asset at address vfx/none");
    Testing::ExpectLog missing("Unable to load [vfx/none]");
    EXPECT_EQ(Request(world, "vfx/none", true), nullptr);
}

TEST(EffectPoolTest, AProjectileFliesToItsTargetLiftsItsArcAndSaysOnceWhenItHasArrived)
{
    Testing::CombatStageWorld world;
    Engine::Scene& scene = world.screens.stage.app.Scenes().ActiveScene();
    Engine::SceneObject& from = scene.CreateObject("Thrower");
    Engine::SceneObject& to = scene.CreateObject("Foe");
    to.GetTransform().SetWorldPosition({4.0F, 0.0F, 0.0F});
    Engine::SceneObject& top = scene.CreateObject("Top");
    // The height of this object is the one the arc has to reach.
    top.GetTransform().SetWorldPosition({0.0F, 2.0F, 0.0F});
    auto completed = std::make_shared<EngineLib::BoolScriptableVariable>("ProjectileLanded");
    int landings = 0;
    // Registered once for both passes of the loop, so the counter is set back to zero in each pass
    // and not the listener.
    completed->RegisterVariableChangeListener(Core::ActionSet<>::Callback(&world, 1, [&landings] { ++landings; }));

    for (const bool withArc : {true, false})
    {
        SCOPED_TRACE(withArc ? "with an arc" : "without an arc target");
        Engine::SceneObject& shot = scene.CreateObject("Shot");
        Engine::SceneObject& pellet = shot.CreateChild("Pellet");
        // The flight is split over the hierarchy: the pellet travels from thrower to foe, and the
        // lift beneath it rises in the pellet's own space. The two motions can then be checked
        // apart.
        Engine::SceneObject& lift = pellet.CreateChild("Lift");
        // A start away from zero lets the pass without an arc prove that the part was left alone,
        // not merely reset.
        lift.GetTransform().SetLocalPosition({0.0F, 0.5F, 0.0F});
        auto& projectile = shot.AddComponent<EngineLib::VFXProjectile>();
        projectile.arcTween = lift.GetHandle();
        if (withArc)
        {
            projectile.arcTarget = top.GetHandle();
        }
        projectile.onProjectileCompleteVariable = {"ProjectileLanded", completed};
        landings = 0;
        int arrivals = 0;
        // The flight takes 0.5 s, which is 30 frames. The checks come after 15 frames, at half the
        // way, and after 45, well past the landing, so a second arrival would have had time to
        // show.
        projectile.Fire(from, to, 0.5F, [&arrivals] { ++arrivals; });

        world.screens.Frames(15);
        // A copy, since the lift moves on during the next frames.
        const glm::vec3 half = lift.GetTransform().LocalPosition();
        EXPECT_EQ(arrivals + landings, 0) << "still in the air";
        world.screens.Frames(30);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(landings, 1) << "the shared value tells of the landing once";
        EXPECT_NEAR(pellet.GetTransform().WorldPosition().x, 4.0F, 1e-4F);
        if (withArc)
        {
            EXPECT_GT(half.y, 0.0F);
            EXPECT_LT(half.y, 2.0F);
            // Measured in the pellet's space, the lift ends at the height of the arc target.
            EXPECT_NEAR(lift.GetTransform().LocalPosition().y, 2.0F, 1e-4F);
        }
        else
        {
            EXPECT_EQ(lift.GetTransform().LocalPosition(), glm::vec3(0.0F, 0.5F, 0.0F)) << "a lone arc part stays";
        }
        // Removes the shot before the next pass creates its own; the frame after it lets the
        // destruction take effect.
        world.screens.stage.app.Scenes().Destroy(shot);
        world.screens.Frames(1);
    }
}

TEST(EntityHandlerTest, VisualEventsRunOnceInOrderAndAResetDropsThem)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject& object = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Fighter");
    // Added to a bare object without a character, which is the case the bone and radius checks at
    // the end rely on.
    auto& handler = object.AddComponent<Scripts::EntityHandler>();
    std::vector<int> ran;
    handler.RegisterVisualEvent("Attack", [&] { ran.push_back(1); });
    handler.RegisterVisualEvent("Attack", [&] { ran.push_back(2); });
    handler.RegisterVisualEvent("OnHit", [&] { ran.push_back(3); });
    handler.PlayVisualEvent("Attack");
    // The first play ran both steps in the order they were registered and used them up, so this
    // one finds nothing left: the list stays at 1, 2.
    handler.PlayVisualEvent("Attack");
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The OnHit step was registered and not yet played; a handler going back to the pool must not
    // carry it into its next use.
    handler.ResetController();
    handler.PlayVisualEvent("OnHit");
    EXPECT_EQ(ran.size(), 2U);
    EXPECT_EQ(handler.PendingVisualEventCount(), 0U);
    EXPECT_EQ(&handler.GetBone("Head"), &object) << "without a character every bone is the object";
    EXPECT_EQ(handler.radius(), 0.0F);
}

// A look that syncs with its animation waits for the visual's animation event; any other runs its step at once.
TEST(EntityHandlerTest, AStepWaitsForItsAnimationEventOnlyWhenTheLookSyncsWithIt)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject& object = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Fighter");
    auto& handler = object.AddComponent<Scripts::EntityHandler>();
    // One handler serves both passes. The pass without sync comes first and leaves nothing
    // waiting, so the second pass counts its own step alone.
    for (const bool sync : {false, true})
    {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        auto look = std::make_shared<EngineLib::AestheticData::Dictionary>();
        (*look)["syncWithAnimation"] = Core::Value(sync);
        int ran = 0;
        Scripts::CombatStage::RegisterVisualEvent(handler, look, "Attack", [&] { ++ran; });
        // Without sync the step has run by the time the registration returns. With sync the count
        // is still 0, and the play below brings it to 1; in the other pass that play must not run
        // the step again.
        EXPECT_EQ(ran, sync ? 0 : 1);
        handler.PlayVisualEvent("Attack");
        EXPECT_EQ(ran, 1);
    }
}

TEST(EntityHandlerTest, AFightersBarAndIconsKeepOutOfSightWhileItRunsAtItsFoeAndOnceItHasFallen)
{
    Testing::CombatStageWorld world;
    // Made from the stage's own template, because the test needs the figure and the floating UI
    // that a bare handler lacks.
    Engine::SceneObject* fighter = world.stage->m_entityTemplate.Instantiate(world.stage->Object());
    ASSERT_NE(fighter, nullptr);
    auto* handler = fighter->GetComponent<Scripts::EntityHandler>();
    ASSERT_NE(handler, nullptr);
    // During a fight the floating UI hangs on the HUD, under the screen's own context.
    Engine::SceneObject& hud = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Hud");
    hud.AddComponent<EngineLib::ModelContext>();
    constexpr int SCREENS_LAYER = 5;
    // Set before the UI is moved over, so that the bar's layer can show whether it took on the
    // layer of its new parent.
    hud.SetLayer(SCREENS_LAYER);
    handler->ParentUIContents(hud);
    handler->m_localUIRoot.Get()->SetActive(true);
    // With the root active and this flag set, what remains to hide the bar is the running and the
    // fallen state.
    handler->modelContext()->SetValue(Scripts::EntityHandler::SHOW_UI_KEY, Core::Value(true));
    const Engine::SceneObject* steady = handler->m_uiContents.Get()->FindChild("Steady");
    ASSERT_NE(steady, nullptr);
    const Engine::SceneObject* bar = steady->FindChild("Standing")->FindChild("Bar");
    ASSERT_NE(bar, nullptr);
    // On the HUD the bar is drawn by the screens' camera, over the fighters, not among them by the stage's.
    EXPECT_EQ(bar->Layer(), SCREENS_LAYER);
    // Running to the middle of the arena, the bar would lie across the bars of the fighters there; fallen, it
    // would be an empty bar where the figure has faded away.
    const struct
    {
        const char* moment;
        bool running;
        bool fallen;
        bool shown;
    } moments[] = {
        {"standing in place", false, false, true}, {"running", true, false, false},
        {"back in place", false, false, true},     {"fallen", false, true, false},
        {"revived", false, false, true},
    };
    // Each hidden moment is followed by one where the bar must be back, so a state that hid it for
    // good would fail the next row.
    for (const auto& [moment, running, fallen, shown] : moments)
    {
        SCOPED_TRACE(moment);
        handler->SetIsMoving(running);
        handler->modelContext()->SetValue(Scripts::EntityHandler::IS_DEAD_KEY, Core::Value(fallen));
        // The context change reaches the widgets as frames run, not at once.
        world.screens.Frames(2);
        // Both objects have to be active along with their parents, so it makes no difference at
        // which level the UI is switched off.
        EXPECT_EQ(steady->ActiveInHierarchy() && bar->ActiveInHierarchy(), shown);
    }

    // The bar follows the fighter's health, not anything of the screen's.
    handler->modelContext()->SetValue("HealthPercent", Core::Value(0.25F));
    world.screens.Frames(2);
    const auto* progress = bar->GetComponent<Engine::UIProgressBar>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->Value(), 0.25F);

    // Back in the pool, the floating UI rests under the fighter on the fighter's own layer.
    handler->ResetController();
    EXPECT_EQ(bar->Layer(), handler->m_localUIRoot.Get()->Layer());
}

// The floating UI follows the fighter's figure, which its animations move about its place (a lunge, a recoil), and
// not the place itself, which stays put while the figure lunges.
TEST(EntityHandlerTest, AFightersFloatingUIFollowsItsFigure)
{
    Testing::CombatStageWorld world;
    Engine::SceneObject* fighter = world.stage->m_entityTemplate.Instantiate(world.stage->Object());
    ASSERT_NE(fighter, nullptr);
    const auto* handler = fighter->GetComponent<Scripts::EntityHandler>();
    ASSERT_NE(handler, nullptr);
    // The component sits on the contents that are moved to the HUD, so the link to the figure has
    // to be a reference and not a place in the hierarchy.
    const auto* follow = handler->m_uiContents.Get()->GetComponent<Engine::UIFollowTarget>();
    ASSERT_NE(follow, nullptr);
    const Engine::SceneObject* figure = fighter->FindChild("Figure")->FindChild("Body");
    ASSERT_NE(figure, nullptr);
    // Comparing the target itself is enough here, with no animation to run: following the
    // fighter's root instead would fail at once.
    EXPECT_EQ(follow->target.Get(), figure);
    EXPECT_EQ(handler->characterRenderer(), figure->GetComponent<EngineLib::CharacterRenderer>())
        << "the figure the bar follows is the one drawn";
}

TEST(GridPartitionTest, CellsRoundHalvesToEvenAndFootprintsSnapByTheirParity)
{
    Testing::CombatStageWorld world;
    Engine::Scene& scene = world.screens.stage.app.Scenes().ActiveScene();
    auto& grid = scene.CreateObject("Grid").AddComponent<GridPartition>();
    const struct
    {
        float x;
        int cell;
    } cells[] = {{2.5F, 2}, {3.5F, 4}, {0.5F, 0}, {1.5F, 2}, {-0.5F, 0}};
    for (const auto& each : cells)
    {
        // Cell n is centred on n, so 2.5 lies midway between cells 2 and 3 and goes to the even
        // one, 2, while 3.5 goes to 4 and -0.5 to 0. Rounding halves up would give 3 for the
        // first.
        EXPECT_EQ(grid.TransformLocalToGridCoord({each.x, 0.0F, 0.0F}).x, each.cell) << each.x;
    }
    // A cell size of 0 cannot be divided by, so the coordinate on that axis is given up: y is 7
    // here and still lands in cell 0.
    grid.m_cellSize = {1.0F, 0.0F, 1.0F};
    EXPECT_EQ(grid.TransformLocalToGridCoord({5.0F, 7.0F, 0.0F}).y, 0) << "an axis of size 0 is all cell 0";
    // Back to unit cells, which the footprint numbers below assume.
    grid.m_cellSize = glm::vec3(1.0F);

    Engine::SceneObject& box = scene.CreateObject("Box");
    auto& occupier = box.AddComponent<EngineLib::GridOccupier>();
    occupier.m_bounds = {2.0F, 1.0F, 2.0F};
    // Along x and z a footprint takes one cell more than its width, so 2 counts as 3; the height
    // of 1 counts as a single cell.
    EXPECT_EQ(grid.GetSize(occupier), glm::ivec3(3, 1, 3));

    // Two cells wide: onto the border between them; three: onto the middle cell's centre.
    const struct
    {
        float width;
        float from;
        int cells;
        float to;
    } snaps[] = {{1.0F, 0.6F, 2, 1.5F}, {2.0F, 0.1F, 3, 0.0F}};
    for (const auto& each : snaps)
    {
        occupier.m_bounds = {each.width, 0.5F, 0.5F};
        box.GetTransform().SetWorldPosition({each.from, 0.0F, 0.0F});
        // The parity of this count decides where the object snaps to: an even count has no middle
        // cell to be centred on.
        EXPECT_EQ(grid.GetSize(occupier).x, each.cells);
        // At 0.6 the box is in cell 1 and, two cells wide, goes to that cell's upper border at
        // 1.5, although the border at 0.5 is nearer. At 0.1 it is in cell 0 and, three cells wide,
        // goes to the centre at 0.
        grid.SnapToGrid(occupier);
        EXPECT_FLOAT_EQ(box.GetTransform().WorldPosition().x, each.to) << each.width;
    }
}

// An object known only by its mesh is snapped and counted by the size of its mesh; one with neither a placement
// nor a mesh is left where it stands.
TEST(GridPartitionTest, AnObjectWithOnlyAMeshIsPlacedByTheMeshesSize)
{
    Testing::CombatStageWorld world;
    Engine::Scene& scene = world.screens.stage.app.Scenes().ActiveScene();
    auto& grid = scene.CreateObject("Grid").AddComponent<GridPartition>();
    Engine::SceneObject& rug = scene.CreateObject("Rug");
    auto& mesh = rug.AddComponent<Engine::MeshRenderer>();
    // A single flat quad, 2 wide and 1 in its other direction; no occupier is added, so the mesh
    // is the one source of a size.
    mesh.mesh = std::make_shared<Engine::Mesh>(Engine::Mesh::Grid({2.0F, 1.0F}, 1, 1));
    rug.GetTransform().SetWorldPosition({0.6F, 0.0F, 0.0F});
    Engine::SceneObject& bare = scene.CreateObject("Bare");
    bare.GetTransform().SetWorldPosition({0.3F, 0.0F, 0.0F});

    const std::optional<EngineLib::GridPartitionObject> byMesh = GridPartition::FromMeshFilter(&mesh);
    // The value is dereferenced in the next line, so an empty result has to end the test here.
    ASSERT_TRUE(byMesh.has_value());
    EXPECT_EQ(grid.GetSize(*byMesh), glm::ivec3(3, 1, 1));
    // A null mesh is a permitted argument and gives an empty result.
    EXPECT_FALSE(GridPartition::FromMeshFilter(nullptr).has_value());

    // The list mixes an object with a size and one without; the one without is passed over and
    // does not stop the rest.
    grid.SnapObjectsToGrid(std::vector<Engine::SceneObject*>{&rug, &bare});
    EXPECT_FLOAT_EQ(rug.GetTransform().WorldPosition().x, 1.0F) << "three cells wide: on its cell's centre";
    EXPECT_FLOAT_EQ(bare.GetTransform().WorldPosition().x, 0.3F);

    // The rug now stands at 1.0 and is three cells wide, so it covers cell 1 and a neighbour on
    // either side: cells 0, 1 and 2.
    grid.BuildOccupiedTable({&rug});
    for (const int cell : {0, 1, 2})
    {
        const std::vector<Engine::SceneObject*>* there = grid.ObjectsAt({cell, 0, 0});
        ASSERT_NE(there, nullptr) << cell;
        EXPECT_EQ(*there, std::vector<Engine::SceneObject*>{&rug}) << cell;
    }
    // A cell with nothing in it gives null and not an empty list, so a caller has to test the
    // pointer first.
    EXPECT_EQ(grid.ObjectsAt({3, 0, 0}), nullptr);
}

// A prop fits a marker by its own template's occupier; a template without one is logged and never chosen.
TEST(EnvironmentManagerTest, APropFitsAMarkerByItsTemplatesOwnOccupier)
{
    Testing::ScreenWorld screens({{"props/wide", R"(<Object name="Wide"><GridOccupier m_bounds="2 1 1"/></Object>)"},
                                  {"props/bare", R"(<Object name="Bare"/>)"}});
    Engine::Scene& scene = screens.stage.app.Scenes().ActiveScene();
    Engine::SceneObject& arena = scene.CreateObject("Arena");
    auto& manager = arena.AddComponent<EngineLib::EnvironmentManager>();
    // The manager is told its grid by hand, as the arena is put together in code and not read from
    // a template.
    manager.m_gridPartition = arena.AddComponent<GridPartition>().HandleAs<GridPartition>();
    // The two markers lie on either side of the prop's width of 2: at 1 this one is too narrow, at
    // 3 the next one has room.
    arena.CreateChild("Narrow").AddComponent<EngineLib::GridOccupier>().m_bounds = {1.0F, 1.0F, 1.0F};
    arena.CreateChild("Broad").AddComponent<EngineLib::GridOccupier>().m_bounds = {3.0F, 1.0F, 1.0F};
    auto& manifest = scene.CreateObject("Props").AddComponent<EngineLib::EnvironmentPropsManifest>();
    for (const char* prop : {"props/wide", "props/bare"})
    {
        EngineLib::EnvironmentPropsManifest::EnvironmentTemplate entry;
        // The reference holds the address of the library, which belongs to the screen world
        // declared at the top and so outlives the manifest.
        entry.prop = Engine::TemplateRef(&screens.library, prop);
        manifest.m_templates.push_back(entry);
    }

    const Testing::ExpectLog bare("props/bare does not have a GridOccupier");
    manager.Spawn(manifest);
    EXPECT_EQ(manager.SpawnedCount(), 1U) << "the wide prop on the broad marker alone";
    manager.Clear();
    // The manager owns up to what it spawned and drops it from its count on a clear, so an arena
    // can be furnished anew.
    EXPECT_EQ(manager.SpawnedCount(), 0U);
}

TEST(TeamPlacementTest, AnAreaLinesItsUnitsFromOriginToOpposite)
{
    Testing::CombatStageWorld world;
    Engine::Scene& scene = world.screens.stage.app.Scenes().ActiveScene();
    auto& area = scene.CreateObject("Area").AddComponent<Scripts::CombatSpawnArea>();
    // The area is centred on its object, so a height of 4 reaches from y 2 down to y -2.
    area.m_bounds = {0.2F, 4.0F, 1.0F};
    // Pointing down, the line starts at the top edge. Three units leave two gaps of 4 / 2 = 2
    // between them, which puts them at 2, 0 and -2.
    area.m_alignmentDirection = {0.0F, -1.0F, 0.0F};
    std::vector<EngineLib::GridPartitionObject> units;
    std::vector<EngineLib::IGridPartitionObject*> placed;
    for (int i = 0; i < 3; ++i)
    {
        units.emplace_back(scene.CreateObject("Unit" + std::to_string(i)), glm::vec3(0.5F));
    }
    // The addresses are taken in a second loop because a vector may move its elements while it
    // grows, which would leave earlier pointers dangling.
    for (auto& unit : units)
    {
        placed.push_back(&unit);
    }
    area.Align(placed);
    EXPECT_FLOAT_EQ(units[0].worldPosition().y, 2.0F);
    EXPECT_FLOAT_EQ(units[1].worldPosition().y, 0.0F);
    EXPECT_FLOAT_EQ(units[2].worldPosition().y, -2.0F);
    // A single unit has no gap to divide the length by, so it gets a rule of its own. It stood at
    // 2 before, so the 0 below shows that it was moved.
    area.Align({placed[0]});
    EXPECT_FLOAT_EQ(units[0].worldPosition().y, 0.0F) << "a lone unit stands on the midpoint";
}

TEST(CombatStageTest, TheArenaIsDrawnFromTheSelectionTheDungeonsLookNames)
{
    const struct
    {
        // Each look is text in the form AestheticData::Parse reads, with a name, a type and a
        // value parted by tabs. In the arena column, nowhere marks the rows that must fall back on
        // the default.
        const char* name;
        const char* look;
        const char* arena;
    } cases[] = {
        {"a selection of arenas", "EnvironmentScene\tScriptableObject\tart/arena/arenas\t\tasset\n", "Arena_Meadow"},
        {"an asset that is no selection", "EnvironmentScene\tScriptableObject\tart/dungeon/cave\t\tasset\n", "nowhere"},
        {"a look without arenas", "Fog\tString\tnone\n", "nowhere"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::CombatStageWorld world;
        world.dungeonLook = EngineLib::AestheticData::Parse("CaveLook", c.look, nullptr);
        // The fallback is made to fail on purpose: its message then proves that the stage turned
        // to it.
        world.stage->m_defaultEnvironmentScene = "nowhere";
        world.Push();
        const bool drawn = std::string_view(c.arena) != "nowhere";
        // Only the default names no arena that the pack has.
        std::optional<Testing::ExpectLog> missing;
        if (!drawn)
        {
            // The expectation is built just for the rows that fall back, since a look that names a
            // selection must not touch the default at all.
            missing.emplace("nowhere");
        }
        ASSERT_TRUE(world.SetUp(5));
        // Looks for the arena by its scene name, which the look does not contain: the selection
        // has to be opened to find it.
        EXPECT_EQ(world.screens.stage.app.Scenes().FindScene("Arena_Meadow") != nullptr, drawn);
    }
}

TEST(CombatStageFailuresTest, AnArenaOrPlacementThatFailsIsLoggedAndTheFightStillPlays)
{
    const struct
    {
        const char* name;
        // Spoils the stage after it was pushed and before it is set up, when the arena and the
        // positions are put to use.
        std::function<void(Scripts::CombatStage&)> arrange;
        const char* logged;
    } cases[] = {
        {"an arena that cannot be loaded",
         [](Scripts::CombatStage& stage) { stage.m_defaultEnvironmentScene = "nowhere"; }, "nowhere"},
        // A lone team stands on the middle position, which neither side has any more.
        {"sides without leader positions",
         [](Scripts::CombatStage& stage)
         {
             for (Scripts::TeamSpawnArea& area : stage.m_spawnAreas)
             {
                 // Cuts the list down to one position at most; the minimum keeps a list that is
                 // already empty from growing.
                 area.leaderPositions.resize(std::min<size_t>(area.leaderPositions.size(), 1));
             }
         },
         "no leader position"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::CombatStageWorld world;
        world.Push();
        c.arrange(*world.stage);
        const Testing::ExpectLog failed(c.logged);
        ASSERT_TRUE(world.SetUp(5)) << "the stage gets ready all the same";
        // Getting ready is not enough: the fight has to reach its end and the stage's task has to
        // finish without the failure coming out of it.
        EXPECT_TRUE(world.PlayToTheEnd());
        EXPECT_TRUE(world.task.IsCompletedSuccessfully());
    }
}

TEST(AestheticCacheTest, EveryLookIsAskedForOnceAndOneMissingOrFailingToLoadIsNone)
{
    Testing::CombatStageWorld world;
    Testing::FightWorld& fights = world.fights;
    // A status whose rule adds the status itself leads the walk back to where it started.
    auto rekindle = Testing::FightWorld::Rule("Rekindle", "AddStatus", 0.0);
    // The value names the status to add, which closes the circle from Ember to Rekindle and back
    // to Ember. The walk has to notice what it has already visited or it would not end.
    rekindle->valueString.Set("Ember");
    rekindle->aesthetic.Set("RekindleLook");
    auto ember = fights.Reaction("Ember", "OnTurnStart", rekindle);
    ember->aesthetic.Set("EmberLook");
    fights.Kind("Ringbearer", {"Unit"}, {{"Health", 10.0}}, {ember});
    fights.Loadout("Ringbearers", "Ringbearer", {});

    std::vector<std::string> asked;
    Scripts::AestheticCache cache;
    // The three looks meet three fates: Ember's load throws, Rekindle's gives null and the
    // fighter's own succeeds.
    cache.SetLoader(
        [&](std::string name) -> Core::Task<std::shared_ptr<EngineLib::AestheticData>>
        {
            asked.push_back(name);
            if (name == "EmberLook")
            {
                throw std::runtime_error("the file is damaged");
            }
            co_return name == "RingbearerLook" ? world.looks.at("PunchSwing") : nullptr;
        });
    const Core::EntityPtr party = fights.Party("Ringbearers");
    // The same party stands on both sides, so the walk meets everything twice and must still ask
    // once.
    Core::Task<> populate = cache.Populate(party, party);
    ASSERT_TRUE(world.FramesUntil([&] { return populate.IsCompleted(); }));
    // The exception thrown by one loader is held back from the task, so one damaged file does not
    // cost the fight its other looks.
    EXPECT_TRUE(populate.IsCompletedSuccessfully());
    std::ranges::sort(asked);
    EXPECT_EQ(asked, (std::vector<std::string>{"EmberLook", "RekindleLook", "RingbearerLook"}));
    EXPECT_NE(cache.Get("RingbearerLook"), nullptr);
    for (const char* none : {"EmberLook", "RekindleLook"})
    {
        // Contains tells a look that was asked for and came to nothing from one that was not asked
        // for; Get gives null for this one, and the entry keeps it on record.
        EXPECT_TRUE(cache.Contains(none)) << none;
        EXPECT_EQ(cache.Get(none), nullptr) << none;
    }
    EXPECT_FALSE(cache.Contains("PunchLook")) << "a look the walk never reached is not asked for";
}

// A first fight's looks load side by side: every look the walk reaches is asked for before the first has come, so
// the fight waits for them once, not for each in turn.
TEST(AestheticCacheTest, EveryLookOfAFightIsAskedForBeforeAnyHasLoaded)
{
    Testing::CombatStageWorld world;
    Testing::FightWorld& fights = world.fights;
    auto spark = Testing::FightWorld::Rule("Spark", "Damage", 1.0);
    spark->aesthetic.Set("SparkLook");
    auto ember = fights.Reaction("Ember", "OnTurnStart", spark);
    ember->aesthetic.Set("EmberLook");
    fights.Kind("Ringbearer", {"Unit"}, {{"Health", 10.0}}, {ember});
    fights.Loadout("Ringbearers", "Ringbearer", {});

    std::vector<std::string> asked;
    // The loaders all wait on this one token, so the test decides when the first look arrives.
    Core::AwaitToken<bool> arrived;
    Scripts::AestheticCache cache;
    cache.SetLoader(
        [&](std::string name) -> Core::Task<std::shared_ptr<EngineLib::AestheticData>>
        {
            // Noted before the wait, so the list shows what has been asked for while nothing has
            // loaded yet.
            asked.push_back(name);
            co_await arrived;
            co_return world.looks.at("PunchSwing");
        });
    const Core::EntityPtr party = fights.Party("Ringbearers");
    Core::Task<> populate = cache.Populate(party, party);
    int frames = 0;
    // The condition counts its own calls and turns true on the fourth, which makes the wait a way
    // to let frames pass.
    ASSERT_TRUE(world.FramesUntil([&] { return ++frames > 3; })) << "a few frames pass";
    EXPECT_FALSE(populate.IsCompleted());
    std::ranges::sort(asked);
    // Had the cache waited for one look before asking for the next, the list would hold a single
    // name at this point.
    EXPECT_EQ(asked, (std::vector<std::string>{"EmberLook", "RingbearerLook", "SparkLook"}));
    // Releases the three waiting loads together.
    arrived.SetResult(true);
    ASSERT_TRUE(world.FramesUntil([&] { return populate.IsCompleted(); }));
    EXPECT_TRUE(populate.IsCompletedSuccessfully());
    EXPECT_EQ(asked.size(), 3U) << "each look is asked for once";
    EXPECT_EQ(cache.LoadCount(), 3U);
    for (const char* look : {"EmberLook", "RingbearerLook", "SparkLook"})
    {
        EXPECT_NE(cache.Get(look), nullptr) << look;
    }
}

// A rule that summons from a tree reaches the looks of whatever the tree can give: entities and rules named by its
// leaves, in branches at any depth; a leaf of another kind names nothing to show.
TEST(AestheticCacheTest, ASummonFromATreeReachesTheLooksOfItsLeaves)
{
    using Core::Data::ProbabilityBranch;
    using Core::Data::ProbabilityLeaf;
    Testing::CombatStageWorld world;
    Testing::FightWorld& fights = world.fights;
    fights.Kind("Pup", {"Unit"}, {{"Health", 1.0}});
    auto howl = Testing::FightWorld::Rule("Howl", "Damage", 1.0);
    howl->aesthetic.Set("HowlLook");
    // Put into the game data by itself, because no reaction holds this rule: the tree mentions it
    // by name, and the walk has to look it up.
    fights.world.game.Put(howl);
    // Builds a leaf whose type text says what its name refers to, such as an entity or a rule.
    const auto leaf = [](const char* name, const char* type)
    {
        auto made = std::make_shared<ProbabilityLeaf>(name, Core::Data::BoostableNumber(1.0), Core::RecordText(),
                                                      Core::RecordText(type), Core::Data::BoostableNumber(1.0));
        // Called by hand because the leaf is built in code and not read from data; the branches
        // below need the same.
        made->AfterRead();
        return made;
    };
    const auto branch =
        [](const char* name, std::vector<Core::Data::DefinitionPtr<Core::Data::ProbabilityTreeData>> children)
    {
        auto made = std::make_shared<ProbabilityBranch>(name, Core::Data::BoostableNumber(1.0), Core::RecordText(),
                                                        Core::Data::BoostableNumber(1.0), false, std::move(children),
                                                        std::vector<std::string>{});
        made->AfterRead();
        return made;
    };
    // Pup hangs directly under the root and Howl one branch deeper, so the walk has to descend.
    // Gold is a resource and must add no look.
    fights.world.game.Put(
        branch("Litter", {leaf("Pup", "Entity"), branch("Den", {leaf("Howl", "Rule")}), leaf("Gold", "Resource")}));
    auto summon = Testing::FightWorld::Rule("Summon", "SpawnRandom", 0.0);
    // For this rule the value is the name of the tree, which links the fighter's reaction to the
    // leaves above.
    summon->valueString.Set("Litter");
    auto whistle = fights.Reaction("Whistle", "OnTurnStart", summon);
    fights.Kind("Ringbearer", {"Unit"}, {{"Health", 10.0}}, {whistle});
    fights.Loadout("Ringbearers", "Ringbearer", {});

    std::vector<std::string> asked;
    Scripts::AestheticCache cache;
    cache.SetLoader(
        [&](std::string name) -> Core::Task<std::shared_ptr<EngineLib::AestheticData>>
        {
            asked.push_back(name);
            co_return world.looks.at("PunchSwing");
        });
    const Core::EntityPtr party = fights.Party("Ringbearers");
    Core::Task<> populate = cache.Populate(party, party);
    ASSERT_TRUE(world.FramesUntil([&] { return populate.IsCompleted(); }));
    EXPECT_TRUE(populate.IsCompletedSuccessfully());
    // Left unsorted, so the order counts too: the fighter first, then the leaves as the tree lists
    // them. Whistle and Summon were given no look and add nothing.
    EXPECT_EQ(asked, (std::vector<std::string>{"RingbearerLook", "PupLook", "HowlLook"}));
}

// During a fight a cached look is answered at once on the asking thread; one the walk missed is loaded on the main
// thread, and is there for whoever asks next.
TEST(AestheticCacheTest, ALookTheWalkMissedIsLoadedOnTheMainThreadForTheNextAsker)
{
    // Populate is not called here, so the cache is empty and the first request is sure to miss.
    Testing::CombatStageWorld world;
    Scripts::AestheticCache cache;
    cache.SetLoader([&](std::string) -> Core::Task<std::shared_ptr<EngineLib::AestheticData>>
                    { co_return world.looks.at("PunchSwing"); });
    // Plays the part of the main thread's queue: a posted load waits here until the test runs it.
    std::vector<std::function<void()>> posted;
    const auto post = [&](std::function<void()> load) { posted.push_back(std::move(load)); };

    Core::AwaitToken<Scripts::AestheticDictionary> missed = cache.GetAesthetic("PunchSwing", post);
    EXPECT_FALSE(missed.IsComplete());
    ASSERT_EQ(posted.size(), 1U) << "the load waits for the main thread";
    // The load starts here and not in GetAesthetic, so an asker on another thread would not run
    // the loader itself.
    posted.front()();
    ASSERT_TRUE(world.FramesUntil([&] { return missed.IsComplete(); }));
    EXPECT_NE(missed.Result(), nullptr);

    Core::AwaitToken<Scripts::AestheticDictionary> cached = cache.GetAesthetic("PunchSwing", post);
    EXPECT_TRUE(cached.IsComplete());
    // Both askers hold the same dictionary, so the look was kept and not loaded a second time.
    EXPECT_EQ(cached.Result(), missed.Result());
    EXPECT_EQ(posted.size(), 1U) << "nothing more to load";
}

} // namespace
