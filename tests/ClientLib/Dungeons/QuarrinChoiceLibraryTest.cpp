/*
 * Checks where the choice library takes its answers from. Stored answers under REPLAY_QUEUE in the
 * context come first and are used up from the front; without them the library asks the question
 * object registered under the given name. The test questions count upwards from 5, so each answer
 * shows how often a question was asked before. Answers from questions are also appended to a
 * recording list, from StartRecordChoices until the system stops.
 */
#include <gtest/gtest.h>

#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "Support/LogExpectations.h"

using Quarrin::QuarrinChoiceLibrary;

TEST(QuarrinChoiceLibraryTest, StoredAnswersComeOutOldestFirstAndRunningOutFails)
{
    Core::ContextContainer context;
    EXPECT_FALSE(QuarrinChoiceLibrary::HasNextUserChoice(context));
    try
    {
        QuarrinChoiceLibrary::GetNextUserChoice(context);
        // Reached only if the call returns. A context without a queue and a queue that has run dry
        // fail with different messages, which is why the test has two such blocks.
        ADD_FAILURE() << "a context without stored answers has none to give";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "GetNextUserChoice didn't have Choices to get from!");
    }

    // With 3 and 1 stored, the calls below give 3, then 1, and the third one throws.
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
    // Takes 4 and 2 and leaves 7. No question named "Shrine" is registered, so these can only be
    // stored answers.
    EXPECT_EQ(library.GetChoices("Shrine", context, 2).Get(), (std::vector<std::int32_t>{4, 2}));
    // One answer left for a question of two: the replay cannot be finished by asking the player.
    EXPECT_THROW(library.GetChoices("Shrine", context, 2).Get(), std::runtime_error);
}

namespace
{
/// A question that answers 5, 6, 7 ... one at a time, or, asked about several things, all of them at once.
class Counting : public Core::IPlayerChoice
{
public:
    // Returns the value before the increment: the first call gives 5 and leaves `next` at 6.
    Core::Task<std::int32_t> GetChoice(Core::ContextContainer&) override { co_return next++; }
    std::int32_t next = 5;
};

// Can be asked both ways. Its joint answer of 1, 0, 1 differs from anything the counter gives, so
// the result shows which way the library chose.
class Together final : public Counting, public Core::IPlayerMultiChoice
{
public:
    Core::Task<std::vector<std::int32_t>> GetChoices(Core::ContextContainer&) override
    {
        ++togetherCalls;
        co_return std::vector<std::int32_t>{1, 0, 1};
    }
    int togetherCalls = 0;
};
} // namespace

TEST(QuarrinChoiceLibraryTest, SeveralAnswersAreAskedTogetherOrOneByOneAndRecordedInOrder)
{
    QuarrinChoiceLibrary library;
    auto together = std::make_unique<Together>();
    // Taken before the pointer is moved into the library, which owns the object from then on. The
    // reference holds only as long as the library keeps that question.
    Together& asked = *together;
    library.SetChoice("AbilityChoice", std::move(together));
    library.SetChoice("StatusChoice", std::make_unique<Counting>());
    auto recording = std::make_shared<std::vector<std::int32_t>>();
    library.StartRecordChoices(recording);
    Core::ContextContainer context;

    EXPECT_EQ(library.GetChoices("AbilityChoice", context, 3).Get(), (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(asked.togetherCalls, 1) << "one question about all three";
    EXPECT_EQ(asked.next, 5) << "and none of them asked alone";
    // This question has no joint form, so the library asks it twice, for 5 and 6. The single
    // question further down therefore gets 7.
    EXPECT_EQ(library.GetChoices("StatusChoice", context, 2).Get(), (std::vector<std::int32_t>{5, 6}));
    {
        Testing::ExpectLog unknown("Unable to find multi-choice logic for: Riddle");
        // An unknown name is logged and gives an empty list here, while the single form below
        // gives 0. Neither throws.
        EXPECT_TRUE(library.GetChoices("Riddle", context, 2).Get().empty());
    }
    EXPECT_EQ(library.GetChoice("StatusChoice", context).Get(), 7);
    {
        // The walk's own queue of answers is not a replay: an unknown question leaves it alone.
        const auto walkQueue = std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{9});
        context.Set(Core::Data::Consts::Choices, Core::Value(walkQueue));
        Testing::ExpectLog unknown("Unable to find choice Riddle");
        EXPECT_EQ(library.GetChoice("Riddle", context).Get(), 0);
        EXPECT_FALSE(walkQueue->Empty());
    }
    // Traced by source: 1, 0, 1 from the joint question, 5 and 6 from the pair, 7 from the single
    // one. The 0 returned for "Riddle" is missing, so a recording holds real answers only.
    EXPECT_EQ(*recording, (std::vector<std::int32_t>{1, 0, 1, 5, 6, 7})) << "an unknown question records nothing";
}

TEST(QuarrinChoiceLibraryTest, ARestartEndsTheRecording)
{
    QuarrinChoiceLibrary library;
    library.SetChoice("StatusChoice", std::make_unique<Counting>());
    auto recording = std::make_shared<std::vector<std::int32_t>>();
    library.StartRecordChoices(recording);
    Core::ContextContainer context;
    EXPECT_EQ(library.GetChoice("StatusChoice", context).Get(), 5);

    // Stopping lets go of the recording list but keeps the registered questions: the next answer
    // is 6, from the same counter.
    library.StopSystem(Core::ResetSettings::Default);
    EXPECT_EQ(library.GetChoice("StatusChoice", context).Get(), 6) << "questions are still asked";
    EXPECT_EQ(*recording, (std::vector<std::int32_t>{5})) << "but the cut-off walk's list takes no more answers";
}

TEST(QuarrinChoiceLibraryTest, TheQuestionsComeInAfterInjectionAndAReplayReadsOnlyTheStoredAnswers)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    Core::Systems::IGameSystems* given = nullptr;
    // The function passed in runs at injection, not at construction, and receives the library and
    // the registry. `given` is captured by reference so that the test can compare the registry
    // afterwards.
    auto library = std::make_shared<QuarrinChoiceLibrary>(
        [&given](QuarrinChoiceLibrary& filled, Core::Systems::IGameSystems& registry)
        {
            given = &registry;
            filled.SetChoice("Counted", std::make_unique<Counting>());
        });
    systems->RegisterSystem<Core::IPlayerChoiceLibrary>(library, true);
    Core::ContextContainer context;
    {
        Testing::ExpectLog none("Unable to find choice Counted");
        EXPECT_EQ(library->GetChoice("Counted", context).Get(), 0) << "no question before injection";
    }
    // From here on "Counted" is registered, and the question that gave a logged 0 above now gives
    // 5.
    systems->InjectDependenciesIntoSystems();
    EXPECT_EQ(given, systems.get());
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 5);

    // The walk's own queue keeps what it holds: only the stored answers move on.
    auto shared = std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{2, 0});
    context.Set(Core::Data::Consts::Choices, Core::Value(shared));
    context.Set(QuarrinChoiceLibrary::REPLAY_QUEUE,
                Core::Value(std::make_shared<Core::RecordedChoices>(std::vector<std::int32_t>{2, 0})));
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 2);
    // This 0 is a stored answer and not the fallback for an unknown question.
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 0);
    // The counter stood at 6 after the first question, and the two replayed answers did not move
    // it.
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 6) << "asked again once the stored answers are out";
    EXPECT_EQ(shared->Count(), 2U);
    // The registry is a static instance, so it has to be cleared before another test creates its
    // own.
    Core::Systems::GameSystems::ClearStaticInstance();
}
