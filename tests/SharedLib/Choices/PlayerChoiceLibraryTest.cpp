/*
 * Checks how recorded answers are handed out, singly or in batches, from a queue that travels in
 * the context. Taking an answer uses it up, so the order of the calls within a test decides what
 * each of them gets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

// The context and the caller share one queue, so a test can read from the returned pointer how
// many answers a call left over.
std::shared_ptr<RecordedChoices> GiveQueue(ContextContainer& context, std::vector<std::int32_t> answers)
{
    auto queue = std::make_shared<RecordedChoices>(answers);
    context.Set(Data::Consts::Choices, queue);
    return queue;
}

TEST(PlayerChoiceLibraryTest, AnswersInRecordedOrderThenRunsOut)
{
    PlayerChoiceLibrary library;
    ContextContainer context;
    GiveQueue(context, {2, 0});

    EXPECT_EQ(library.GetChoice("Ability", context).Get(), 2);
    EXPECT_EQ(library.GetChoice("Ability", context).Get(), 0);
    // Declared after the two good answers, so only the third call, which finds the queue empty and
    // falls back to -1, runs under it.
    Testing::ExpectLog ranOut("Got asked for a [Ability] choice but ran out of choices");
    EXPECT_EQ(library.GetChoice("Ability", context).Get(), -1);
}

TEST(PlayerChoiceLibraryTest, WithoutQueueAnswersNoneSilently)
{
    PlayerChoiceLibrary library;
    ContextContainer context;
    EXPECT_EQ(library.GetChoice("Box", context).Get(), -1);

    Testing::ExpectLog ranOut("ran out of choices");
    EXPECT_TRUE(library.GetChoices("Box", context, 2).Get().empty());
}

TEST(PlayerChoiceLibraryTest, SeveralAnswersAtOnce)
{
    PlayerChoiceLibrary library;
    ContextContainer context;
    const auto queue = GiveQueue(context, {4, 1, 3});

    EXPECT_TRUE(library.GetChoices("Box", context, 0).Get().empty());
    EXPECT_EQ(queue->Count(), 3U);
    EXPECT_EQ(library.GetChoices("Box", context, 2).Get(), (std::vector<std::int32_t>{4, 1}));
    EXPECT_EQ(queue->Count(), 1U);
}

TEST(PlayerChoiceLibraryTest, ShortfallFailsAndKeepsWhatWasTaken)
{
    PlayerChoiceLibrary library;
    ContextContainer context;
    const auto queue = GiveQueue(context, {4, 1});

    // A negative count is refused before anything is taken. Asking for three then takes 4 and 1
    // before it fails, which leaves the queue empty.
    EXPECT_THROW(library.GetChoices("Box", context, -1).Get(), std::invalid_argument);
    EXPECT_EQ(queue->Count(), 2U);
    EXPECT_THROW(library.GetChoices("Box", context, 3).Get(), std::out_of_range);
    EXPECT_EQ(queue->Count(), 0U);
}

} // namespace
} // namespace Core
