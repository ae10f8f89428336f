/*
 * Exercises a set of callbacks that holds an equal callback only once, calls its members in slot
 * order and drops a raise made from inside its own pass. In many tests the members append their
 * names to one journal, so that a pass reads as text such as "PQS"; the counting cases at the end
 * change cachedValue instead. A member is known by its object and method or, for a lambda, by an
 * object and a number that the test picks.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Events/ActionSet.h"
#include "Support/LogExpectations.h"

namespace
{
// Members that write their name into a shared journal, so a pass reads as text.
struct Member
{
    std::string name;
    // Not owned. It points to the fixture's journal, which is declared ahead of the members and so
    // is built before them and destroyed after them.
    std::string* journal;
    void Run() { *journal += name; }
    void RunWith(int value) { *journal += name + std::to_string(value); }
};

struct ActionSetTest : ::testing::Test
{
    void SetUp() override { cachedValue = 0; }
    void TearDown() override {}

    void IncrementValue() { ++cachedValue; }
    void DecrementValue() { --cachedValue; }
    void IncrementValue(int pInc) { cachedValue += pInc; }
    void DecrementValue(int pInc) { cachedValue -= pInc; }
    /// The overload of a counting callback that a set of each kind takes.
    Core::Delegate<void()> Plain(void (ActionSetTest::*method)()) { return {this, method}; }
    // The parameter's type picks the int overload; the bare method name would be ambiguous.
    Core::Delegate<void(int)> WithAmount(void (ActionSetTest::*method)(int)) { return {this, method}; }

    /// What the callbacks of the counting cases add up to.
    int cachedValue = 0;
    std::string journal;
    Member p{"P", &journal};
    Member q{"Q", &journal};
    Member r{"R", &journal};
    Member s{"S", &journal};
    Core::ActionSet<> set;
};

void Free(int) {}
} // namespace

TEST_F(ActionSetTest, BoundMethodIsOneMemberHoweverOftenItIsMade)
{
    // The two delegates are built separately but compare equal, so the second += adds nothing and
    // a single -= empties the set.
    set += {&p, &Member::Run};
    set += {&p, &Member::Run};
    EXPECT_EQ(set.InvocationCount(), 1);
    set.Invoke();
    EXPECT_EQ(journal, "P");

    set -= {&p, &Member::Run};
    EXPECT_EQ(set.InvocationCount(), 0);

    Core::ActionSet<int> typed;
    // Free functions follow the same rule: Free added twice and q added once make 2 members.
    typed += Free;
    typed += Free;
    typed += {&q, &Member::RunWith};
    EXPECT_EQ(typed.InvocationCount(), 2);
    typed.Invoke(7);
    EXPECT_EQ(journal, "PQ7");
}

TEST_F(ActionSetTest, AnEventHeldByPointerIsMadeOnItsFirstChange)
{
    std::shared_ptr<Core::ActionSet<>> added;
    // The pointer is still null here. The operator makes the set and returns it, so the result has
    // to be assigned back to the owner.
    added = added + Core::Delegate<void()>{&p, &Member::Run};
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->RecommendedMaxActions(), Core::ActionSet<>::RECOMMENDED_MAX_ACTIONS);
    added = added + Core::Delegate<void()>{&p, &Member::Run};
    added->Invoke();
    EXPECT_EQ(journal, "P");

    std::shared_ptr<Core::ActionSet<int>> removed;
    removed = removed - Core::Delegate<void(int)>{&q, &Member::RunWith};
    ASSERT_NE(removed, nullptr) << "removing from no set still gives the owner an empty one";
    EXPECT_EQ(removed->InvocationCount(), 0);
}

TEST_F(ActionSetTest, NestedRaiseIsDroppedAndChangesWaitForTheNextPass)
{
    bool raisedAgain = false;
    // Lambdas have no equality of their own, so the object and the number 1 identify this member.
    set += Core::Delegate<void()>(this, 1,
                                  [&]
                                  {
                                      journal += "P";
                                      if (!raisedAgain)
                                      {
                                          // Set ahead of the nested Invoke, so that the recursion
                                          // would end even if that raise did call the members.
                                          raisedAgain = true;
                                          set.Invoke();
                                          // Both changes come in the middle of a pass: r is not
                                          // called in it and s still is, which gives "PQS". The
                                          // next pass sees them and gives "PQR".
                                          set += {&r, &Member::Run};
                                          set -= {&s, &Member::Run};
                                      }
                                  });
    set += {&q, &Member::Run};
    set += {&s, &Member::Run};

    set.Invoke();
    EXPECT_EQ(journal, "PQS");
    journal.clear();
    set.Invoke();
    EXPECT_EQ(journal, "PQR");
}

TEST_F(ActionSetTest, FailingMemberIsLoggedAndEndsOnlyThatPass)
{
    bool fail = true;
    set += {&p, &Member::Run};
    set += Core::Delegate<void()>(this, 2,
                                  [&]
                                  {
                                      journal += "Q";
                                      if (fail)
                                      {
                                          throw std::runtime_error("bad label");
                                      }
                                  });
    set += {&r, &Member::Run};
    {
        // The expectation covers the first Invoke only, since the second pass is not meant to
        // fail.
        const Testing::ExpectLog expected("bad label");
        set.Invoke();
    }
    EXPECT_EQ(journal, "PQ");
    fail = false;
    // This pass starts again at P and reaches R, so the failure has not left the set marked as
    // still being raised. "PQ" from the first pass and "PQR" from this one make "PQPQR".
    set.Invoke();
    EXPECT_EQ(journal, "PQPQR");
}

TEST_F(ActionSetTest, NewMemberTakesTheLastVacatedSlot)
{
    set += {&p, &Member::Run};
    set += {&q, &Member::Run};
    set += {&r, &Member::Run};
    set -= {&p, &Member::Run};
    // s takes the slot that p left, ahead of q and r, so the order of calls is not always the
    // order of adding.
    set += {&s, &Member::Run};
    set.Invoke();
    EXPECT_EQ(journal, "SQR");

    journal.clear();
    // With all three members gone, r and then p are added again, and the slot p gets lies behind
    // the one r got, hence "RP".
    set -= {&s, &Member::Run};
    set -= {&q, &Member::Run};
    set -= {&r, &Member::Run};
    set += {&r, &Member::Run};
    set += {&p, &Member::Run};
    set.Invoke();
    EXPECT_EQ(journal, "RP");
}

TEST_F(ActionSetTest, MulticastDelegateCallsTheMembersOfItsMoment)
{
    // An empty set has no combined delegate to give, which is why the result is optional.
    EXPECT_FALSE(set.GetAsMulticastDelegate().has_value());
    set += {&p, &Member::Run};
    set += {&q, &Member::Run};
    // A snapshot of p and q; r joins the set afterwards and is not called through it.
    const auto combined = set.GetAsMulticastDelegate();
    set += {&r, &Member::Run};
    ASSERT_TRUE(combined.has_value());
    (*combined)();
    EXPECT_EQ(journal, "PQ");
}

TEST_F(ActionSetTest, RaiseFromAnotherThreadMakesItsOwnPass)
{
    int calls = 0;
    set += Core::Delegate<void()>(this, 3, [&] { ++calls; });
    std::thread other([&] { set.Invoke(); });
    // Only a raise nested in the same thread's pass is dropped. This one and the one on the other
    // thread both count, which makes 2 calls.
    set.Invoke();
    // The count is read after the join, when the other thread's raise is certainly over.
    other.join();
    EXPECT_EQ(calls, 2);
}

// The counting cases: each makes its own set, of the capacity the game's sets start with.

TEST_F(ActionSetTest, SimpleParameterLessActionTest)
{
    Core::ActionSet<> actions(50);
    actions += Plain(&ActionSetTest::IncrementValue);
    actions.Invoke();
    EXPECT_EQ(cachedValue, 1);
    actions += Plain(&ActionSetTest::DecrementValue);
    // Both members run and cancel out: 1 + 1 - 1 = 1. With the increment removed, the next raise
    // gives 1 - 1 = 0.
    actions.Invoke();
    EXPECT_EQ(cachedValue, 1);
    actions -= Plain(&ActionSetTest::IncrementValue);
    actions.Invoke();
    EXPECT_EQ(cachedValue, 0);
    actions -= Plain(&ActionSetTest::DecrementValue);
    // Raising an empty set is allowed and changes nothing.
    actions.Invoke();
    EXPECT_EQ(cachedValue, 0);
}

TEST_F(ActionSetTest, SimpleOneParameterActionTest)
{
    Core::ActionSet<int> actions(50);
    actions += WithAmount(&ActionSetTest::IncrementValue);
    actions.Invoke(123);
    EXPECT_EQ(cachedValue, 123);
    actions += WithAmount(&ActionSetTest::DecrementValue);
    // 123 + 456 - 456 leaves 123. The raise after the removal only subtracts, so it passes 123 to
    // get back to 0.
    actions.Invoke(456);
    EXPECT_EQ(cachedValue, 123);
    actions -= WithAmount(&ActionSetTest::IncrementValue);
    actions.Invoke(123);
    EXPECT_EQ(cachedValue, 0);
    actions -= WithAmount(&ActionSetTest::DecrementValue);
    actions.Invoke(789);
    EXPECT_EQ(cachedValue, 0);
}

TEST_F(ActionSetTest, MultiInvocationParameterlessTest)
{
    Core::ActionSet<> actions(50);
    actions += Plain(&ActionSetTest::IncrementValue);
    actions.Invoke();
    EXPECT_EQ(cachedValue, 1);
    // This member raises the set it belongs to; if the nested raise were carried out, it would
    // call itself without end.
    actions += Core::Delegate<void()>(this, 1, [&actions] { actions.Invoke(); });
    actions.Invoke();
    EXPECT_EQ(cachedValue, 2) << "the nested invoke does nothing";
}

TEST_F(ActionSetTest, MultiInvocationOneParameterTest)
{
    Core::ActionSet<int> actions(50);
    actions += WithAmount(&ActionSetTest::IncrementValue);
    actions.Invoke(123);
    EXPECT_EQ(cachedValue, 123);
    actions += Core::Delegate<void(int)>(this, 1, [&actions](int value) { actions.Invoke(value); });
    // The increment runs once more, 123 + 123 = 246, and the nested raise adds nothing.
    actions.Invoke(123);
    EXPECT_EQ(cachedValue, 246);
}
