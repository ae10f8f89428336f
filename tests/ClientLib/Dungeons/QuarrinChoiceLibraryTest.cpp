#include <gtest/gtest.h>

#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "CoreLib/Context/ContextContainer.h"
#include "SharedLib/Choices/RecordedChoices.h"

using Quarrin::QuarrinChoiceLibrary;

TEST(QuarrinChoiceLibraryTest, StoredAnswersComeOutOldestFirstAndRunningOutFails)
{
    Core::ContextContainer context;
    EXPECT_FALSE(QuarrinChoiceLibrary::HasNextUserChoice(context));
    try
    {
        QuarrinChoiceLibrary::GetNextUserChoice(context);
        ADD_FAILURE() << "a context without stored answers has none to give";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "GetNextUserChoice didn't have Choices to get from!");
    }

    context.Set(QuarrinChoiceLibrary::REPLAY_QUEUE,
                Core::Value(std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{3, 1})));
    ASSERT_TRUE(QuarrinChoiceLibrary::HasNextUserChoice(context));
    EXPECT_EQ(QuarrinChoiceLibrary::GetNextUserChoice(context), 3);
    EXPECT_EQ(QuarrinChoiceLibrary::GetNextUserChoice(context), 1);
    EXPECT_FALSE(QuarrinChoiceLibrary::HasNextUserChoice(context));
    try
    {
        QuarrinChoiceLibrary::GetNextUserChoice(context);
        ADD_FAILURE() << "the queue is empty";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "GetNextUserChoice ran out of choices!");
    }
}

TEST(QuarrinChoiceLibraryTest, AReplayOfSeveralAnswersTakesThemAllFromTheStoredOnes)
{
    QuarrinChoiceLibrary library;
    Core::ContextContainer context;
    context.Set(QuarrinChoiceLibrary::REPLAY_QUEUE,
                Core::Value(std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{4, 2, 7})));
    EXPECT_EQ(library.GetChoices("Shrine", context, 2).Get(), (std::vector<std::int32_t>{4, 2}));
    // One answer left for a question of two: the replay cannot be finished by asking the player.
    EXPECT_THROW(library.GetChoices("Shrine", context, 2).Get(), std::runtime_error);
}
