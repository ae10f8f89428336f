/*
 * Tests dragging items between two containers with simulated pointer input. Board builds a bag
 * holding two gems and an empty slot, and each test presses a gem, moves it in steps and releases
 * it. The checks then look at the gem's parent and position, at which events fired, and at whether
 * hints, flags and colliders were restored. Moving in steps matters because a drag begins only
 * after the pointer has travelled some distance.
 */
#include <gtest/gtest.h>

#include "Engine/Render/RenderTypes.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Engine/Widgets/WidgetTypes.h"

using Engine::SceneObject;
using Engine::UIDragDropContainer;
using Engine::UIDragDropItem;

namespace
{
// The shared scene: the bag is centred at x = -80 and the slot at x = 80, both 100 by 100, with
// two gems in the bag. It holds borrowed pointers into the stage, so the stage must outlive it.
struct Board
{
    explicit Board(Testing::UiStage& stage)
    {
        // Builds one container. The frame receives the drop, but items are parented to its "Slots"
        // child, whose grid lays them out. That is why the tests compare parents with Target() and
        // not with the container's own object.
        auto area = [&](const char* name, float x) -> UIDragDropContainer&
        {
            auto& frame = stage.Add<Engine::UISprite>(name, {x, 0}, {100, 100});
            SceneObject& slots = frame.Object().CreateChild("Slots");
            auto& grid = slots.AddComponent<Engine::UIGrid>();
            grid.cellWidth = 30;
            auto& container = frame.Object().AddComponent<UIDragDropContainer>();
            Engine::UICollider::Ensure(frame.Object());
            container.reparentTarget = slots.GetHandle();
            return container;
        };
        bag = &area("Bag", -80);
        slot = &area("Slot", 80);
        for (int i = 0; i < 2; ++i)
        {
            // Both gems start at the same point; the grid under the bag's target spreads them out.
            auto& gem = stage.Add<Engine::UISprite>("Gem", {0, 0}, {20, 20}, &bag->Target());
            gem.SetDepth(1);
            items[i] = &gem.Object().AddComponent<UIDragDropItem>();
        }
        // A frame runs so that the grid has placed the gems before a test reads their positions.
        stage.Frame();
    }

    UIDragDropContainer* bag = nullptr;
    UIDragDropContainer* slot = nullptr;
    UIDragDropItem* items[2] = {};
};
} // namespace

TEST(DragDropTest, ItemLandsInTheContainerUnderThePointerAndLayoutsReposition)
{
    Testing::UiStage stage;
    Board board(stage);
    std::vector<UIDragDropItem*> dropped;
    // The handler records the item pointer, so the test can check both which item arrived and that
    // it was reported once.
    board.slot->onItemDropped.Add(
        Core::Delegate<void(UIDragDropItem*)>(&dropped, 1, [&](UIDragDropItem* item) { dropped.push_back(item); }));
    SceneObject& second = board.items[1]->Object();
    const glm::vec2 from = stage.ScreenOf(second);

    stage.Press(from);
    // The first move is enough to start the drag while the pointer is still far from the slot,
    // which lets the lifted state be checked by itself.
    stage.MoveTo(from + glm::vec2(30, 0));
    EXPECT_TRUE(board.items[1]->IsDragging());
    EXPECT_NE(second.Parent(), &board.bag->Target()) << "lifted onto the drag layer";
    stage.MoveTo(stage.ScreenOf(board.slot->Object()));
    stage.Release(stage.ScreenOf(board.slot->Object()));

    EXPECT_FALSE(board.items[1]->IsDragging());
    EXPECT_EQ(second.Parent(), &board.slot->Target());
    EXPECT_EQ(dropped, (std::vector<UIDragDropItem*>{board.items[1]}));
    EXPECT_EQ(glm::vec2(second.GetTransform().LocalPosition()), glm::vec2(0.0F)) << "the slot's grid placed it";
    // The gem was moved, not copied: the bag keeps only the other one.
    EXPECT_EQ(board.bag->Target().ChildCount(), 1U);
}

TEST(DragDropTest, RefusedOrMissedDropsGoBackWhereTheyCameFrom)
{
    struct Case
    {
        const char* name;
        bool refuse;
        glm::vec2 target;
    };
    // Targets are offsets from the stage root. (80, 0) is the slot's centre, and (0, 200) is
    // beyond both frames, which reach only 50 units from the middle.
    const Case cases[] = {{"refused by the slot", true, {80, 0}}, {"dropped on nothing", false, {0, 200}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::UiStage stage;
        Board board(stage);
        if (c.refuse)
        {
            board.slot->onItemDropCondition = [](UIDragDropItem&) { return false; };
        }
        SceneObject& first = board.items[0]->Object();
        // Read after Board has run its frame, so this is the place the grid gave the gem and the
        // one it must return to.
        const glm::vec3 before = first.GetTransform().LocalPosition();
        stage.Drag(stage.ScreenOf(first), stage.ScreenOf(*stage.root, c.target), 4);
        EXPECT_EQ(first.Parent(), &board.bag->Target());
        EXPECT_EQ(first.GetTransform().LocalPosition(), before);
        EXPECT_TRUE(first.GetComponent<Engine::UICollider>()->Enabled()) << "it can be picked up again";
    }
}

TEST(DragDropTest, RestrictedItemsOnlyLiftAlongTheirAxisPastTheirThresholds)
{
    struct Case
    {
        const char* name;
        UIDragDropItem::Restriction restriction;
        // The full pointer movement in screen pixels, where positive y is down. For (20, 34.6) the
        // length is about 39.97 and the cosine with the horizontal 20 / 39.97 = 0.5004, just
        // enough to lift. For (14, 38) it is 14 / 40.5 = 0.35, too steep. (0, 12) lies right on
        // the vertical axis but falls short of 20 pixels.
        glm::vec2 moved;
        bool lifts;
    };
    // The camera starts a drag past a few pixels; the item then needs a cosine of 0.5 with its axis and 20 pixels.
    const Case cases[] = {
        {"horizontal, moved up", UIDragDropItem::Restriction::Horizontal, {0, 40}, false},
        {"horizontal, moved right", UIDragDropItem::Restriction::Horizontal, {40, 0}, true},
        {"horizontal, at 60 degrees", UIDragDropItem::Restriction::Horizontal, {20, 34.6F}, true},
        {"horizontal, at 70 degrees", UIDragDropItem::Restriction::Horizontal, {14, 38}, false},
        {"vertical, moved sideways", UIDragDropItem::Restriction::Vertical, {40, 10}, false},
        {"vertical, moved down", UIDragDropItem::Restriction::Vertical, {5, 40}, true},
        {"vertical, short of the distance", UIDragDropItem::Restriction::Vertical, {0, 12}, false},
        {"press and hold, moved", UIDragDropItem::Restriction::PressAndHold, {40, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case keeps a lifted item or a changed restriction from affecting
        // the next one.
        Testing::UiStage stage;
        Board board(stage);
        UIDragDropItem& item = *board.items[0];
        item.restriction = c.restriction;
        item.restrictionDistanceThreshold = 20.0F;
        int started = 0;
        item.onDragStartEvent.AddListener([&](const Core::Value&) { ++started; });
        const glm::vec2 from = stage.ScreenOf(item.Object());
        stage.Press(from);
        // Moving in quarters means the early steps are below the threshold: a 40-pixel move passes
        // 10, 20, 30 and 40. An item that does not qualify at first must still be able to lift
        // later in the same press.
        for (int step = 1; step <= 4; ++step)
        {
            stage.MoveTo(from + c.moved * (static_cast<float>(step) / 4.0F));
        }
        // Checked before the release, because letting go ends the drag.
        EXPECT_EQ(item.IsDragging(), c.lifts);
        // Further moves after the lift must not raise the start event again.
        EXPECT_EQ(started, c.lifts ? 1 : 0);
        stage.Release(from + c.moved);
    }
}

TEST(DragDropTest, ADragShowsWhereItMayLandAndARefusalSendsItBack)
{
    Testing::UiStage stage;
    Board board(stage);
    SceneObject& bagHint = board.bag->Object().CreateChild("Hint");
    SceneObject& slotHint = board.slot->Object().CreateChild("Hint");
    board.bag->dropHint = bagHint.GetHandle();
    board.slot->dropHint = slotHint.GetHandle();
    slotHint.SetActive(false);
    // The slot takes the first gem only; its handler sends back a drop it changes its mind about.
    board.slot->onItemDropCondition = [&](UIDragDropItem& item) { return &item == board.items[0]; };
    // The handler captures this by reference, so each case can switch the refusal on or off
    // without adding another handler.
    bool refuseInHandler = true;
    board.slot->onItemDropped.Add(Core::Delegate<void(UIDragDropItem*)>(&board, 1,
                                                                        [&](UIDragDropItem* item)
                                                                        {
                                                                            if (refuseInHandler)
                                                                            {
                                                                                // The handler runs once the condition has accepted
                                                                                // the item, so this is a late refusal: the flag
                                                                                // makes the release send the gem back to the bag.
                                                                                item->SetCancelDrag(true);
                                                                            }
                                                                        }));
    int ended = 0;
    for (UIDragDropItem* item : board.items)
    {
        // Both gems share one counter, whichever of them is dragged.
        item->onDragEndEvent.AddListener([&](const Core::Value&) { ++ended; });
    }

    struct Case
    {
        const char* name;
        int gem;
        bool hinted;
        bool refuse;
        bool lands;
    };
    // The cases share one board and depend on their order. Gem 1 fails the condition, so no hint
    // appears. Gem 0 passes and is hinted, but the handler returns it to the bag, from where the
    // last case drags it again. The landing case comes last because it leaves gem 0 in the slot.
    const Case cases[] = {{"refused by the condition", 1, false, false, false},
                          {"sent back by the handler", 0, true, true, false},
                          {"taken", 0, true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        refuseInHandler = c.refuse;
        SceneObject& gem = board.items[c.gem]->Object();
        const glm::vec2 from = stage.ScreenOf(gem);
        const glm::vec2 to = stage.ScreenOf(board.slot->Object());
        stage.Press(from);
        // A short move starts the drag before the pointer reaches the slot.
        stage.MoveTo(from + glm::vec2(20, 0));
        stage.MoveTo(to);
        // Read while the gem is still held over the slot, since the release hides the hint again.
        EXPECT_EQ(slotHint.ActiveSelf(), c.hinted);
        EXPECT_EQ(board.slot->DropHintShown(), c.hinted);
        EXPECT_FALSE(board.bag->DropHintShown()) << "the place it came from is not hinted";
        stage.Release(to);
        // Gives the layouts a frame to settle before the next case reads a gem's screen position.
        stage.Frame();
        EXPECT_FALSE(slotHint.ActiveSelf()) << "hints go with the drag";
        EXPECT_EQ(gem.Parent(), c.lands ? &board.slot->Target() : &board.bag->Target());
        EXPECT_FALSE(board.items[c.gem]->GetCancelDrag()) << "the flag lives for one release";
    }
    // The end event fires once per drag, whether the gem was refused, sent back or taken.
    EXPECT_EQ(ended, 3);
}

TEST(DragDropTest, ACloneOnDragItemStaysAndItsCopyLandsOrIsDropped)
{
    struct Case
    {
        const char* name;
        glm::vec2 target;
        bool lands;
    };
    const Case cases[] = {{"dropped on the slot", {80, 0}, true}, {"dropped on nothing", {0, 200}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::UiStage stage;
        // This test copies an item, so the render and widget component types are registered and
        // provided to the scenes before the board is built.
        Engine::ComponentRegistry registry;
        registry.Add(Engine::RenderComponentTypes());
        registry.Add(Engine::WidgetTypes());
        stage.app.Scenes().Services().Provide(registry);
        Board board(stage);
        UIDragDropItem& item = *board.items[0];
        // With this set, the drag carries a copy and the original stays put, so its parent and
        // position must be unchanged in both cases.
        item.cloneOnDrag = true;
        SceneObject& original = item.Object();
        const glm::vec3 before = original.GetTransform().LocalPosition();

        stage.Drag(stage.ScreenOf(original), stage.ScreenOf(*stage.root, c.target), 4);
        EXPECT_EQ(original.Parent(), &board.bag->Target());
        EXPECT_EQ(original.GetTransform().LocalPosition(), before);
        // Two children in both cases: the original never left, and a copy dropped on nothing is
        // not added to the bag.
        EXPECT_EQ(board.bag->Target().ChildCount(), 2U);
        stage.Frame();
        // Counted after a further frame. It is an assertion that stops the test, because Child(0)
        // below needs the copy to be there.
        ASSERT_EQ(board.slot->Target().ChildCount(), c.lands ? 1U : 0U);
        if (c.lands)
        {
            SceneObject& copy = board.slot->Target().Child(0);
            EXPECT_NE(copy.GetComponent<Engine::UISprite>(), nullptr);
            const auto* copyItem = copy.GetComponent<UIDragDropItem>();
            ASSERT_NE(copyItem, nullptr);
            // The landed copy must be usable like an ordinary item, so it can be picked up in its
            // turn.
            EXPECT_TRUE(copyItem->interactable);
            EXPECT_FALSE(copyItem->cloneOnDrag) << "a landed copy drags itself";
        }
    }
}
