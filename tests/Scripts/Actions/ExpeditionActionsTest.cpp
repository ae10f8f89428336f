/*
 * Runs the action that starts an expedition from a dungeon scroll and follows it through the
 * confirmation popup, the server's answers and the transition to the dungeon stage. The fixture
 * prepares a party, a cave and a scroll in a screen item; the tests vary the target, the party or
 * the answers. Run executes the action alone, while Launch also confirms the popup and waits for
 * the transitions. The scroll row is shared with the inventory, so its type shows how far a start
 * got.
 */
#include <gtest/gtest.h>

#include "ClientLib/Dungeons/CaveClient.h"
#include "CoreLib/Context/Consts.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Dungeons/ShownWalkWorld.h"
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{
namespace
{

using Testing::InventoryWorld;
namespace Net = Shared::NetMessages;

/// The party of the walk world with its band under a leader with room for eight more, the cave's scroll in a
/// screen item, and a server that answers as `answer` says.
class ExpeditionActionsTest : public ::testing::Test
{
protected:
    ExpeditionActionsTest()
    {
        Core::Systems::GameSystems& systems = world.walk.systems;
        // The connection is a member of the fixture, so it is registered without handing over
        // ownership.
        systems.RegisterSystem<Core::IConnectionManager>(Testing::Unowned<Core::IConnectionManager>(connection), false);
        // Looks up the `answer` member at the time of each request, so a test can replace it after
        // the fixture is built and the new one takes effect.
        connection.answer = [this](const Core::BaseRequestMessage& request) { return answer(request); };
        Quarrin::Cave::FillCave(world.walk);
        systems.RegisterSystem<Core::DataRef<Core::IDungeonData>>(
            std::make_shared<Core::DataRef<Core::IDungeonData>>(std::make_shared<Quarrin::Cave::StoredCave>()), false);
        // The same row that the inventory holds, not a copy, so changes made by the action can be
        // read through `scroll`.
        scroll = world.walk.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
        scroll->level = 3;
        world.session->playerLoadout.SetValue(world.walk.party);
        Engine::SceneObject& object = world.screens.stage.app.Scenes().ActiveScene().CreateObject("Scroll");
        item = &object.AddComponent<EngineLib::ModelContext>();
        item->SetValue("Instance", Core::Value(scroll));
    }

    // A null target leaves the Target key unset, which is how the tests play an action without
    // one.
    void Run(EngineLib::ModelContext* target)
    {
        Core::ContextHandle context = world.walk.context.CreateChild();
        if (target != nullptr)
        {
            context->Set(Core::Data::Consts::Target, ModelContextValue::Of(target));
        }
        // The first entry of the list is the action under test, so this depends on the order in
        // which ExpeditionActions returns them.
        Actions::ExpeditionActions().at(0).second->Execute({}, *context, world.walk.systems);
        world.screens.Frames(6);
    }

    // Null both when no screen is open and when the top one has another type.
    template <typename T>
    T* Top()
    {
        UIScreen* top = world.screens.Layer().GetTop();
        return top != nullptr ? dynamic_cast<T*>(top) : nullptr;
    }

    /// Runs the action, confirms in the popup it shows, and lets the launch run to its end.
    void Launch()
    {
        Run(item);
        // A failed ASSERT in this helper leaves only the helper, not the calling test, whose own
        // checks still run.
        auto* popup = Top<ExpeditionConfirmationPopup>();
        ASSERT_NE(popup, nullptr) << "the band's leader has room for more units";
        popup->LaunchExpedition();
        // Waits twice with a few frames between, since another transition can begin shortly after
        // the first has ended; a single wait could return in that gap.
        ASSERT_TRUE(world.FramesUntil([this] { return !world.transitions.isTransitioning(); }));
        world.screens.Frames(3);
        ASSERT_TRUE(world.FramesUntil([this] { return !world.transitions.isTransitioning(); }));
    }

    Testing::ShownWalkWorld world;
    Testing::AnsweringConnection connection;
    // Unless a test replaces it, any request succeeds with a plain success response.
    std::function<Core::ResponsePtr(const Core::BaseRequestMessage&)> answer = [](const Core::BaseRequestMessage&)
    { return std::make_shared<Core::SuccessResponse>(); };
    Core::InventoryRow scroll;
    EngineLib::ModelContext* item = nullptr;
};

TEST_F(ExpeditionActionsTest, APartyWithoutUnitsIsToldSoWhateverTheTarget)
{
    // Replaces the fixture's party by a newly granted one that has no units.
    world.session->playerLoadout.SetValue(world.walk.Grant("Party"));
    // The cast gives both entries the same type; a bare nullptr would keep the list's type from
    // being deduced.
    for (EngineLib::ModelContext* target : {item, static_cast<EngineLib::ModelContext*>(nullptr)})
    {
        Run(target);
        EXPECT_NE(Top<AlertScreen>(), nullptr);
        // Closes the alert, so that the one found in the second pass must come from the second
        // run.
        world.screens.Layer().PopScreen();
        world.screens.Frames(3);
    }
    EXPECT_TRUE(connection.sent.empty());
}

TEST_F(ExpeditionActionsTest, ATargetWithoutAScrollStartsNothing)
{
    Run(nullptr);
    EXPECT_EQ(world.screens.Layer().GetTop(), nullptr) << "no target: a silent end";
    // The key is present but holds text, so reading it as a row fails. That gives two lines, one
    // for the failed cast and one from the action, and both are expected before the run.
    item->SetValue("Instance", Core::Value(std::string("not a row")));
    const Testing::ExpectLog wrong("StartExpedition needs a target that is a Inventory Instance");
    const Testing::ExpectLog unreadable("Error while trying to cast element with key [Instance]");
    Run(item);
    EXPECT_EQ(world.screens.Layer().GetTop(), nullptr);
    EXPECT_TRUE(connection.sent.empty());
}

TEST_F(ExpeditionActionsTest, AStartThatFailsEndsItsTransitionAndLeavesTheScrollADungeonRow)
{
    struct Case
    {
        const char* name;
        bool package;
        bool serverStarts;
        bool synchronised;
        std::int32_t typeAfter;
        std::size_t sent;
        std::vector<const char*> logged;
    };
    // The case without a package has to come first, because later cases add one that is never
    // removed. It stops before the scroll changes and sends nothing. A refused start sends 1
    // request, and a start that is accepted sends a second one to synchronise. In both of these
    // the row has already become a dungeon.
    const Case cases[] = {
        {"no display package",
         false,
         true,
         true,
         InventoryWorld::SCROLL,
         0,
         {"without a display package defined", "Could not find resources of type [DisplayPackageData]"}},
        {"refused", true, false, false, Core::GetID("Dungeon"), 1, {}},
        {"started but not synchronised", true, true, false, Core::GetID("Dungeon"), 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        connection.sent.clear();
        // An earlier case may have turned the row into a dungeon, so it is made a scroll again
        // before the launch.
        scroll->type = InventoryWorld::SCROLL;
        // The package added for one case is still there for the next, so it is looked up first and
        // added just once.
        if (c.package &&
            world.walk.inventoryWorld.data.data->GetData<Core::Data::DisplayPackageData>("Cave", false) == nullptr)
        {
            world.walk.inventoryWorld.data.Add<Core::Data::DisplayPackageData>("Cave");
        }
        answer = [&c](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            if (dynamic_cast<const Net::StartDungeonRequest*>(&request) != nullptr)
            {
                return c.serverStarts ? std::make_shared<Core::SuccessResponse>() : nullptr;
            }
            // Whatever is not a start request is taken for the synchronisation. A null response
            // stands for failure here, as it does for a refused start.
            return c.synchronised ? std::make_shared<Net::SyncResponse>() : nullptr;
        };
        // Held in a vector because the number of expected lines differs per case. They live until
        // the end of the pass and thus cover the launch and its checks.
        std::vector<std::unique_ptr<Testing::ExpectLog>> logged;
        for (const char* fragment : c.logged)
        {
            logged.push_back(std::make_unique<Testing::ExpectLog>(fragment));
        }
        Launch();
        EXPECT_EQ(scroll->type, c.typeAfter);
        EXPECT_EQ(connection.sent.size(), c.sent);
        EXPECT_EQ(world.dungeonStage.walk, nullptr) << "no walk is shown";
        // Input must be open again after a failed start too, otherwise the player would be left
        // with a screen that does not react.
        EXPECT_TRUE(world.screens.InputOpen());
    }
}

TEST_F(ExpeditionActionsTest, AStartedWalkIsShownOnTheDungeonStageUnderTheExpeditionScreen)
{
    // Needed before the launch, since a start without a display package ends early.
    world.walk.inventoryWorld.data.Add<Core::Data::DisplayPackageData>("Cave");
    answer = [](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
    {
        if (dynamic_cast<const Net::StartDungeonRequest*>(&request) != nullptr)
        {
            return std::make_shared<Core::SuccessResponse>();
        }
        return std::make_shared<Net::SyncResponse>();
    };
    Launch();
    ASSERT_NE(world.dungeonStage.walk, nullptr);
    // Ties the shown walk to the scroll that was used, not merely to some walk.
    EXPECT_EQ(world.dungeonStage.walk->itemCreatedFromID(), scroll->id);
    EXPECT_EQ(world.stages->GetCurrentStage(), &world.dungeonStage);
    EXPECT_EQ(scroll->type, Core::GetID("Dungeon"));
    ASSERT_NE(world.screens.Layer().GetTop(), nullptr);
    EXPECT_EQ(world.screens.Layer().GetTop()->Object().Name(), "ExpeditionScreen");
    EXPECT_TRUE(world.screens.InputOpen());
}

} // namespace
} // namespace Scripts
