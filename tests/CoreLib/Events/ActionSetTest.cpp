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
    std::string* journal;
    void Run() { *journal += name; }
    void RunWith(int value) { *journal += name + std::to_string(value); }
};

struct ActionSetTest : ::testing::Test
{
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
    set += {&p, &Member::Run};
    set += {&p, &Member::Run};
    EXPECT_EQ(set.InvocationCount(), 1);
    set.Invoke();
    EXPECT_EQ(journal, "P");

    set -= {&p, &Member::Run};
    EXPECT_EQ(set.InvocationCount(), 0);

    Core::ActionSet<int> typed;
    typed += Free;
    typed += Free;
    typed += {&q, &Member::RunWith};
    EXPECT_EQ(typed.InvocationCount(), 2);
    typed.Invoke(7);
    EXPECT_EQ(journal, "PQ7");
}

TEST_F(ActionSetTest, NestedRaiseIsDroppedAndChangesWaitForTheNextPass)
{
    bool raisedAgain = false;
    set += Core::Delegate<void()>(this, 1,
                                  [&]
                                  {
                                      journal += "P";
                                      if (!raisedAgain)
                                      {
                                          raisedAgain = true;
                                          set.Invoke();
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
        const Testing::ExpectLog expected("bad label");
        set.Invoke();
    }
    EXPECT_EQ(journal, "PQ");
    fail = false;
    set.Invoke();
    EXPECT_EQ(journal, "PQPQR");
}

TEST_F(ActionSetTest, NewMemberTakesTheLastVacatedSlot)
{
    set += {&p, &Member::Run};
    set += {&q, &Member::Run};
    set += {&r, &Member::Run};
    set -= {&p, &Member::Run};
    set += {&s, &Member::Run};
    set.Invoke();
    EXPECT_EQ(journal, "SQR");

    journal.clear();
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
    EXPECT_FALSE(set.GetAsMulticastDelegate().has_value());
    set += {&p, &Member::Run};
    set += {&q, &Member::Run};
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
    set.Invoke();
    other.join();
    EXPECT_EQ(calls, 2);
}
