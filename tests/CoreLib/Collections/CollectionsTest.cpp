/*
 * Checks the collection helpers: shuffling, typed reads from a map of loose values, lookups with
 * fallbacks, enumeration under a lock, lazy sequences, queue copies and small value formatting.
 * Scripted draws replace chance in the shuffles, so the exact exchanges can be compared. A probe
 * from a second thread tells whether a lock is held, as the thread that owns a recursive lock
 * could not find out by trying it. The rest of the tests call a helper on a small literal input
 * and check the result together with what the helper leaves in its source.
 */
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Collections/ActorMetaData.h"
#include "CoreLib/Collections/BitStringExtensions.h"
#include "CoreLib/Collections/CollectionExtensions.h"
#include "CoreLib/Collections/ConcurrentQueue.h"
#include "CoreLib/Collections/DictionaryExtensions.h"
#include "CoreLib/Collections/LinqExtensions.h"
#include "CoreLib/Collections/SafeEnumerable.h"
#include "CoreLib/Collections/Tag.h"
#include "Support/LogExpectations.h"

namespace
{
using namespace Core;

/// A generator that gives scripted integer draws and counts them.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<int> draws) : m_draws(std::move(draws)) {}
    // Also checks the arguments. The range starts at 0 and its end is exclusive, so a scripted
    // draw must lie below it.
    int Range(int start, int end, std::string_view caller)
    {
        EXPECT_EQ(caller, "Shuffle");
        EXPECT_EQ(start, 0);
        // Reading with at() throws once the script runs out, so one draw too many fails the test.
        EXPECT_GT(end, m_draws.at(m_next));
        return m_draws.at(m_next++);
    }
    std::size_t Used() const { return m_next; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
};

/// Whether another thread could take the lock now.
bool FreeForOthers(std::recursive_mutex& lock)
{
    // The lock is recursive, so trying it on the holder's own thread would succeed. The async
    // policy forces a new thread; a deferred call would run on the caller's thread.
    return std::async(std::launch::async,
                      [&lock]
                      {
                          const bool taken = lock.try_lock();
                          if (taken)
                          {
                              // Released on the thread that took it, as a mutex requires;
                              // otherwise the probe itself would leave it locked.
                              lock.unlock();
                          }
                          return taken;
                      })
        .get();
}

// Two levels below Object, so a stored value can be read as its own class, as its base, or not at
// all.
struct Animal : Object
{
};
struct Dog : Animal
{
};

TEST(CollectionsTest, ShuffleDrawsOncePerIndexOverTheWholeList)
{
    std::vector<std::string> list = {"p", "q", "r"};
    // Starting from p, q, r: index 0 swaps with 2 and gives r, q, p; index 1 swaps with 0 and
    // gives q, r, p; index 2 swaps with itself.
    ScriptedRandom random({2, 0, 2});
    CollectionExtensions::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<std::string>{"q", "r", "p"}));
    // The last index draws as well, although it could stay where it is.
    EXPECT_EQ(random.Used(), 3u);

    // The presentation shuffle makes the same exchanges with the draws it is given.
    std::vector<std::string> shown = {"p", "q", "r"};
    std::vector<std::size_t> bounds;
    const std::size_t draws[] = {2, 0, 2};
    ListExtensions::Shuffle(shown,
                            [&](std::size_t count)
                            {
                                bounds.push_back(count);
                                return draws[bounds.size() - 1];
                            });
    EXPECT_EQ(shown, (std::vector<std::string>{"q", "r", "p"}));
    // Each draw is made over the full length of 3, not over the part that is still unshuffled.
    EXPECT_EQ(bounds, (std::vector<std::size_t>{3, 3, 3}));

    std::vector<int> numbers = {1, 2, 3, 4, 5};
    ListExtensions::Shuffle(numbers);
    // Without given draws the order is unknown, so sorting checks that no item was lost or
    // doubled.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(CollectionsTest, ContainsComparesValues)
{
    const std::vector<std::string> screens = {"Village", "Store"};
    EXPECT_TRUE(CollectionExtensions::Contains(screens, std::string("Store")));
    EXPECT_FALSE(CollectionExtensions::Contains(screens, std::string("Combat")));
}

TEST(CollectionsTest, TryGetValueAsConvertsOrReadsAsMissing)
{
    tsl::ordered_map<std::int32_t, Value> values = {{1, std::int64_t{5}},         {2, "12"}, {3, "x"}, {4, Value()},
                                                    {5, std::make_shared<Dog>()}, {6, 2.5}};
    // Starts at -1 so that the 0 left by a failed read can be told from an untouched variable.
    std::int32_t number = -1;
    EXPECT_TRUE(DictionaryExtensions::TryGetValueAs(values, 1, number));
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(DictionaryExtensions::TryGetValueAs(values, 2, number));
    EXPECT_EQ(number, 12);
    // Text that is not a number reads as missing: the result is false and the output is reset to
    // 0.
    EXPECT_FALSE(DictionaryExtensions::TryGetValueAs(values, 3, number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(DictionaryExtensions::TryGetValueAs(values, 99, number));
    // An empty value has no number to give, so this fails, while the same value read as an object
    // pointer below succeeds and gives null.
    EXPECT_FALSE(DictionaryExtensions::TryGetValueAs(values, 4, number));

    // Begins as a real object so that the null check shows the output was overwritten.
    std::shared_ptr<Animal> animal = std::make_shared<Animal>();
    EXPECT_TRUE(DictionaryExtensions::TryGetValueAs(values, 4, animal));
    EXPECT_EQ(animal, nullptr);
    EXPECT_TRUE(DictionaryExtensions::TryGetValueAs(values, 5, animal));
    EXPECT_NE(animal, nullptr);
    std::shared_ptr<Dog> dog;
    // A number asked for as an object gives false here, where GetValueAs throws for the same kind
    // of mismatch.
    EXPECT_FALSE(DictionaryExtensions::TryGetValueAs(values, 1, dog));
    std::uint32_t unsignedNumber = 0;
    EXPECT_TRUE(DictionaryExtensions::TryGetValueAs(values, 6, unsignedNumber));
    EXPECT_EQ(unsignedNumber, 2u);
}

TEST(CollectionsTest, GetValueAsRoundsLogsAndThrows)
{
    tsl::ordered_map<std::int32_t, Value> values = {
        {1, 2.5}, {2, 3.5}, {3, std::make_shared<ValueList>()}, {4, "nope"}, {5, Value()}};
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(DictionaryExtensions::GetValueAs<std::int32_t>(values, 1), 2);
    EXPECT_EQ(DictionaryExtensions::GetValueAs<std::int32_t>(values, 2), 4);
    // An empty value and a missing key both give 0 without an error.
    EXPECT_EQ(DictionaryExtensions::GetValueAs<std::int32_t>(values, 5), 0);
    EXPECT_EQ(DictionaryExtensions::GetValueAs<std::int32_t>(values, 42), 0);
    {
        // Each expected log line has its own block, so it covers just the call next to it. A list
        // has no numeric reading, so the cast is logged and thrown.
        const Testing::ExpectLog expected("Unable to cast from [List] to [Int32]");
        EXPECT_THROW(DictionaryExtensions::GetValueAs<std::int32_t>(values, 3), ValueCastError);
    }
    {
        // Text is a kind that can hold a number, so failing to parse it is logged but gives 0
        // instead of throwing.
        const Testing::ExpectLog expected("cannot be read as Int64");
        EXPECT_EQ(DictionaryExtensions::GetValueAs<std::int64_t>(values, 4), 0);
    }
    {
        const Testing::ExpectLog expected("Unable to cast from [Double] to [Dog]");
        EXPECT_THROW(DictionaryExtensions::GetValueAs<std::shared_ptr<Dog>>(values, 1), ValueCastError);
    }
}

TEST(CollectionsTest, LookupsAndFactories)
{
    const std::map<std::string, int> map = {{"a", 1}};
    int calls = 0;
    // Counts its calls, to show that the fallback does not run when the key is found.
    const auto fallback = [&calls]
    {
        ++calls;
        return 7;
    };
    EXPECT_EQ(DictionaryExtensions::GetOrElse(map, "a", fallback), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DictionaryExtensions::GetOrElse(map, "b", fallback), 7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DictionaryExtensions::GetOrElse(map, "b", 3), 3);

    const auto lookup = DictionaryExtensions::AsFunc(map);
    EXPECT_EQ(lookup("a"), 1);
    // Caught by hand so that the message can be compared; the added failure covers the case where
    // nothing is thrown.
    try
    {
        lookup("zz");
        ADD_FAILURE();
    }
    catch (const KeyNotFoundError& error)
    {
        EXPECT_STREQ(error.what(), "The key 'zz' was not present in the dictionary.");
    }
    EXPECT_TRUE(DictionaryExtensions::Create().empty());
    // The new map comes with room for at least 16 buckets before anything is inserted.
    EXPECT_GE(Utility::Create().bucket_count(), 16u);
}

TEST(CollectionsTest, LockedEnumerationHoldsTheLockUntilItEnds)
{
    std::vector<int> shared = {1, 2, 3};
    std::recursive_mutex lock;
    int seen = 0;
    for (const int item : EnumerableExtension::AsLocked(shared, lock))
    {
        seen += item;
        EXPECT_FALSE(FreeForOthers(lock));
        // Leaving early at 2 makes the sum 1 + 2 = 3 and checks that the lock is given up without
        // reaching the end.
        if (item == 2)
        {
            break;
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(FreeForOthers(lock));

    auto enumerable = EnumerableExtension::AsLocked(shared, lock);
    {
        // The inner block ends the enumerator's life, and that is what releases the lock.
        auto enumerator = enumerable.GetEnumerator();
        std::vector<int> stepped;
        while (enumerator.MoveNext())
        {
            stepped.push_back(enumerator.Current());
        }
        EXPECT_EQ(stepped, shared);
        // Reaching the end does not release the lock: the enumerator can still be reset and read
        // again, so it keeps the lock for as long as it exists.
        EXPECT_FALSE(FreeForOthers(lock));
        enumerator.Reset();
        ASSERT_TRUE(enumerator.MoveNext());
        EXPECT_EQ(enumerator.Current(), 1);
    }
    EXPECT_TRUE(FreeForOthers(lock));
}

TEST(CollectionsTest, LazySequences)
{
    // The empty list in the middle must be stepped over without ending the sequence.
    std::vector<std::vector<int>> nested = {{1, 2}, {}, {3}};
    std::vector<int> flat;
    for (const int item : LinqExtensions::Flatten(nested))
    {
        flat.push_back(item);
    }
    EXPECT_EQ(flat, (std::vector<int>{1, 2, 3}));

    std::vector<int> source = {1, 2};
    auto repeated = LinqExtensions::RepeatSequence(source, 3);
    // Added after the sequence was made but before it is read. The 9 appears in each round, so the
    // sequence refers to the source, which must outlive it.
    source.push_back(9);
    std::vector<int> out(repeated.begin(), repeated.end());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 9, 1, 2, 9, 1, 2, 9}));
    auto none = LinqExtensions::RepeatSequence(source, 0);
    EXPECT_TRUE(none.begin() == none.end());
    // A negative count is refused at the call itself, before anything is enumerated.
    EXPECT_THROW(LinqExtensions::RepeatSequence(source, -1), std::invalid_argument);
}

TEST(CollectionsTest, ConcurrentQueueCopiesAndEmptiesInOrder)
{
    // Both ways of clearing must leave the same empty queue.
    for (const bool dequeueUntilEmpty : {true, false})
    {
        SCOPED_TRACE(dequeueUntilEmpty);
        ConcurrentQueue<int> queue;
        for (const int item : {3, 1, 2})
        {
            queue.Enqueue(item);
        }
        std::queue<int> copy = CollectionExtensions::ToQueue(queue);
        // Copying takes nothing out of the original.
        EXPECT_EQ(queue.Count(), 3U);
        std::vector<int> order;
        for (; !copy.empty(); copy.pop())
        {
            order.push_back(copy.front());
        }
        EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));

        CollectionExtensions::Clear(queue, dequeueUntilEmpty);
        EXPECT_EQ(queue.Count(), 0U);
        EXPECT_FALSE(queue.TryDequeue().has_value());
    }
}

TEST(CollectionsTest, SmallValues)
{
    // The output has the full width of the type: -1 is 32 ones, and 5 as a 64-bit number is 61
    // zeros followed by 101.
    EXPECT_EQ(NativeTypeExtensions::ToBitString(std::int32_t{-1}), std::string(32, '1'));
    EXPECT_EQ(NativeTypeExtensions::ToBitString(std::int64_t{5}), std::string(61, '0') + "101");
    EXPECT_EQ(ByteExtensions::ToBinaryString(5), "00000101");

    // Without a parent the path starts under /user; with one, the name is appended to the parent's
    // path.
    auto hero = std::make_shared<Shared::Globals::ActorMetaData>("hero", nullptr);
    EXPECT_EQ(hero->Path, "/user/hero");
    EXPECT_EQ(Shared::Globals::ActorMetaData("arm", hero).Path, "/user/hero/arm");

    const Tag tag({"ExposeToUI"});
    EXPECT_TRUE(tag.HasTag("ExposeToUI"));
    // Tags are compared with regard to case.
    EXPECT_FALSE(tag.HasTag("exposetoui"));
}

} // namespace
