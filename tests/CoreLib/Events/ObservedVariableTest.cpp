/*
 * Exercises a value that calls its subscribers on each assignment and passes them the new value.
 * Listener collects what it hears, so its list shows how often and in which order values arrived.
 * Unlike an ActionSet, the variable may hold the same delegate twice, and an exception from a
 * subscriber reaches whoever assigned the value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Events/ObservedVariable.h"

namespace
{
struct Listener
{
    std::vector<int> heard;
    void Hear(const int& value) { heard.push_back(value); }
};
} // namespace

TEST(ObservedVariableTest, EverySetNotifiesAlsoWithAnEqualValue)
{
    Core::ObservedVariable<int> level(1);
    Listener listener;
    level.Register({&listener, &Listener::Hear});
    // The variable already holds 1, yet this and the next assignment are both heard, so a
    // subscriber cannot take a call as proof of a change.
    level = 1;
    level = 1;
    level = 4;
    EXPECT_EQ(listener.heard, (std::vector<int>{1, 1, 4}));
    EXPECT_EQ(static_cast<int>(level), 4);
}

TEST(ObservedVariableTest, ResetRestoresTheDefaultSilently)
{
    Core::ObservedVariable<int> level(3);
    Listener listener;
    level.Register({&listener, &Listener::Hear});
    level = 8;
    level = 9;
    // The value goes back to the constructor's 3 without a call; subscribers learn of it only
    // through the explicit InvokeOnValueChanged.
    level.Reset();
    EXPECT_EQ(level.Value(), 3);
    EXPECT_EQ(listener.heard, (std::vector<int>{8, 9}));
    level.InvokeOnValueChanged();
    EXPECT_EQ(listener.heard, (std::vector<int>{8, 9, 3}));
}

TEST(ObservedVariableTest, RegisterAndInvokeCallsOnlyTheNewcomer)
{
    Core::ObservedVariable<int> gold(5);
    Listener first;
    Listener second;
    Listener newcomer;
    gold.Register({&first, &Listener::Hear});
    gold.Register({&second, &Listener::Hear});
    gold.RegisterAndInvoke({&newcomer, &Listener::Hear});
    EXPECT_TRUE(first.heard.empty());
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(newcomer.heard, std::vector<int>{5});
}

TEST(ObservedVariableTest, TwiceRegisteredIsCalledTwiceUntilOneUnregister)
{
    Core::ObservedVariable<int> gold;
    Listener listener;
    gold.Register({&listener, &Listener::Hear});
    gold.Register({&listener, &Listener::Hear});
    gold = 1;
    // Removes one of the two equal entries, so 1 was heard twice and 2 is heard once.
    gold.Unregister({&listener, &Listener::Hear});
    gold = 2;
    EXPECT_EQ(listener.heard, (std::vector<int>{1, 1, 2}));
}

TEST(ObservedVariableTest, UnregisteringDuringARaiseCountsFromTheNext)
{
    Core::ObservedVariable<int> gold;
    int calls = 0;
    // The lambda refers to self inside self's own initializer. That works because it captures by
    // reference and runs only later, when self is fully built.
    const Core::Delegate<void(const int&)> self(&calls, 1,
                                                [&](const int&)
                                                {
                                                    ++calls;
                                                    gold.Unregister(self);
                                                });
    gold.Register(self);
    gold = 1;
    // self removed its registration during the first raise, so this assignment calls nobody and
    // calls stays at 1.
    gold = 2;
    EXPECT_EQ(calls, 1);
}

TEST(ObservedVariableTest, FailingSubscriberFailsTheSetterAfterTheValueIsSet)
{
    Core::ObservedVariable<int> gold;
    Listener later;
    gold.Register(Core::Delegate<void(const int&)>(&gold, 1, [](const int&) { throw std::runtime_error("view"); }));
    gold.Register({&later, &Listener::Hear});
    // The value is stored before the subscribers are called, so 6 stays in place after the
    // exception. later was registered behind the failing subscriber and is not reached.
    EXPECT_THROW(gold = 6, std::runtime_error);
    EXPECT_EQ(gold.Value(), 6);
    EXPECT_TRUE(later.heard.empty());
}

TEST(ObservedVariableTest, ToStringGivesTheValuesText)
{
    Core::ObservedVariable<int> number(-12);
    Core::ObservedVariable<std::string> name(std::string("Ada"));
    // Holds a null pointer, for which ToString gives an empty text instead of failing.
    Core::ObservedVariable<std::shared_ptr<int>> absent;
    EXPECT_EQ(number.ToString(), "-12");
    EXPECT_EQ(name.ToString(), "Ada");
    EXPECT_EQ(absent.ToString(), "");
}
