/*
 * Exercises the helpers that sit beside grids and collections: fitting, relayout, staggered
 * entrances, item reuse, folding, touch effects and moving children between roots. Each test
 * builds a small scene on its own stage, lets frames run where a helper needs them, and reads
 * positions, parents or tween states back. Checks made without a frame in between pin down what
 * must happen at once. The touch effect is held in static members, so its test looks at one object
 * shared by several components.
 */
#include <gtest/gtest.h>

#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Scripts/UI/Collections/CollectionLayouts.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/UITypes.h"
#include "Scripts/UI/Widgets/ScreenInputEffects.h"
#include "Scripts/UI/Widgets/WidgetUtilities.h"
#include "Support/LogExpectations.h"

namespace
{

/// A component whose fields are set before its creation hooks run, as a template sets them.
template <typename T, typename Set>
T& AddSet(Engine::SceneObject& object, const Set& set)
{
    auto made = std::make_unique<T>();
    set(*made);
    // The object takes ownership here, and the cast restores the type known from make_unique. The
    // creation hooks wait for the next line, after `set` has filled the fields.
    auto& added = static_cast<T&>(object.AddComponentPending(std::move(made)));
    object.RunPendingCreates();
    return added;
}

TEST(LayoutCompanionsTest, AGridFitsAsManyCellsPerLineAsItsWidgetHolds)
{
    // Horizontal fits along the width: 500 / 120 is 4.17, so 4 cells. Vertical fits along the
    // height: 500 / 240.9 is 2.08, so 2. Fractions of a cell are dropped.
    const struct
    {
        Engine::UIGrid::Arrangement arrangement;
        glm::vec2 widget;
        float cell;
        int perLine;
    } CASES[] = {
        {Engine::UIGrid::Arrangement::Horizontal, {500, 90}, 120, 4},
        {Engine::UIGrid::Arrangement::Vertical, {90, 500}, 240.9F, 2},
        // A cell narrower than one unit truncates to 0: everything on one line.
        {Engine::UIGrid::Arrangement::Horizontal, {500, 90}, 0.5F, 0},
    };
    for (const auto& test : CASES)
    {
        Testing::UiStage stage;
        auto& widget = stage.Add<Engine::UIWidget>("Shelf", {0, 0}, test.widget);
        auto& grid = widget.Object().AddComponent<Engine::UIGrid>();
        grid.arrangement = test.arrangement;
        // Both cell sides get the same size, so only the arrangement decides which side of the
        // widget counts. Measuring the 90 side by mistake would give 0 in the first two cases.
        grid.cellWidth = test.cell;
        grid.cellHeight = test.cell;
        widget.Object().AddComponent<Scripts::UIGridAutoFitContents>();
        stage.Frame();
        EXPECT_EQ(grid.maxPerLine, test.perLine) << test.cell;
    }

    // The fit follows the widget when it changes size.
    Testing::UiStage stage;
    auto& widget = stage.Add<Engine::UIWidget>("Shelf", {0, 0}, {500, 90});
    auto& grid = widget.Object().AddComponent<Engine::UIGrid>();
    grid.cellWidth = 100;
    widget.Object().AddComponent<Scripts::UIGridAutoFitContents>();
    stage.Frame();
    // No frame runs before the check, so the fit has to follow the resize at once: 250 / 100 is
    // 2.5, giving 2 where the old width gave 5.
    widget.SetDimensions(250, 90);
    EXPECT_EQ(grid.maxPerLine, 2);
}

TEST(LayoutCompanionsTest, AContainerIsLaidOutAgainWhenItsChildrenChange)
{
    Testing::UiStage stage;
    auto& container = stage.Add<Engine::UIWidget>("Row", {0, 0}, {400, 100});
    auto& grid = container.Object().AddComponent<Engine::UIGrid>();
    grid.cellWidth = 100;
    container.Object().AddComponent<Scripts::UILayoutUpdater>();
    stage.Frame();
    Engine::SceneObject& first = container.Object().CreateChild("First");
    Engine::SceneObject& second = container.Object().CreateChild("Second");
    // The children are created after the last frame, so only an immediate relayout can have put
    // them one cell width, 100, apart.
    EXPECT_FLOAT_EQ(second.GetTransform().LocalPosition().x - first.GetTransform().LocalPosition().x, 100.0F);
}

TEST(LayoutCompanionsTest, StaggeredTweensStartOneAfterAnotherAndReplayAfterEachGeneration)
{
    Testing::UiStage stage;
    Engine::SceneObject& list = stage.root->CreateChild("List");
    // The grid is needed: a collection without a layout component announces no generation, as a
    // later test here checks.
    list.AddComponent<Engine::UIGrid>();
    auto& collection = list.AddComponent<Scripts::UICollection>();
    Engine::SceneObject& item = list.CreateChild("Item");
    // Disabled on the model, so that a copy does not start by itself; whatever plays later was
    // started by the watcher.
    item.AddComponent<Engine::TweenScale>().SetEnabled(false);
    collection.m_template = item.GetHandle();
    auto& watcher = AddSet<Scripts::TweenOffset>(list,
                                                 [&collection](Scripts::TweenOffset& made)
                                                 {
                                                     made._targetTweensInChildren = false;
                                                     made._uiCollection = collection.HandleAs<Scripts::UICollection>();
                                                     made._startingDelayOffset = 0.2F;
                                                     made._delayOffset = 0.05F;
                                                 });
    stage.Frame();

    collection.Generate(4);
    stage.Frames(2);
    const std::vector<Engine::UITweener*> targets = watcher.Targets();
    ASSERT_EQ(targets.size(), 4U);
    // Each delay is the starting offset plus the index times the step: for the last item, 0.2 + 3
    // * 0.05 = 0.35.
    const float expected[] = {0.2F, 0.25F, 0.3F, 0.35F};
    for (size_t i = 0; i < targets.size(); ++i)
    {
        EXPECT_FLOAT_EQ(targets[i]->delay, expected[i]);
        EXPECT_TRUE(targets[i]->IsPlaying());
    }
    // Enough frames for the tween with the longest delay to finish, so that playing again below
    // can only mean a new start.
    stage.Frames(120);
    EXPECT_FALSE(targets[3]->IsPlaying());
    // The size is unchanged, so no item has to be made; the replay must come from the generation
    // itself.
    collection.Generate(4);
    stage.Frames(2);
    EXPECT_TRUE(targets[3]->IsPlaying()) << "a regeneration replays the entrance";
}

TEST(LayoutCompanionsTest, ACollectionKeepsItsItemsUpToTheNewSizeAndRemakesOnlyWhatIsMissing)
{
    Testing::UiStage stage;
    Engine::SceneObject& list = stage.root->CreateChild("List");
    auto& collection = list.AddComponent<Scripts::UICollection>();
    collection.m_template = list.CreateChild("Item").GetHandle();
    stage.Frame();
    int generated = 0;
    collection.elementsGeneratedEvent.Add([&generated] { ++generated; });
    // Takes the item pointers in order, so two generations can be compared by identity and not
    // just by count.
    const auto items = [&collection]
    {
        std::vector<Engine::SceneObject*> made;
        for (int i = 0; i < collection.Length(); ++i)
        {
            made.push_back(collection[i]);
        }
        return made;
    };

    collection.Generate(5);
    const std::vector<Engine::SceneObject*> five = items();
    collection.Generate(3);
    stage.Frame();
    collection.Generate(5);
    const std::vector<Engine::SceneObject*> again = items();
    ASSERT_EQ(again.size(), 5U);
    // Only the three items that outlived the shrink are compared. Nothing is said of the last two,
    // since a newly made object may land at an old address.
    EXPECT_EQ(std::vector(again.begin(), again.begin() + 3), std::vector(five.begin(), five.begin() + 3));
    EXPECT_EQ(generated, 0) << "without a layout component no generation is announced";

    // An item destroyed from outside leaves its place to a new one; the others stay where they were.
    stage.app.Scenes().Destroy(*again[1]);
    stage.Frame();
    collection.Generate(5);
    const std::vector<Engine::SceneObject*> mended = items();
    EXPECT_EQ(mended[0], again[0]);
    // Checked for null only: the replacement could share the destroyed item's address, so
    // comparing it with the old pointer would prove nothing.
    EXPECT_NE(mended[1], nullptr);
    EXPECT_EQ(mended[2], again[2]);
    int index = -1;
    EXPECT_TRUE(collection.GetIndexOf(*mended[4], index));
    EXPECT_EQ(index, 4);
    // The list holds the items but is not one of them, so the lookup must report failure.
    EXPECT_FALSE(collection.GetIndexOf(list, index));

    // A visual limit caps what data makes and maps.
    collection.m_visualLimit = 4;
    std::vector<int> mapped;
    collection.Generate<int>(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                             [&mapped](const int& value, Engine::SceneObject&, int) { mapped.push_back(value); });
    // Ten values against a limit of 4: the first four are mapped in order, the rest are dropped,
    // and the five items from before shrink to four.
    EXPECT_EQ(mapped, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(collection.Length(), 4);
}

TEST(LayoutCompanionsTest, AMappingThatClearsItsCollectionEndsTheMappingWithTheCollectionsOwnLine)
{
    Testing::UiStage stage;
    Engine::SceneObject& list = stage.root->CreateChild("List");
    auto& collection = list.AddComponent<Scripts::UICollection>();
    collection.m_template = list.CreateChild("Item").GetHandle();
    stage.Frame();

    std::vector<int> mapped;
    const std::vector<int> data{10, 20, 30};
    {
        // The expected line names the full count, 3, and index 1, the first place where an item is
        // missing after the clear.
        const Testing::ExpectLog line(
            "Model Collection massive-failure-dodge. \U0001F99F Wanted 3 things, got null trying to do 1'th thing");
        collection.Generate<int>(data,
                                 [&](const int& value, Engine::SceneObject&, int)
                                 {
                                     // Value 10 is mapped to item 0 and the collection is then
                                     // emptied. The loop finds null at index 1, logs and stops, so
                                     // 20 and 30 never get here. A mapping may therefore clear its
                                     // own collection without the loop touching items that are
                                     // gone.
                                     mapped.push_back(value);
                                     collection.Clear();
                                 });
    }
    EXPECT_EQ(mapped, std::vector<int>{10});
    EXPECT_EQ(collection.Length(), 0);
}

TEST(LayoutCompanionsTest, AGridFoldsIntoALineOnceAndReturnsOnlyWhenItsTimerHasRun)
{
    Testing::UiStage stage;
    Engine::SceneObject& scroll = stage.root->CreateChild("GridScroll");
    Engine::SceneObject& gridObject = scroll.CreateChild("Grid");
    gridObject.AddComponent<Engine::UIGrid>().cellWidth = 100;
    Engine::SceneObject& line = stage.root->CreateChild("Line");
    line.GetTransform().SetLocalPosition({0, -200, 0});
    Engine::SceneObject& lineScroll = stage.root->CreateChild("LineScroll");
    for (int i = 0; i < 3; ++i)
    {
        // Every grid item carries its own tween, left disabled until the fold uses it, and has a
        // slot of the same index under the line. The slots sit at x 0, 50 and 100.
        auto& tween = gridObject.CreateChild("Item" + std::to_string(i)).AddComponent<Engine::TweenTransform>();
        tween.duration = 0.5F;
        tween.SetEnabled(false);
        line.CreateChild("Slot" + std::to_string(i)).GetTransform().SetLocalPosition({50.0F * i, 0, 0});
    }
    auto& fold = gridObject.AddComponent<Scripts::GridToLine>();
    fold.finalPos = line.GetHandle();
    fold.initialPos = stage.root->CreateChild("GridSlots").GetHandle();
    fold.lineScroll = lineScroll.GetHandle();
    // The fold needs some frames before it is ready; by then it holds one start position per item,
    // and its timer equals the tweens' duration of 0.5.
    stage.Frames(12);
    ASSERT_TRUE(fold.isGrid);
    EXPECT_FLOAT_EQ(fold.timer, 0.5F);
    ASSERT_EQ(fold.iniPos.size(), 3U);

    fold.ToLine();
    // State and parent change within the call, while the items take the following frames to reach
    // their slots.
    EXPECT_FALSE(fold.isGrid);
    EXPECT_EQ(gridObject.Parent(), &lineScroll);
    stage.Frames(60);
    const glm::vec3 slot = line.Child(2).GetTransform().WorldPosition();
    EXPECT_NEAR(gridObject.Child(2).GetTransform().WorldPosition().y, slot.y, 0.01F);
    fold.ToLine();
    EXPECT_EQ(gridObject.Parent(), &lineScroll) << "a second fold changes nothing";

    fold.ToGrid();
    EXPECT_FALSE(fold.isGrid) << "the grid counts as back only once its timer has run";
    // Folding again while the return is still running must be ignored: the grid stays under the
    // line's scroll and the return goes on.
    fold.ToLine();
    EXPECT_EQ(gridObject.Parent(), &lineScroll);
    stage.Frames(60);
    EXPECT_TRUE(fold.isGrid);
    // Once the timer has run, the grid hangs under the parent it had before the fold.
    EXPECT_EQ(gridObject.Parent(), &scroll);
}

TEST(LayoutCompanionsTest, APressPlaysTheOneEffectWhereItLandsForEveryComponentThatHearsIt)
{
    Testing::UiStage stage;
    Engine::TemplateLibrary library{Scripts::GameComponentRegistry()};
    // The particles do not play when enabled, so finding them playing later shows that the press
    // started them.
    library.AddSource("vfx/testsparks", R"(<Object name="Sparks">
  <ParticleSystem playOnEnable="false" randomSeed="3"/>
</Object>)");
    const auto addEffects = [&library](Engine::SceneObject& object)
    {
        // The template reference has to be set before the creation hooks, because the first
        // component made creates the shared effect from it.
        return &AddSet<Scripts::ScreenInputEffects>(
            object, [&library](Scripts::ScreenInputEffects& made)
            { made.OnTouchVFXTemplate = Engine::TemplateRef(&library, "vfx/testsparks"); });
    };
    // A screen is made before it joins the interface's root: the first component made places the effect there.
    Engine::SceneObject& loose = stage.app.Scenes().ActiveScene().CreateObject("LooseScreen");
    auto& pad = stage.Add<Engine::UISprite>("Pad", {0, 0}, {200, 200});
    // The collider is what a tap can hit; the sprite alone only gives the size.
    Engine::UICollider::Ensure(pad.Object());
    auto& other = stage.Add<Engine::UISprite>("Other", {300, 0}, {100, 100});
    Engine::UICollider::Ensure(other.Object());
    addEffects(loose);
    Scripts::ScreenInputEffects* effects = addEffects(pad.Object());
    Scripts::ScreenInputEffects* others = addEffects(other.Object());
    stage.Frame();
    // The instance is static: three components were made, yet there is one effect, still inactive
    // and under the first component's object.
    Engine::SceneObject* effect = Scripts::ScreenInputEffects::_onTouchVFXInstance.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Name(), "OnTouchVFX");
    EXPECT_EQ(effect->Parent(), &loose);
    EXPECT_FALSE(effect->ActiveSelf());

    const glm::vec2 centre = stage.ScreenOf(pad.Object());
    // The mouse (pointer 0) stands in for a finger on the desktop.
    for (const auto& [enabled, pointer, shown] : {std::tuple{false, 1, false}, {true, 0, true}, {true, 1, true}})
    {
        // Hidden before each tap, so an active effect must come from this press and not from the
        // one before.
        effect->SetActive(false);
        effects->enableOnTouchVFX = enabled;
        stage.Tap(centre, pointer);
        EXPECT_EQ(effect->ActiveSelf(), shown) << enabled << " " << pointer;
    }
    EXPECT_EQ(effect->Parent(), stage.root) << "it follows the press to the root of what was pressed";
    EXPECT_EQ(effect->Layer(), pad.Object().Layer());
    EXPECT_TRUE(Scripts::ScreenInputEffects::_ps->IsPlaying());
    // A press on another object that carries the component moves the same effect there.
    const glm::vec3 before = effect->GetTransform().WorldPosition();
    others->enableOnTouchVFX = true;
    stage.Tap(stage.ScreenOf(other.Object()), 0);
    EXPECT_NE(effect->GetTransform().WorldPosition(), before);
    // The same pointer as before: the second component moved the existing effect and did not make
    // its own.
    EXPECT_EQ(Scripts::ScreenInputEffects::_onTouchVFXInstance.Get(), effect);
}

TEST(LayoutCompanionsTest, ARootTransferMovesEveryChildUnderTheTargetAndHidesWhatIsLeft)
{
    Testing::UiStage stage;
    Engine::SceneObject& holder = stage.root->CreateChild("SceneWidgets");
    // The offset makes a lost world position visible: Badge sits at 30 + 5 and 40 + 5, and must
    // still be at (35, 45) under the new parent, which has no offset.
    holder.GetTransform().SetLocalPosition({30, 40, 0});
    holder.CreateChild("Badge").GetTransform().SetLocalPosition({5, 5, 0});
    holder.CreateChild("Name");
    Engine::SceneObject& target = stage.root->CreateChild("OtherRoot");
    auto& otherRoot = target.AddComponent<Engine::UIRoot>();
    auto& transfer = holder.AddComponent<Scripts::UIRootTransfer>();
    transfer.m_transferTo = otherRoot.HandleAs<Engine::UIRoot>();
    stage.Frame();

    EXPECT_EQ(holder.ChildCount(), 0U);
    ASSERT_EQ(target.ChildCount(), 2U);
    // Child 0 is still Badge, so the children also keep their order when they move.
    EXPECT_EQ(target.Child(0).GetTransform().WorldPosition(), glm::vec3(35, 45, 0));
    EXPECT_FALSE(holder.ActiveSelf());
}

} // namespace
