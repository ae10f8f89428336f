/*
 * Pins down the contract of the await token: who is called back on completion, how often, with
 * which value, and what failure or cancellation does to those waiting. Tokens are handles to
 * shared state, so tests pass copies to coroutines and other threads and complete the original, or
 * the other way round. Most cases run on one thread; the racing and blocking ones bring in a
 * second.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "Support/FramePump.h"

namespace
{
using Core::AwaitToken;
using Core::Task;

// Takes the token by value so that the coroutine frame holds its own handle while suspended.
Task<int> Await(AwaitToken<int> token)
{
    co_return co_await token;
}

Task<bool> AwaitDummy()
{
    co_return co_await Core::DummyAwait();
}
} // namespace

TEST(AwaitTokenTest, CompletesOnceWithTheFirstWrite)
{
    AwaitToken<int> token;
    std::vector<int> seen;
    token.Subscribe([&](int value) { seen.push_back(value); });
    const AwaitToken<int> copy = token;

    token.SetResult(1);
    // A second write does not call the subscribers again but does replace the stored value, so
    // seen stays {1} while Result gives 2.
    token.SetResult(2);
    EXPECT_TRUE(copy.IsComplete());
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(copy.Result(), 2);

    // A later awaiter takes the value the token holds now.
    EXPECT_EQ(Await(token).Get(), 2);
}

TEST(AwaitTokenTest, RegisterOnCompleteRunsBeforeOrAtCompletion)
{
    AwaitToken<int> token;
    std::vector<int> seen;
    token.RegisterOnComplete([&](int value) { seen.push_back(value * 10); });
    EXPECT_TRUE(seen.empty());
    token.SetResult(4);
    // The token is already complete, so this callback runs inside the call: 40 came from the
    // completion, 4 from here.
    token.RegisterOnComplete([&](int value) { seen.push_back(value); });
    EXPECT_EQ(seen, (std::vector<int>{40, 4}));

    // A plain subscription after the completion never runs.
    token.Subscribe([&](int value) { seen.push_back(-value); });
    token.Finish();
    EXPECT_EQ(seen.size(), 2U);
}

TEST(AwaitTokenTest, UnsubscribedCallbackDoesNotRun)
{
    AwaitToken<int> token;
    int calls = 0;
    const int key = token.Subscribe([&](int) { ++calls; });
    // The two callbacks add different amounts, so the total tells which ran: 10 is the second
    // alone, 11 would be both.
    token.Subscribe([&](int) { calls += 10; });
    token.Unsubscribe(key);
    token.SetResult(1);
    EXPECT_EQ(calls, 10);
}

TEST(AwaitTokenTest, FailingCallbackFailsTheCompleterAndSkipsTheRest)
{
    AwaitToken<int> token;
    bool later = false;
    token.Subscribe([](int) { throw std::runtime_error("bad callback"); });
    token.Subscribe([&](int) { later = true; });
    EXPECT_THROW(token.SetResult(1), std::runtime_error);
    // The token counts as complete although a callback threw, and the exception surfaces in
    // SetResult, on the completing side.
    EXPECT_TRUE(token.IsComplete());
    EXPECT_FALSE(later);
}

TEST(AwaitTokenTest, FailedTokenEndsTheWaitWithItsFailure)
{
    AwaitToken<int> token;
    Task<int> waiting = Await(token);
    int callbacks = 0;
    token.RegisterOnComplete([&](int) { ++callbacks; });

    token.Fail(std::make_exception_ptr(std::runtime_error("no reply")));
    // A value written after the failure neither repeats the callback nor hides the failure from
    // Get.
    token.SetResult(5);

    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(waiting.IsFaulted());
    EXPECT_THROW(waiting.Get(), std::runtime_error);
    EXPECT_THROW(token.Get(), std::runtime_error);

    AwaitToken<int> cancelled;
    Task<int> stopped = Await(cancelled);
    cancelled.Cancel();
    EXPECT_TRUE(stopped.IsCanceled());
}

TEST(AwaitTokenTest, RegistrationRacingCompletionRunsExactlyOnce)
{
    constexpr int ROUNDS = 300;
    for (int round = 0; round < ROUNDS; ++round)
    {
        AwaitToken<int> token;
        std::atomic<int> calls{0};
        std::thread completer([token]() mutable { token.SetResult(7); });
        // Registration may land before or after the completion. Adding the value 7 exposes both
        // mistakes: a lost callback leaves 0, a doubled one gives 14.
        token.RegisterOnComplete([&](int value) { calls += value; });
        // The callback may run on the completer thread and refers to a local counter, so the
        // thread must end before the counter is read.
        completer.join();
        ASSERT_EQ(calls.load(), 7);
    }
}

TEST(AwaitTokenTest, GetBlocksUntilAnotherThreadCompletes)
{
    AwaitToken<int> token;
    Task<> producer = Core::ThreadPool::Shared().Run([token]() mutable { token.SetResult(11); });
    EXPECT_EQ(token.Get(), 11);
    producer.Wait();
}

TEST(AwaitTokenTest, DummyAwaitNeverSuspends)
{
    Task<bool> done = AwaitDummy();
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_TRUE(done.Get());
    EXPECT_TRUE(Core::DummyAwait::IsComplete());
}

TEST(AwaitTokenTest, HeldThroughTheCommonInterface)
{
    AwaitToken<int> numbers;
    AwaitToken<> flag;
    // Tokens of different value types fit in one list through the shared interface. The views are
    // taken before the completion and still see it.
    const std::vector<std::shared_ptr<const Core::IAwaitToken>> all{numbers.AsAny(), flag.AsAny()};
    flag.SetResult(true);
    EXPECT_FALSE(all[0]->IsComplete());
    EXPECT_TRUE(all[1]->IsComplete());
}
