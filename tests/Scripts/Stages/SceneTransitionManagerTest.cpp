/*
 * Drives scene transitions frame by frame in a test world and checks what the player would meet: a
 * covered screen, blocked input and a clean overlay afterwards. A transition puts up a loading
 * screen or one of the loaded cover objects, runs its load action, waits for a condition and then
 * takes the cover away. The fixture registers the manager and a counting blob manager as systems,
 * and the tests watch the overlay stack, the input and the manager's children. Nothing moves
 * without `world.Frames`, so each check belongs to a certain point between frames. The low memory
 * notice, which the manager also handles, is tested apart from any transition.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ClientLib/Blobs/BlobManager.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Template.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "Scripts/Stages/SceneTransitionManager.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Support/LogExpectations.h"

namespace Scripts
{
namespace
{

// The tests run 60, 120 or at most 600 frames, so a much longer delay could leave a transition
// unfinished when they look.
constexpr float DELAY = 0.1F;

/// Counts what the transitions ask it to send.
class CountingBlobs final : public Core::IBlobManager, public Core::Object
{
public:
    void SaveValue(std::int64_t, std::string_view, const Core::Value&) override {}
    Core::Task<Core::Value> LoadValue(std::int64_t, std::string, Core::LoadRequestOptions) override { co_return {}; }
    void Delete(std::int64_t, std::string_view) override {}
    Core::Task<Core::ResponsePtr> SendBlobDataToServer() override
    {
        // The count rises when the coroutine's body runs. The caller gets a null response.
        ++sent;
        co_return nullptr;
    }
    std::shared_ptr<Core::IBlobManagerSessionData> SessionData() const override { return nullptr; }
    std::shared_ptr<Core::IBlobManagerStorageData> StorageData() const override { return nullptr; }

    int sent = 0;
};

// The world owns the scenes in which the manager lives, so `transitions` is a plain pointer, while
// `blobs` is shared with the systems and stays readable for its count.
class SceneTransitionManagerTest : public ::testing::Test
{
protected:
    SceneTransitionManagerTest()
    {
        transitions = &SceneTransitionManager::CreateInstance(world.stage.app.Scenes());
        transitions->m_loadingDelay = DELAY;
        world.systems->RegisterSystem<ITransitionManager>(transitions->AsShared(), true);
        world.systems->RegisterSystem<Core::IBlobManager>(blobs, false);
        // Injection comes after both registrations, so that the manager can be given the blob
        // manager it sends through.
        world.systems->InjectDependenciesIntoSystems();
    }

    IScreenStack& Overlay() { return world.Layer(ScreenManager::OVERLAY_LAYER_NAME); }
    bool TopIs(const char* name)
    {
        // An empty overlay has no top screen, so the pointer is tested before the name is read.
        return Overlay().GetTop() != nullptr && Overlay().GetTop()->Object().Name() == name;
    }

    /// Runs frames until the transition has ended; false when it did not within `limit`.
    bool RunToEnd(int limit = 600)
    {
        for (int i = 0; i < limit && transitions->isTransitioning(); ++i)
        {
            world.Frames(1);
        }
        // The state is asked once more after the loop, so a transition that ends on the very last
        // frame still counts as ended.
        return !transitions->isTransitioning();
    }

    Testing::ScreenWorld world;
    SceneTransitionManager* transitions = nullptr;
    std::shared_ptr<CountingBlobs> blobs = std::make_shared<CountingBlobs>();
};

TEST_F(SceneTransitionManagerTest, ATransitionCoversTheScreenRunsItsLoadBehindItAndMaintainsOnce)
{
    // The operation is requested once, before both rounds. The first transition uses it up, which
    // is why the count is still 1 after the second.
    transitions->SetNextLoadingOperation(TransitionOperation::SendPendingRequests);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // The lambdas keep references to these locals, so a round must not end before its
        // transition has.
        bool loaded = false;
        bool coveredWhileLoading = false;
        bool ready = false;
        transitions->PlayTransition(
            [&]
            {
                loaded = true;
                // The cover has to be observed from inside the load, because it is gone once the
                // transition is over.
                coveredWhileLoading = TopIs(SceneTransitionManager::LOADING_SCREEN) && !world.InputOpen();
            },
            [&] { return ready; });
        EXPECT_TRUE(transitions->isTransitioning());
        world.Frames(60);
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(coveredWhileLoading);
        EXPECT_TRUE(transitions->isTransitioning()) << "the cover stays until the condition holds";
        ready = true;
        ASSERT_TRUE(RunToEnd());
        EXPECT_TRUE(world.InputOpen());
        EXPECT_EQ(Overlay().GetStackCount(), 0);
        EXPECT_EQ(blobs->sent, 1) << "only the first transition sends the pending blobs";
    }
}

TEST_F(SceneTransitionManagerTest, AFailedLoadIsLoggedAndStillReleasesTheCoverAndTheInput)
{
    // Each pair is an action and a condition with one of them null, so that only the other can
    // fail. Either failure has to take the normal way out, or the player would be left behind a
    // cover with the input blocked.
    const std::vector<
        std::pair<const char*, std::pair<ITransitionManager::LoadingAction, ITransitionManager::LoadingCondition>>>
        FAILURES = {
            {"the action throws", {[] { throw std::runtime_error("no stage to load"); }, nullptr}},
            {"the condition throws", {nullptr, []() -> bool { throw std::runtime_error("no stage to load"); }}},
        };
    for (const auto& [reason, failure] : FAILURES)
    {
        SCOPED_TRACE(reason);
        const Testing::ExpectLog logged("no stage to load");
        transitions->PlayTransition(failure.first, failure.second);
        ASSERT_TRUE(RunToEnd());
        EXPECT_TRUE(world.InputOpen());
        EXPECT_EQ(Overlay().GetStackCount(), 0);
    }
}

TEST_F(SceneTransitionManagerTest, TransitionObjectsAreMadeHiddenOnItsLayerAndANewSetReplacesTheOld)
{
    const auto cover = [](const char* name)
    { return Engine::Template{name, [](Engine::SceneObject& made) { made.CreateChild("Curtain"); }}; };
    Engine::SceneObject& manager = transitions->Object();
    manager.SetLayer(5);
    // The manager may have children of its own, so the covers are counted from here on.
    const std::size_t before = manager.ChildCount();
    const auto covers = [&]
    {
        std::vector<std::string> names;
        for (std::size_t i = before; i < manager.ChildCount(); ++i)
        {
            Engine::SceneObject& made = manager.Child(i);
            // A destroyed object can still be listed among the children, so it must not be
            // mistaken for a cover of the current set.
            if (made.IsDestroying())
            {
                continue;
            }
            EXPECT_FALSE(made.ActiveSelf()) << made.Name();
            EXPECT_EQ(made.Layer(), 5) << made.Name();
            // Child 0 is the Curtain the template made; a layer set only on the cover itself would
            // miss it.
            EXPECT_EQ(made.Child(0).Layer(), 5) << "the children take the layer too";
            names.push_back(made.Name());
        }
        return names;
    };
    transitions->LoadScreenTransitionObjects({cover("Leaves"), cover("Mist")});
    EXPECT_EQ(covers(), (std::vector<std::string>{"Leaves", "Mist"}));
    // Loading a new set drops the old one without an explicit unload, so Leaves and Mist must not
    // show up beside Rain.
    transitions->LoadScreenTransitionObjects({cover("Rain")});
    world.Frames(1);
    EXPECT_EQ(covers(), (std::vector<std::string>{"Rain"}));
    transitions->UnloadScreenTransitionObjects();
    world.Frames(1);
    EXPECT_TRUE(covers().empty());
}

TEST_F(SceneTransitionManagerTest, ATransitionShowsOneOfItsCoversAndACoverUnloadedMeanwhileGoesOnlyAtItsEnd)
{
    const auto cover = [](const char* name) { return Engine::Template{name, [](Engine::SceneObject&) {}}; };
    Engine::SceneObject& manager = transitions->Object();
    const std::size_t before = manager.ChildCount();
    transitions->LoadScreenTransitionObjects({cover("Leaves"), cover("Mist"), cover("Rain")});
    // Returns how many covers are active and how many are still alive. Two numbers are needed
    // because a cover that is merely hidden is alive too.
    const auto shown = [&]
    {
        int active = 0;
        int alive = 0;
        for (std::size_t i = before; i < manager.ChildCount(); ++i)
        {
            const Engine::SceneObject& made = manager.Child(i);
            alive += made.IsDestroying() ? 0 : 1;
            active += !made.IsDestroying() && made.ActiveSelf() ? 1 : 0;
        }
        return std::make_pair(active, alive);
    };
    // With neither an action nor a condition the transition only covers and uncovers, so nothing
    // but the covers decides the outcome.
    transitions->PlayTransition(nullptr, nullptr);
    world.Frames(2);
    EXPECT_EQ(shown(), std::make_pair(1, 3));
    EXPECT_EQ(Overlay().GetStackCount(), 0) << "a cover stands in for the loading screen";
    // Unloading during a transition is held back for the whole set: the two covers not in use stay
    // alive as well, hence still 3.
    transitions->UnloadScreenTransitionObjects();
    world.Frames(1);
    EXPECT_EQ(shown(), std::make_pair(1, 3)) << "the cover in use stays until the transition ends";
    ASSERT_TRUE(RunToEnd());
    // The unload put off earlier is carried out once the transition has ended; these frames give
    // the destroyed covers time to go.
    world.Frames(2);
    EXPECT_EQ(shown(), std::make_pair(0, 0));
    EXPECT_TRUE(world.InputOpen());
}

TEST_F(SceneTransitionManagerTest, LowMemoryIsLoggedAndEmptiesThePaletteAndDisplayCaches)
{
    Engine::Renderer& renderer = world.stage.app.GetRenderer();
    const std::shared_ptr<Engine::Texture> palette = renderer.CreateTexture(1, 1, {0xFF0000FFU}, "palette");
    const std::shared_ptr<Engine::Texture> sheet = renderer.CreateTexture(1, 1, {0xFFFFFFFFU}, "sheet");
    ASSERT_NE(
        EngineLib::MaterialCache::GetMaterial(sheet, palette, EngineLib::MaterialCache::DEFAULT_SPRITE_MATERIAL_3D()),
        nullptr);
    // The cache must hold something first, or the zero at the end would prove nothing. The test
    // keeps both textures alive, so the entries do not go merely because their textures did.
    ASSERT_GT(EngineLib::MaterialCache::Count(), 0U);
    world.Frames(1);
    const Testing::ExpectLog logged("Low memory! ");
    world.stage.app.Scenes().NotifyLowMemory();
    EXPECT_EQ(EngineLib::MaterialCache::Count(), 0U);
}

TEST_F(SceneTransitionManagerTest, TheNamedLoadingScreenLeavesAnAlertPushedAboveItInPlace)
{
    // The load action itself pushes the alert, so it lands above the loading screen. There is no
    // condition to wait for, which leaves the alert as the only thing that can hold the transition
    // up.
    transitions->StartRoutine(transitions->PlayUIScreenTransitionRoutine(
        "LightLoadingScreen", [this]
        { Overlay().PushScreen<AlertScreen>("AlertScreen", [](AlertScreen& alert) { alert.Setup({"Oops", ""}); }); },
        nullptr));
    // Long after the load has run, the transition is still waiting, since its own screen is not on
    // top. Popping whatever is on top instead would take the alert away unread.
    world.Frames(120);
    EXPECT_TRUE(TopIs("AlertScreen")) << "the error alert is not the transition's to close";
    EXPECT_TRUE(transitions->isTransitioning());

    // Closing the alert is what lets the transition go on. It then removes its own screen, so the
    // stack ends at 0.
    Overlay().PopScreen();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Overlay().GetStackCount(), 0);
    EXPECT_TRUE(world.InputOpen());
}

} // namespace
} // namespace Scripts
