/*
 * Checks how the client's player choices answer the questions of the rules. Two tests run a shrine
 * room up to its choice screen and close that screen unanswered; the others call the choice
 * library directly. A library is first filled by AddPlayerChoices against a world's systems and
 * only then asked. Answers come back through a task, and a question that shows a screen needs
 * frames pumped before it can move on.
 */
#include <gtest/gtest.h>

#include "ClientLib/Dungeons/CaveClient.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/PackTextSource.h"
#include "Scripts/Dungeons/PlayerChoices.h"
#include "Scripts/Dungeons/ShownWalkWorld.h"
#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TestPaths.h"

namespace
{

using Testing::ShownWalkWorld;

/// The cave with the client's player choices, whose shrine room asks for a status on the status choice screen.
struct Shrine
{
    // The registry and the fixture share one library object, so a test can start recording on
    // `choices` before it calls Ask.
    Shrine()
    {
        Quarrin::Cave::FillCave(world.walk);
        Scripts::Dungeons::AddPlayerChoices(*choices, world.walk.systems);
        world.walk.systems.RegisterSystem<Core::IPlayerChoiceLibrary>(choices, false);
    }

    /// Runs the shrine's room up to its question: true once its choice screen is on top.
    bool Ask()
    {
        const auto shrine = world.walk.inventoryWorld.data.data->GetData<Core::Data::RoomDefinition>("Shrine");
        // Kept in the fixture, since the room made from this context is still running when Ask
        // returns.
        roomContext = world.RoomContext(5);
        room = world.rooms->RunRoom(
            world.walk.Parameters(std::const_pointer_cast<Core::Data::RoomDefinition>(shrine), *roomContext));
        return world.FramesUntil(
            [this]
            {
                Scripts::UIScreen* top = world.screens.Layer().GetTop();
                // Being on top is not enough: the screen must also report itself pushed, so that
                // the tests do not pop it or read its values while it is still on its way in.
                return top != nullptr && dynamic_cast<Scripts::ChoiceScreen*>(top) != nullptr && top->isPushed();
            });
    }

    ShownWalkWorld world;
    std::shared_ptr<Quarrin::QuarrinChoiceLibrary> choices = std::make_shared<Quarrin::QuarrinChoiceLibrary>();
    // Declared after the world, so the task and its context are destroyed before the world they
    // run in.
    Core::ContextHandle roomContext;
    Core::Task<std::int32_t> room;
};

TEST(PlayerChoicesTest, AStatusRoomAsksOnItsScreenAndAClosedScreenAnswersNone)
{
    Shrine shrine;
    ShownWalkWorld& world = shrine.world;
    auto recorded = std::make_shared<std::vector<std::int32_t>>();
    shrine.choices->StartRecordChoices(recorded);

    ASSERT_TRUE(shrine.Ask());
    Core::Task<std::int32_t>& room = shrine.room;
    EXPECT_EQ(world.screens.Layer().GetTop()->Object().Name(), Scripts::ChoiceScreen::STATUS_SCREEN_NAME);
    EXPECT_FALSE(room.IsCompleted()) << "the room waits for the player";

    // Closing the screen is the only answer the player gives here.
    world.screens.Layer().PopScreen();
    ASSERT_TRUE(world.FramesUntil([&room] { return room.IsCompleted(); }));
    // The closed screen answers -1, which the recorder keeps, while the room itself ends with 0;
    // the two expectations differ for that reason.
    EXPECT_EQ(room.Get(), 0) << "no status was taken";
    EXPECT_EQ(*recorded, (std::vector<std::int32_t>{-1})) << "the player's answer is recorded as given";
}

TEST(PlayerChoicesTest, AStatusRoomWithoutATitleOfItsOwnNamesWhatItOffersInThePlayersLanguage)
{
    // The shrine's room has no looks, so its choice takes the generic title, whose placeholder the kind fills.
    auto preferences = std::make_shared<Platform::MemoryPreferences>();
    Core::Data::GameText::SetSource(std::make_shared<Scripts::PackTextSource>(Testing::PackDir(), preferences));
    // The texts are static state shared by the whole process, so they are loaded once, ahead of
    // both languages.
    Core::Data::GameText::Init().Get();
    for (const auto& [language, title] : {std::pair{"EN", "Choose your item"}, {"FR", "Choisissez votre objet"}})
    {
        SCOPED_TRACE(language);
        // Switched before the shrine is built, so that the whole question is put in this language.
        Core::Data::GameText::SetLanguage(language).Get();
        Shrine shrine;
        ASSERT_TRUE(shrine.Ask());
        // Copied while the screen is still on top, because the pop below takes it away.
        const Core::ValueMap values = shrine.world.screens.Layer().GetTop()->modelContext()->GetBlackboardCopy();
        const auto header = values.find("Header");
        ASSERT_NE(header, values.end());
        ASSERT_NE(header->second.GetText(), nullptr);
        EXPECT_EQ(*header->second.GetText(), title);
        shrine.world.screens.Layer().PopScreen();
        // Lets the waiting room end before its shrine goes out of scope and the next language
        // begins.
        ASSERT_TRUE(shrine.world.FramesUntil([&shrine] { return shrine.room.IsCompleted(); }));
    }
    // The pack's table would otherwise stay for the tests that load texts of their own.
    Core::Data::GameText::Unload();
}

TEST(PlayerChoicesTest, NewAbilitiesThatAllFitAreTakenWithoutAskingAndTheUnitIsLeftAsItWas)
{
    Testing::FightWorld fights;
    // The utility belongs to `fights`, so the shared pointer gets a deleter that does nothing; an
    // ordinary one would delete an object the registry does not own.
    fights.world.systems.RegisterSystem<Quarrin::UtilityFunctions>(
        std::shared_ptr<Quarrin::UtilityFunctions>(&fights.utility, [](Quarrin::UtilityFunctions*) {}), false);
    fights.Kind("Holder", {"Unit"}, {{"Health", 10.0}}, {}, "Abilities");
    fights.Kind("Spark", {"Ability"}, {});
    fights.Loadout("HolderLoadout", "Holder", {});
    fights.Loadout("SparkLoadout", "Spark", {});
    const Core::EntityPtr holder = fights.Party("HolderLoadout");
    auto offered = std::make_shared<Core::ValueList>();
    for (int i = 0; i < 2; ++i)
    {
        offered->emplace_back(fights.Party("SparkLoadout"));
    }
    Quarrin::QuarrinChoiceLibrary library;
    Scripts::Dungeons::AddPlayerChoices(library, fights.world.systems);
    Core::ContextContainer context;
    context.Set(Core::Data::Consts::Source, Core::Value(holder));
    context.Set(Core::Data::Consts::Target, Core::Value(offered));
    // The 9 plays an answer left over from before. Were it kept, the queue would hold three
    // entries after this question instead of two.
    auto queue = std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{9});
    context.Set(Core::Data::Consts::Choices, Core::Value(queue));

    // One answer for each of the two abilities offered, 1 meaning taken. The test pumps no frames,
    // so the answer must be ready without any screen.
    EXPECT_EQ(library.GetChoices("AbilityChoice", context, 2).Get(), (std::vector<std::int32_t>{1, 1}));
    EXPECT_TRUE(holder->AllEquipment().empty()) << "they were tried on a copy";
    ASSERT_EQ(queue->Count(), 2U) << "the queue holds this question's answers only";
    EXPECT_EQ(queue->Dequeue(), 1);
    EXPECT_EQ(queue->Dequeue(), 1);
}

TEST(PlayerChoicesTest, AnEmptyListOfNewAbilitiesAnswersNothingWhileAMissingOneFails)
{
    Testing::FightWorld fights;
    fights.world.systems.RegisterSystem<Quarrin::UtilityFunctions>(
        std::shared_ptr<Quarrin::UtilityFunctions>(&fights.utility, [](Quarrin::UtilityFunctions*) {}), false);
    fights.Kind("Holder", {"Unit"}, {{"Health", 10.0}}, {}, "Abilities");
    fights.Loadout("HolderLoadout", "Holder", {});
    const Core::EntityPtr holder = fights.Party("HolderLoadout");
    Quarrin::QuarrinChoiceLibrary library;
    Scripts::Dungeons::AddPlayerChoices(library, fights.world.systems);
    // Both cases ask for 0 choices and differ only in whether the context has a target at all.
    const struct
    {
        const char* name;
        bool withList;
    } CASES[] = {{"an empty list", true}, {"no list", false}};
    for (const auto& [name, withList] : CASES)
    {
        SCOPED_TRACE(name);
        Core::ContextContainer context;
        context.Set(Core::Data::Consts::Source, Core::Value(holder));
        if (withList)
        {
            context.Set(Core::Data::Consts::Target, Core::Value(std::make_shared<Core::ValueList>()));
        }
        auto queue = std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{9});
        context.Set(Core::Data::Consts::Choices, Core::Value(queue));

        // The call itself does not throw for the missing list: the failure travels in the task and
        // comes out at Get.
        Core::Task<std::vector<std::int32_t>> answer = library.GetChoices("AbilityChoice", context, 0);
        if (withList)
        {
            EXPECT_TRUE(answer.Get().empty());
            // The leftover 9 is dropped even though there is no new answer to put in its place.
            EXPECT_EQ(queue->Count(), 0U) << "the queue holds this question's answers only";
        }
        else
        {
            EXPECT_THROW(answer.Get(), std::runtime_error);
            // The question failed before it touched the queue, so the 9 is still there.
            EXPECT_EQ(queue->Count(), 1U);
        }
    }
}

TEST(PlayerChoicesTest, AnAbilityQuestionWaitsForTheScreensToSettleBeforeItShows)
{
    ShownWalkWorld world;
    Quarrin::QuarrinChoiceLibrary library;
    Scripts::Dungeons::AddPlayerChoices(library, world.walk.systems);
    Scripts::IScreenStack& overlay = world.screens.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    Scripts::IScreenStack& underneath = world.screens.Layer();

    static_cast<void>(underneath.PushScreen(Scripts::ScreenRequest::Named("ChoiceScreen")));
    // A precondition: without a transition under way the question would have nothing to wait for,
    // and the test would prove nothing.
    ASSERT_TRUE(world.screens.manager->AnyScreenTransitioning());
    Core::ContextContainer context;
    // A single choice takes one entity as its target, where the tests of several choices pass a
    // list.
    context.Set(Core::Data::Consts::Target,
                Core::Value(std::make_shared<Core::EntityInstance>(Core::GetID("Thornlash"), nullptr)));
    context.Set(Core::Data::Consts::Choices, Core::Value(std::make_shared<Core::RecordedChoices>()));
    Core::Task<std::int32_t> answer = library.GetChoice("AbilityChoice", context);
    bool overlapped = false;
    ASSERT_TRUE(world.FramesUntil(
        [&]
        {
            // Sampled before each frame and never reset, since two pushes could overlap for a
            // moment and be over by the time the question is on top.
            overlapped = overlapped || (overlay.IsPendingScreenPush() && underneath.IsPendingScreenPush());
            // The cast of a null top gives null, so an overlay that is still empty simply keeps
            // the wait going.
            return dynamic_cast<Scripts::AbilityChoiceScreen*>(overlay.GetTop()) != nullptr;
        }));
    EXPECT_FALSE(overlapped) << "the question was put while another screen was still on its way in";
    EXPECT_NE(underneath.GetTop(), nullptr);
    EXPECT_FALSE(answer.IsCompleted()) << "the answer waits for the player";
    overlay.PopScreen();
    // Gives the pop some frames to run before the library and the world are destroyed.
    world.screens.Frames(5);
}

} // namespace
