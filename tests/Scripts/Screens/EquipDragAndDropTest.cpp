/*
 * Drives drag and drop between an equipment list and a control that collects changes before
 * sending them. The fixture builds a small scene of one holder with the control, two drop surfaces
 * and a grid of three items, wired through model contexts that carry the hero and each entity. A
 * test drags an item's widget onto a surface, which only alters the control's queues and counts,
 * and `Execute` then turns the queues into requests on a connection that records them. The tests
 * share this scene, so each starts with the sword worn and nothing queued.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UISprite.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "Scripts/Screens/Equipment/EquipDragAndDrop.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{
namespace
{

using Testing::ENTITY;
namespace Net = Shared::NetMessages;

// The hero wears its sword in its "Hands"; an axe and a club wait in the bag. Each is a widget of a list that may
// be dragged onto the hero ("Wear") or back into the bag ("Bag"); the control allows one piece on at a time.
class EquipDragAndDropTest : public ::testing::Test
{
protected:
    EquipDragAndDropTest()
    {
        auto& world = player.entities.world;
        auto& systems = *screens.systems;
        // The inventory is a member of the test world, so the shared pointer gets a deleter that
        // does nothing; a normal one would delete an object it does not own.
        systems.RegisterSystem<Core::IInventoryManager>(
            std::shared_ptr<Core::IInventoryManager>(&world.inventory, [](Core::IInventoryManager*) {}), false);
        systems.RegisterSystem<Core::IEntityManager>(player.entities.manager, false);
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
        for (const char* name : {"Axe", "Club"})
        {
            auto weapon = world.data.Add<Core::Data::EntityDefinition>(name);
            weapon->tags = {"Weapon"};
            // One unit of slot size against a limit of 1 means that the axe or the club alone
            // fills the control.
            weapon->sizeInSlot = Core::Data::BoostableNumber(1.0);
            world.SetPolicy(ENTITY, Core::GetID(name), 1, 10);
        }
        hero = player.entities.Hero();
        sword = hero->equipmentSlots[0].entities.at(0);

        Engine::SceneObject& root = *screens.stage.root;
        Engine::SceneObject& holder = root.CreateChild("Holder");
        holder.AddComponent<EngineLib::ModelContext>().SetValue("Instance", Core::Value(hero));
        // The control finds its limit by key: `limitKey` below names this entry, and the first
        // test checks that `GetMaxEquipped` reads 1 from it.
        holder.GetComponent<EngineLib::ModelContext>()->SetValue("Limit", Core::Value(std::int32_t{1}));
        control = &holder.AddComponent<DragAndDropControl>();
        control->limitKey = "Limit";
        control->m_modelContext = holder.GetComponent<EngineLib::ModelContext>()->HandleAs<EngineLib::ModelContext>();
        // The surfaces are 120 wide with 140 between their positions, which leaves a gap of 20, so
        // no drop point lies on both.
        Surface("Wear", {-70, 150}, true);
        Surface("Bag", {70, 150}, false);
        list = &root.CreateChild("List");
        list->GetTransform().SetLocalPosition({0.0F, -100.0F, 0.0F});
        list->AddComponent<Engine::UIGrid>().cellWidth = 60;
        // The context of the sword's widget must say that it is worn, because the control learns
        // of worn pieces from the items and not from the hero's slots.
        swordItem = &Item(sword, true);
        axe = Grant("Axe");
        axeItem = &Item(axe, false);
        clubItem = &Item(Grant("Club"), false);
        screens.Frames(2);
    }

    // Adds one piece to the inventory and resolves its row to a persistent entity, whose
    // persistent id the equip request later names as its target.
    Core::EntityPtr Grant(const char* name)
    {
        Core::Data::Obtainable obtainable(ENTITY, Core::GetID(name), 1);
        Core::ContextContainer context;
        const Core::InventoryRow row = player.entities.world.inventory.Add(obtainable, context);
        return player.entities.world.inventory.GetPersistentEntity(row, screens.systems.get(), context, nullptr, true);
    }

    void Surface(const char* name, glm::vec2 at, bool isEquip)
    {
        auto& sprite = screens.stage.Add<Engine::UISprite>(name, at, {120, 120});
        Engine::UICollider::Ensure(sprite.Object());
        sprite.Object().AddComponent<CustomDropSurface>().isEquip = isEquip;
    }

    // Builds one list entry. The context is filled before the `EquipDragAndDrop` is added, and a
    // worn piece is marked by the hero's instance id under `EQUIPPED_BY_ID`; an entry without that
    // key starts as not equipped.
    EquipDragAndDrop& Item(const Core::EntityPtr& entity, bool worn)
    {
        auto& sprite = screens.stage.Add<Engine::UISprite>("Piece", {0, 0}, {50, 50}, list);
        sprite.SetDepth(2);
        Engine::SceneObject& object = sprite.Object();
        auto& context = object.AddComponent<EngineLib::ModelContext>();
        context.SetValue("Instance", Core::Value(entity));
        if (worn)
        {
            context.SetValue(std::string(ModelBinding::DisplayKeys::EQUIPPED_BY_ID), Core::Value(hero->instanceId));
        }
        auto& action = object.AddComponent<RunActionLibrary>();
        // The holder's context, which carries the hero, is the source and the item's own context
        // the target. This is why an equip request has the hero as `sourceId` and the piece as
        // `targetId`.
        action.sourceContext =
            control->Object().GetComponent<EngineLib::ModelContext>()->HandleAs<EngineLib::ModelContext>();
        action.targetContext = context.HandleAs<EngineLib::ModelContext>();
        auto& item = object.AddComponent<EquipDragAndDrop>();
        item.runActionlibrary = action.HandleAs<RunActionLibrary>();
        item.dragAndDropCtrl = control->HandleAs<DragAndDropControl>();
        return item;
    }

    // Drags from the widget's present place to the surface and lets one frame pass. A failed
    // assertion here only leaves this helper, so the calling test still runs on to its own checks.
    void DragTo(EquipDragAndDrop& item, const char* surface)
    {
        Engine::SceneObject* target = Testing::FindPath(*screens.stage.root, surface);
        ASSERT_NE(target, nullptr);
        screens.stage.Drag(screens.stage.ScreenOf(item.Object()), screens.stage.ScreenOf(*target), 6);
        screens.Frames(1);
    }

    // Keeps the order of sending, which the comparison relies on. A request of another type
    // becomes "other" instead of being skipped, so an unexpected one makes the comparison fail.
    std::vector<std::string> SentKinds() const
    {
        std::vector<std::string> kinds;
        for (const auto& request : connection->sent)
        {
            const bool equip = std::dynamic_pointer_cast<Net::EntityEquipRequest>(request) != nullptr;
            const bool unequip = std::dynamic_pointer_cast<Net::EntityUnEquipRequest>(request) != nullptr;
            kinds.push_back(equip ? "equip" : unequip ? "unequip" : "other");
        }
        return kinds;
    }

    Testing::ScreenWorld screens;
    // Built from the systems of `screens`, so it has to be declared after it.
    Testing::PlayerConditions player{*screens.systems};
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
    Core::EntityPtr hero;
    Core::EntityPtr sword;
    Core::EntityPtr axe;
    DragAndDropControl* control = nullptr;
    Engine::SceneObject* list = nullptr;
    EquipDragAndDrop* swordItem = nullptr;
    EquipDragAndDrop* axeItem = nullptr;
    EquipDragAndDrop* clubItem = nullptr;
};

} // namespace

// Putting the sword back cancels its queued unequip rather than adding an equip, so both queues
// are empty and `Execute` has nothing to send.
TEST_F(EquipDragAndDropTest, AWornPieceTakenOffAndPutBackQueuesNothing)
{
    ASSERT_EQ(control->GetMaxEquipped(), 1);
    DragTo(*swordItem, "Bag");
    EXPECT_FALSE(swordItem->IsEquipped());
    EXPECT_EQ(control->QueuedUnequips(), 1U);
    EXPECT_EQ(swordItem->Object().Parent(), list) << "a surface only queues: the widget goes back to its list";

    DragTo(*swordItem, "Wear");
    EXPECT_TRUE(swordItem->IsEquipped());
    EXPECT_EQ(control->QueuedUnequips(), 0U);
    EXPECT_EQ(control->QueuedEquips(), 0U);
    control->Execute();
    EXPECT_TRUE(connection->sent.empty());
    EXPECT_EQ(hero->equipmentSlots[0].entities, std::vector<Core::EntityPtr>{sword});
}

// Unequips go out first although they sit in a queue of their own, so the order comes from
// `Execute` and not from the connection. No frame passes between `Execute` and the checks: the
// requests and the hero's slot have changed by the time it returns.
TEST_F(EquipDragAndDropTest, ExecutingSendsTheUnequipsBeforeTheEquipsAndResets)
{
    DragTo(*swordItem, "Bag");
    DragTo(*axeItem, "Wear");
    ASSERT_EQ(control->QueuedEquips(), 1U);
    EXPECT_EQ(hero->equipmentSlots[0].entities, std::vector<Core::EntityPtr>{sword}) << "nothing changes before";

    control->Execute();
    EXPECT_EQ(SentKinds(), (std::vector<std::string>{"unequip", "equip"}));
    const auto equip = std::dynamic_pointer_cast<Net::EntityEquipRequest>(connection->sent.at(1));
    EXPECT_EQ(equip->sourceId, *hero->persententId);
    EXPECT_EQ(equip->targetId, *axe->persententId);
    EXPECT_EQ(hero->equipmentSlots[0].entities, std::vector<Core::EntityPtr>{axe});
    EXPECT_EQ(control->QueuedEquips() + control->QueuedUnequips(), 0U);
    // The count is 0 although the hero now wears the axe. The reset drops what was counted, and
    // the axe's context was built without a wearer, so its item reads as not equipped.
    EXPECT_EQ(control->GetCurrentEquipped(), 0);
    EXPECT_FALSE(axeItem->IsEquipped()) << "the items start again from their contexts";
}

// An item must take back its earlier count before it counts again, and must give it up exactly
// once, whether through another `SetUp`, its destruction or a reset of the control.
TEST_F(EquipDragAndDropTest, AnItemSetUpAgainOrDestroyedCountsWhatItHoldsOnce)
{
    const std::int32_t worn = control->GetCurrentEquipped();
    ASSERT_EQ(worn, swordItem->SlotValue()) << "the sword is worn";
    swordItem->SetUp();
    swordItem->SetUp();
    EXPECT_EQ(control->GetCurrentEquipped(), worn) << "a list shown again counts its worn pieces once";
    swordItem->Manager().Destroy(swordItem->Object());
    screens.Frames(1);
    EXPECT_EQ(control->GetCurrentEquipped(), 0) << "a widget that goes takes its count with it";
    DragTo(*axeItem, "Wear");
    ASSERT_EQ(control->GetCurrentEquipped(), 1);
    // The reset already brings the count from 1 to 0. If the axe's item still gave back its 1 when
    // destroyed, the count would end at -1.
    control->ResetControl();
    axeItem->Manager().Destroy(axeItem->Object());
    screens.Frames(1);
    EXPECT_EQ(control->GetCurrentEquipped(), 0) << "what was counted before a reset is not taken twice";
}

// The axe brings the count to the limit of 1, so the club, also of size 1, would make 2 and is
// refused. The second case drops it on the list, which has no drop surface.
TEST_F(EquipDragAndDropTest, APieceBeyondTheLimitOrOffTheSurfacesGoesBack)
{
    DragTo(*axeItem, "Wear");
    ASSERT_EQ(control->GetCurrentEquipped(), 1);

    struct Case
    {
        const char* name;
        const char* target;
    };
    const Case cases[] = {{"beyond the limit", "Wear"}, {"onto no surface", "List"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DragTo(*clubItem, c.target);
        EXPECT_FALSE(clubItem->IsEquipped());
        EXPECT_EQ(clubItem->Object().Parent(), list);
        EXPECT_EQ(control->QueuedEquips(), 1U) << "only the axe";
        // A refused drop must not leave the other items' colliders switched off, or they could no
        // longer be dragged.
        for (Engine::UICollider* collider : axeItem->GetColliders())
        {
            EXPECT_TRUE(collider->Enabled()) << "the other pieces can be picked up again";
        }
    }
}

} // namespace Scripts
