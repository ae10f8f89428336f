#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "Support/LogExpectations.h"

namespace
{

using Scripts::AbilityChoiceScreen;

AbilityChoiceScreen* Push(Testing::ScreenWorld& world, std::shared_ptr<Core::EntityInstance> ability,
                          Core::AwaitToken<std::int32_t> token, std::shared_ptr<Core::RecordedChoices> queue)
{
    auto pushed = world.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME)
                      .PushScreen<AbilityChoiceScreen>([=](AbilityChoiceScreen& screen)
                                                       { screen.Setup(nullptr, ability, token, queue); });
    world.Frames(5);
    return pushed.IsComplete() ? pushed.Result().Get() : nullptr;
}

/// Selects `ability` as if its list item had been tapped.
void Pick(AbilityChoiceScreen& screen, const std::shared_ptr<Core::EntityInstance>& ability)
{
    EngineLib::ModelContext* item = screen.modelContext();
    item->SetValue("Instance", Core::Value(std::static_pointer_cast<Core::Object>(ability)));
    screen.Select(item);
}

/// The ability every choice here keeps.
constexpr const char* KEPT = "Thornlash";

/// Shows the choice of the kept ability and picks it, as a tap on its item would; none when it never showed.
AbilityChoiceScreen* ShowAndPickTheKept(Testing::ScreenWorld& world, Core::AwaitToken<std::int32_t> token,
                                        std::shared_ptr<Core::RecordedChoices> queue)
{
    auto kept = std::make_shared<Core::EntityInstance>(Core::GetID(KEPT), nullptr);
    AbilityChoiceScreen* screen = Push(world, kept, std::move(token), std::move(queue));
    if (screen != nullptr)
    {
        Pick(*screen, kept);
    }
    return screen;
}

TEST(AbilityChoiceScreenTest, AConfirmedChoiceIsAnsweredAndRecordedAndTheNextUseStartsWithoutIt)
{
    Testing::ScreenWorld world;
    auto queue = std::make_shared<Core::RecordedChoices>();
    const std::int32_t thornlash = Core::GetID(KEPT);

    Core::AwaitToken<std::int32_t> first;
    AbilityChoiceScreen* screen = ShowAndPickTheKept(world, first, queue);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Testing::Text((*screen->modelContext())["State"]), AbilityChoiceScreen::KEEP_SKILLS)
        << "the new skill itself is kept";
    screen->ConfirmSelection();
    world.Frames(5);
    ASSERT_TRUE(first.IsComplete());
    EXPECT_EQ(first.Result(), thornlash);

    // Shown again and closed without confirming: the answer is none, not the last use's.
    Core::AwaitToken<std::int32_t> second;
    screen = Push(world, std::make_shared<Core::EntityInstance>(Core::GetID("Pounce"), nullptr), second, queue);
    ASSERT_NE(screen, nullptr);
    world.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME).PopScreen();
    world.Frames(5);
    ASSERT_TRUE(second.IsComplete());
    EXPECT_EQ(second.Result(), 0);
    EXPECT_EQ(queue->Dequeue(), thornlash);
    EXPECT_EQ(queue->Dequeue(), 0);
}

// A use without a queue of recorded choices still answers its opener, and says so in the log as a note, not an
// error.
TEST(AbilityChoiceScreenTest, AChoiceWithoutAQueueStillAnswersAndIsNotedInTheLog)
{
    Testing::ScreenWorld world;
    Core::AwaitToken<std::int32_t> answer;
    AbilityChoiceScreen* screen = ShowAndPickTheKept(world, answer, nullptr);
    ASSERT_NE(screen, nullptr);
    screen->ConfirmSelection();
    world.Frames(5);
    ASSERT_TRUE(answer.IsComplete());
    EXPECT_EQ(answer.Result(), Core::GetID(KEPT));
    const auto entries = Testing::LoggedEntries();
    const auto note =
        std::find_if(entries.begin(), entries.end(), [](const Core::Debug::LogEntry& entry)
                     { return entry.text.starts_with("Ability choice was made that cannot make its way"); });
    ASSERT_NE(note, entries.end());
    EXPECT_EQ(note->severity, Core::Debug::Severity::Info);
}

} // namespace
