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
struct Board
{
    explicit Board(Testing::UiStage& stage)
    {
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
            auto& gem = stage.Add<Engine::UISprite>("Gem", {0, 0}, {20, 20}, &bag->Target());
            gem.SetDepth(1);
            items[i] = &gem.Object().AddComponent<UIDragDropItem>();
        }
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
    board.slot->onItemDropped.Add(
        Core::Delegate<void(UIDragDropItem*)>(&dropped, 1, [&](UIDragDropItem* item) { dropped.push_back(item); }));
    SceneObject& second = board.items[1]->Object();
    const glm::vec2 from = stage.ScreenOf(second);

    stage.Press(from);
    stage.MoveTo(from + glm::vec2(30, 0));
    EXPECT_TRUE(board.items[1]->IsDragging());
    EXPECT_NE(second.Parent(), &board.bag->Target()) << "lifted onto the drag layer";
    stage.MoveTo(stage.ScreenOf(board.slot->Object()));
    stage.Release(stage.ScreenOf(board.slot->Object()));

    EXPECT_FALSE(board.items[1]->IsDragging());
    EXPECT_EQ(second.Parent(), &board.slot->Target());
    EXPECT_EQ(dropped, (std::vector<UIDragDropItem*>{board.items[1]}));
    EXPECT_EQ(glm::vec2(second.GetTransform().LocalPosition()), glm::vec2(0.0F)) << "the slot's grid placed it";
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
        const glm::vec3 before = first.GetTransform().LocalPosition();
        stage.Drag(stage.ScreenOf(first), stage.ScreenOf(*stage.root, c.target), 4);
        EXPECT_EQ(first.Parent(), &board.bag->Target());
        EXPECT_EQ(first.GetTransform().LocalPosition(), before);
        EXPECT_TRUE(first.GetComponent<Engine::UICollider>()->Enabled()) << "it can be picked up again";
    }
}

TEST(DragDropTest, RestrictedItemsOnlyLiftAlongTheirAxis)
{
    Testing::UiStage stage;
    Board board(stage);
    board.items[0]->restriction = UIDragDropItem::Restriction::Horizontal;
    const glm::vec2 from = stage.ScreenOf(board.items[0]->Object());
    stage.Press(from);
    stage.MoveTo(from + glm::vec2(0, 40));
    EXPECT_FALSE(board.items[0]->IsDragging());
    stage.Release(from + glm::vec2(0, 40));
    stage.Press(from);
    stage.MoveTo(from + glm::vec2(40, 0));
    EXPECT_TRUE(board.items[0]->IsDragging());
    stage.Release(from + glm::vec2(40, 0));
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
        Engine::ComponentRegistry registry;
        registry.Add(Engine::RenderComponentTypes());
        registry.Add(Engine::WidgetTypes());
        stage.app.Scenes().Services().Provide(registry);
        Board board(stage);
        UIDragDropItem& item = *board.items[0];
        item.cloneOnDrag = true;
        SceneObject& original = item.Object();
        const glm::vec3 before = original.GetTransform().LocalPosition();

        stage.Drag(stage.ScreenOf(original), stage.ScreenOf(*stage.root, c.target), 4);
        EXPECT_EQ(original.Parent(), &board.bag->Target());
        EXPECT_EQ(original.GetTransform().LocalPosition(), before);
        EXPECT_EQ(board.bag->Target().ChildCount(), 2U);
        stage.Frame();
        ASSERT_EQ(board.slot->Target().ChildCount(), c.lands ? 1U : 0U);
        if (c.lands)
        {
            SceneObject& copy = board.slot->Target().Child(0);
            EXPECT_NE(copy.GetComponent<Engine::UISprite>(), nullptr);
            const auto* copyItem = copy.GetComponent<UIDragDropItem>();
            ASSERT_NE(copyItem, nullptr);
            EXPECT_TRUE(copyItem->interactable);
            EXPECT_FALSE(copyItem->cloneOnDrag) << "a landed copy drags itself";
        }
    }
}
