/*
 * Checks how a choice screen tracks a limited set of picks and reports them to whoever opened it.
 * A helper pushes the screen with generated choices and a handler that appends each reported list
 * to a vector, so the tests can see both what was answered and how often. Picks are made by
 * tapping the cards, and the screen is then accepted or popped, with frames run in between so that
 * pushes and closings can finish.
 */
#include <gtest/gtest.h>

#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "Scripts/UI/ScreenWorld.h"

namespace
{

using Scripts::ChoiceScreen;
using Picks = std::vector<std::int32_t>;

/// The choice screen of the pack with `count` choices, at most `allowed` picked at once; every answer is kept.
ChoiceScreen* PushChoices(Testing::ScreenWorld& world, int count, std::int32_t allowed, std::vector<Picks>& answers)
{
    ChoiceScreen::SetupParameters setup;
    setup.headerText = "Pick";
    setup.availableChoiceCount = allowed;
    setup.choices = std::make_shared<Core::ValueList>();
    // The entries are named "Choice 0", "Choice 1" and so on, and the tests address them by the
    // same zero-based index.
    for (int i = 0; i < count; ++i)
    {
        auto entry = std::make_shared<Core::ValueMap>();
        entry->insert_or_assign("Name", Core::Value("Choice " + std::to_string(i)));
        setup.choices->push_back(Core::Value(entry));
    }
    auto token = world.Layer().PushScreen<ChoiceScreen>(
        [setup, &answers](ChoiceScreen& screen)
        {
            screen.Setup(setup);
            screen.AddChoicesAcceptedHandler([&answers](const Picks& picked) { answers.push_back(picked); });
        });
    // The push completes over frames, so the token is read only after five of them; an unfinished
    // push gives null, which the callers assert against.
    world.Frames(5);
    return token.IsComplete() ? token.Result().Get() : nullptr;
}

/// Taps the item's card, as a player picks it.
void Pick(Testing::ScreenWorld& world, ChoiceScreen& screen, int index)
{
    world.stage.Tap(*(*screen.m_choiceCollectionWidget.Get())[index]);
    world.Frames(1);
}

// A missing value or one that does not convert to bool counts as not selected, so a false result
// does not prove that the flag was ever written.
bool Selected(ChoiceScreen& screen, int index)
{
    auto* context = (*screen.m_choiceCollectionWidget.Get())[index]->GetComponent<EngineLib::ModelContext>();
    const std::optional<Core::Value> value = (*context)["Selected"];
    return value.has_value() && Core::ConvertValue<bool>(*value).Ok() && Core::ConvertValue<bool>(*value).value;
}

// With a limit of 1, picking 2 and then 5 leaves {5}: the new pick pushes out the old one instead
// of being refused.
TEST(ChoiceScreenTest, PicksToggleUpToTheLimitAndTheOldestFallsOut)
{
    Testing::ScreenWorld world;
    std::vector<Picks> answers;
    ChoiceScreen* screen = PushChoices(world, 6, 1, answers);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_choiceCollectionWidget.Get()->Length(), 6);

    Pick(world, *screen, 2);
    Pick(world, *screen, 5);
    EXPECT_EQ(screen->selected(), (Picks{5}));
    EXPECT_FALSE(Selected(*screen, 2)) << "the oldest pick is marked unpicked again";
    EXPECT_TRUE(Selected(*screen, 5));

    Pick(world, *screen, 5);
    EXPECT_TRUE(screen->selected().empty()) << "a second tap takes the pick back";
    screen->OnAcceptButtonPressed();
    EXPECT_TRUE(answers.empty()) << "accepting nothing does nothing";
    // Accepting without a pick also leaves the screen open, so the player can still choose.
    EXPECT_EQ(world.Layer().GetTop(), screen);
}

TEST(ChoiceScreenTest, TheAskerHearsOnceWhetherTheScreenIsAcceptedOrClosed)
{
    const struct
    {
        const char* name;
        bool accept;
        Picks heard;
    } cases[] = {
        {"accepted", true, {1, 3}},
        {"closed without accepting", false, {1, 3}},
    };
    // Each case gets its own world and answers, so an answer from the first cannot be taken for
    // one from the second.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Testing::ScreenWorld world;
        std::vector<Picks> answers;
        ChoiceScreen* screen = PushChoices(world, 4, 2, answers);
        ASSERT_NE(screen, nullptr);
        const auto lastPick = std::make_shared<EngineLib::ModelContextVariable>("lastPick");
        screen->m_onClickScriptableVariable = {"lastPick", lastPick};
        Pick(world, *screen, 1);
        Pick(world, *screen, 3);
        // Fetched while the screen is still open; after it closes only the pointer is compared,
        // and the context is not read.
        EngineLib::ModelContext* third =
            (*screen->m_choiceCollectionWidget.Get())[3]->GetComponent<EngineLib::ModelContext>();
        if (test.accept)
        {
            screen->OnAcceptButtonPressed();
        }
        else
        {
            world.Layer().PopScreen();
        }
        world.Frames(5);
        // The whole list of answers is compared, so a second report of the same picks would fail.
        // The picks come in the order of the taps, 1 and then 3.
        EXPECT_EQ(answers, (std::vector<Picks>{test.heard}));
        EXPECT_TRUE(screen->selected().empty()) << "a closed screen forgets its picks";
        EXPECT_EQ(lastPick->Context(), test.accept ? third : nullptr) << "only an accept hands over the last pick";
    }

    Testing::ScreenWorld world;
    std::vector<Picks> answers;
    ChoiceScreen* screen = PushChoices(world, 3, 1, answers);
    ASSERT_NE(screen, nullptr);
    world.Layer().PopScreen();
    world.Frames(5);
    // The expected value is one answer that holds an empty list, not an absence of answers.
    // Closing therefore reports even without a pick, while accepting without one reports nothing.
    EXPECT_EQ(answers, (std::vector<Picks>{{}})) << "closed with nothing picked, the asker hears nothing was";
}

} // namespace
