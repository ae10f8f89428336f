#include <gtest/gtest.h>

#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Entities/EntityInstance.h"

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

TEST(AbilityChoiceScreenTest, AConfirmedChoiceIsAnsweredAndRecordedAndTheNextUseStartsWithoutIt)
{
    Testing::ScreenWorld world;
    auto queue = std::make_shared<Core::RecordedChoices>();
    const std::int32_t thornlash = Core::GetID("Thornlash");
    auto kept = std::make_shared<Core::EntityInstance>(thornlash, nullptr);

    Core::AwaitToken<std::int32_t> first;
    AbilityChoiceScreen* screen = Push(world, kept, first, queue);
    ASSERT_NE(screen, nullptr);
    EngineLib::ModelContext* item = screen->modelContext();
    item->SetValue("Instance", Core::Value(std::static_pointer_cast<Core::Object>(kept)));
    screen->Select(item);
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

} // namespace
