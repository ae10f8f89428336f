/*
 * Pins down the behaviour of context containers, which hold values by id and hand out children
 * that copy their parent's entries. Handles return pooled containers to their pool when they go
 * out of scope, so many tests use inner blocks and then look at the pool's count. Further tests
 * cover the parent link, the order of ids, the conversion rules of the typed reads, and the
 * scaling arithmetic that can take its level from a stat or an entry. Where a failure is meant to
 * be logged, an ExpectLog is set up before the call that causes it.
 */
#include "CoreLib/Context/ContextContainer.h"

#include <cmath>
#include <limits>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "Support/LogExpectations.h"

namespace
{
using Core::ContextContainer;
using Core::ContextContainerPool;
using Core::ContextHandle;
using Core::Value;
namespace Consts = Core::Data::Consts;

struct TestEntity : Core::Object, Core::IStatSource
{
    explicit TestEntity(std::string statName = {}, std::int64_t statValue = 0)
        : stat(std::move(statName)), value(statValue)
    {
    }
    // An empty stat means the entity offers none, even when asked for an empty name. GetStat
    // ignores its argument, so HasStat alone decides whether the value applies.
    bool HasStat(std::string_view statName) const override { return !stat.empty() && statName == stat; }
    std::int64_t GetStat(std::string_view) const override { return value; }

    std::string stat;
    std::int64_t value;
};

TEST(ContextContainerTest, ChildIsASnapshotOfItsParent)
{
    ContextContainer parent;
    const auto first = std::make_shared<TestEntity>();
    parent.Set(Consts::Target, first);

    ContextHandle child = parent.CreateChild();
    EXPECT_EQ(child->GetValueAs<TestEntity>(Consts::Target), first);
    EXPECT_EQ(child->GetParent(), &parent);

    // These writes come after the copy, so neither side may see the other's: the child keeps the
    // first target and has no Level, and the parent gets no Value.
    parent.Set(Consts::Target, std::make_shared<TestEntity>());
    parent.Set(Consts::Level, 3);
    child->Set(Consts::Value, 7.5);

    EXPECT_EQ(child->GetValueAs<TestEntity>(Consts::Target), first);
    EXPECT_FALSE(child->Contains(Consts::Level));
    // Reading an id that is absent gives the type's default, not an error.
    EXPECT_EQ(child->GetValueAs<std::int32_t>(Consts::Level), 0);
    EXPECT_FALSE(parent.Contains(Consts::Value));
}

TEST(ContextContainerTest, EmptyPoolLogsAndStillGivesAWorkingChild)
{
    // The pool is declared before the handles so that it outlives them; they give their containers
    // back to it when destroyed. It is not stocked, so every request here finds it empty.
    ContextContainerPool pool(4);
    ContextHandle parent = pool.Request();
    parent->Set(Consts::Level, 2);
    {
        const Testing::ExpectLog expected("apparently 32 initial wasn't enough");
        ContextHandle child = parent->CreateChild();
        EXPECT_EQ(child->GetParent(), parent.Get());
        EXPECT_TRUE(child->BelongsToPool());
        EXPECT_EQ(child->GetValueAs<std::int32_t>(Consts::Level), 2);
        EXPECT_EQ(pool.Count(), 0);
    }
    // The child has gone back while the parent is still held, which leaves one container in the
    // pool.
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.ToString(), fmt::format("instanceId={0}, count=1", pool.InstanceId()));
}

TEST(ContextContainerTest, PoolGrowsToTheLargestNumberInUse)
{
    ContextContainerPool pool(32);
    pool.Stock(32);
    {
        std::vector<ContextHandle> taken;
        // With 32 in stock, the last two requests find the pool empty and get new containers.
        // Those stay with the pool on return, which is why it ends at 34.
        for (int i = 0; i < 34; ++i)
        {
            taken.push_back(pool.Request());
            taken.back()->Set(Consts::Level, i);
        }
        EXPECT_EQ(pool.Count(), 0);
    }
    EXPECT_EQ(pool.Count(), 34);

    // Containers come back empty and without a parent.
    ContextHandle reused = pool.Request();
    EXPECT_EQ(reused->Count(), 0u);
    EXPECT_EQ(reused->GetParent(), nullptr);
    EXPECT_LT(ContextContainerPool(1).InstanceId(), ContextContainerPool(1).InstanceId());
}

TEST(ContextContainerTest, PoolIsSharedByTwoThreads)
{
    // The rules' pool serves the main thread and a combat's worker at once.
    ContextContainerPool pool(4);
    pool.Stock(4);
    // A pass holds two containers at a time, so two threads need at most four at once, which is
    // what the pool was stocked with. The child must read the level set in its own pass; another
    // value would mean that one container was handed to both threads.
    const auto work = [&pool]
    {
        for (int i = 0; i < 2000; ++i)
        {
            ContextHandle context = pool.Request();
            context->Set(Consts::Level, i);
            ContextHandle child = context->CreateChild();
            EXPECT_EQ(child->GetValueAs<std::int32_t>(Consts::Level), i);
        }
    };
    std::thread worker(work);
    work();
    // The count means something only after the join, when both threads have let go of their
    // handles. Fewer than 4 would mean containers were lost, more than 8 that the pool kept
    // growing over the 2000 passes.
    worker.join();
    EXPECT_GE(pool.Count(), 4);
    EXPECT_LE(pool.Count(), 8);
}

TEST(ContextContainerTest, ChildrenOfAnUnpooledContainerAreUnpooled)
{
    ContextContainer root;
    root.Set(Consts::Level, 1);
    ContextHandle child = root.CreateChild();
    EXPECT_FALSE(child->BelongsToPool());
    ContextHandle grandchild = child->CreateChild();
    EXPECT_FALSE(grandchild->BelongsToPool());
    EXPECT_EQ(grandchild->GetParent(), child.Get());

    // Emptying the root leaves the child's Level at 1, since the child holds its own copy of the
    // entry.
    root.Dispose();
    EXPECT_EQ(root.Count(), 0u);
    EXPECT_EQ(child->GetValueAs<std::int32_t>(Consts::Level), 1);
}

TEST(ContextContainerTest, AnUnpooledContainerTakesChildrenForAPoolFromThatPool)
{
    ContextContainerPool pool(2);
    pool.Stock(2);
    ContextContainer root;
    for (int i = 0; i < 5; ++i)
    {
        // The root has no pool of its own, so the argument decides where the child comes from.
        // Each child goes back at the end of its pass, so the count reads 1 inside the loop and 2
        // after it.
        ContextHandle child = root.CreateChild(&pool);
        EXPECT_TRUE(child->BelongsToPool());
        EXPECT_EQ(pool.Count(), 1);
    }
    EXPECT_EQ(pool.Count(), 2) << "the pool does not grow with every child";
}

TEST(ContextContainerTest, ParentLinkReadsAsNoneOnceTheParentIsDisposed)
{
    ContextContainerPool pool(2);
    pool.Stock(2);
    ContextHandle parent = pool.Request();
    ContextHandle child = parent->CreateChild();
    // The bare address is kept because the handle gives it up on Dispose, and the test later needs
    // to recognise the same container.
    ContextContainer* parentAddress = parent.Get();
    ASSERT_EQ(child->GetParent(), parentAddress);

    parent.Dispose();
    EXPECT_EQ(child->GetParent(), nullptr);

    // The same container, taken again for other work, is still not the child's parent.
    ContextHandle other = pool.Request();
    // Both stocked containers were taken and one came back, so this request must return that same
    // one. Comparing addresses alone would then wrongly give the child a parent again; the link
    // has to tell one use of a container from the next.
    ASSERT_EQ(other.Get(), parentAddress);
    EXPECT_EQ(child->GetParent(), nullptr);

    // Nor is a parent that no longer exists at all.
    ContextHandle orphan;
    {
        ContextContainer stackParent;
        // The orphan is declared outside the block and outlives its parent on the stack, so
        // GetParent must find out that the parent is gone without reading its memory.
        orphan = stackParent.CreateChild();
    }
    EXPECT_EQ(orphan->GetParent(), nullptr);
}

TEST(ContextContainerTest, CopyToReplacesSharedIdsAndKeepsTheOthers)
{
    ContextContainer source;
    source.Set(Consts::Level, 5);
    source.Set(Consts::Seed, 9u);
    ContextContainer target;
    target.Set(Consts::Level, 1);
    target.Set(Consts::Cost, 4);

    // Copying also makes the source the target's parent, as the check on GetParent shows.
    source.CopyTo(target);
    EXPECT_EQ(target.GetValueAs<std::int32_t>(Consts::Level), 5);
    EXPECT_EQ(target.GetValueAs<std::int32_t>(Consts::Cost), 4);
    EXPECT_EQ(target.GetValueAs<std::int64_t>(Consts::Seed), 9);
    EXPECT_EQ(target.GetParent(), &source);
    // Level is overwritten where it stands, Cost stays second, and Seed, new to the target, goes
    // to the end.
    const std::vector<Core::StringId> order(target.Ids().begin(), target.Ids().end());
    EXPECT_EQ(order, (std::vector<Core::StringId>{Consts::Level, Consts::Cost, Consts::Seed}));
}

TEST(ContextContainerTest, LargeContextsKeepOrderThroughSetRemoveAndCopy)
{
    ContextContainer parent;
    constexpr int COUNT = 200;
    for (int i = 0; i < COUNT; ++i)
    {
        parent.Set(fmt::format("key{0}", i), i);
    }
    // Setting an existing id replaces its value and does not add an entry, so 200 keys less the
    // removed key3 leave 199.
    parent.Set("key10", -10);
    EXPECT_TRUE(parent.Remove(Core::GetID("key3")));
    EXPECT_FALSE(parent.Remove(Core::GetID("key3")));
    ASSERT_EQ(parent.Count(), static_cast<std::size_t>(COUNT - 1));

    ContextHandle child = parent.CreateChild();
    child->Set("extra", 1);
    for (int i = 0; i < COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const std::string key = fmt::format("key{0}", i);
        std::int32_t read = 0;
        EXPECT_EQ(child->TryGetValueAs<std::int32_t>(key, read), i != 3);
        EXPECT_EQ(read, i == 3 ? 0 : i == 10 ? -10 : i);
    }
    // Removal closes the gap: key4 moves from index 4 to 3 and the order of the rest is kept. The
    // copy to the child must preserve this, and a lookup by id must still find the moved entries.
    EXPECT_EQ(child->Ids()[3], Core::GetID("key4"));
    EXPECT_EQ(child->Ids().back(), Core::GetID("extra"));
    EXPECT_THROW(static_cast<void>(child->At(Core::GetID("key3"))), Core::ContextKeyError);
}

TEST(ContextContainerTest, TryGetValueAsConvertsBetweenKinds)
{
    struct Case
    {
        const char* name;
        Value stored;
        bool found;
        std::int32_t asInt;
        bool doubleFound;
        double asDouble;
    };
    // Halves round to the even neighbour, so 2.5 reads as 2 and 3.5 as 4. A value of 2 to the
    // power 40 does not fit an int32 and is refused, not cut off, while a double holds it exactly.
    // Text must itself spell an integer to be read as one: "2.5" fails as an int32 but reads as a
    // double.
    const Case CASES[] = {
        {"int64", Value(std::int64_t{7}), true, 7, true, 7.0},
        {"int32", Value(3), true, 3, true, 3.0},
        {"half down to even", Value(2.5), true, 2, true, 2.5},
        {"half up to even", Value(3.5), true, 4, true, 3.5},
        {"beyond int32", Value(std::int64_t{1} << 40), false, 0, true, 1099511627776.0},
        {"flag", Value(true), true, 1, true, 1.0},
        {"integer text", Value("12"), true, 12, true, 12.0},
        {"real text", Value("2.5"), false, 0, true, 2.5},
        {"other text", Value("x"), false, 0, false, 0.0},
        {"none", Value(), false, 0, false, 0.0},
        {"object", Value(std::make_shared<TestEntity>()), false, 0, false, 0.0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        ContextContainer context;
        context.Set(Consts::Value, c.stored);
        // Both outputs start at -1, so a result of 0 proves that a failed read overwrites the
        // output with the default.
        std::int32_t asInt = -1;
        double asDouble = -1.0;
        EXPECT_EQ(context.TryGetValueAs<std::int32_t>(Consts::Value, asInt), c.found);
        EXPECT_EQ(asInt, c.asInt);
        // Reading by the name Value reaches the entry stored under Consts::Value, because a name
        // is turned into the same id.
        EXPECT_EQ(context.TryGetValueAs<double>("Value", asDouble), c.doubleFound);
        EXPECT_EQ(asDouble, c.asDouble);
    }
    ContextContainer empty;
    std::int32_t absent = -1;
    EXPECT_FALSE(empty.TryGetValueAs<std::int32_t>(Consts::Value, absent));
    EXPECT_EQ(absent, 0);
}

TEST(ContextContainerTest, ObjectReadsOfAnEmptyEntrySucceedWithNone)
{
    ContextContainer context;
    // The entry exists but holds nothing. For an object type that is a successful read of null,
    // which also clears the pointer passed in; for a bool it is a failure.
    context.Set(Consts::Target, Value());
    std::shared_ptr<TestEntity> entity = std::make_shared<TestEntity>();
    EXPECT_TRUE(context.TryGetValueAs<TestEntity>(Consts::Target, entity));
    EXPECT_EQ(entity, nullptr);
    bool flag = true;
    EXPECT_FALSE(context.TryGetValueAs<bool>(Consts::Target, flag));
    EXPECT_EQ(context.GetValueAs<TestEntity>(Consts::Target), nullptr);

    // A derived object reads as its base; an unrelated one does not.
    const auto random = std::make_shared<Core::CoreRandom>(1);
    context.Set(Consts::Random, random);
    EXPECT_EQ(context.GetValueAs<Core::Object>(Consts::Random), random);
    std::shared_ptr<TestEntity> wrong;
    EXPECT_FALSE(context.TryGetValueAs<TestEntity>(Consts::Random, wrong));
}

TEST(ContextContainerTest, GetValueAsRaisesWhenAKindCannotBeCast)
{
    struct Case
    {
        const char* name;
        Value stored;
        std::function<void(const ContextContainer&)> read;
        const char* message;
    };
    // These pairs have no conversion at all, so the read throws. The message names the stored kind
    // first and the requested type second.
    const Case CASES[] = {
        {"entity from text", Value("Ogre"), [](const ContextContainer& c) { c.GetValueAs<TestEntity>(Consts::Target); },
         "Unable to cast from [String] to [TestEntity]"},
        {"generator from entity", Value(std::make_shared<TestEntity>()), [](const ContextContainer& c)
         { c.GetValueAs<Core::CoreRandom>(Consts::Target); }, "Unable to cast from [TestEntity] to [CoreRandom]"},
        {"integer from list", Value(std::make_shared<Core::ValueList>()), [](const ContextContainer& c)
         { c.GetValueAs<std::int32_t>(Consts::Target); }, "Unable to cast from [List] to [Int32]"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        ContextContainer context;
        context.Set(Consts::Target, c.stored);
        // The same text is expected in the log and in the exception, and the expectation must be
        // in place before the read.
        const Testing::ExpectLog expected(c.message);
        try
        {
            c.read(context);
            // Reached only if the read returns normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        }
        catch (const Core::ValueCastError& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ContextContainerTest, GetValueAsLogsAFailedConversionAndAnswersTheDefault)
{
    ContextContainer context;
    context.Set(Consts::Value, std::int64_t{1} << 40);
    context.Set(Consts::Level, "three");
    // Here the kinds are convertible but the particular values are not, so the reads log and
    // return 0 instead of throwing. Two of the three reads fail; the last one fits a double and
    // logs nothing.
    const Testing::ExpectLog expected("Unable to convert", 2);
    EXPECT_EQ(context.GetValueAs<std::int32_t>(Consts::Value), 0);
    EXPECT_EQ(context.GetValueAs<double>("Level"), 0.0);
    EXPECT_EQ(context.GetValueAs<double>(Consts::Value), 1099511627776.0);
}

TEST(ContextContainerTest, CalculateValueDirectFollowsEachScaleType)
{
    struct Case
    {
        const char* scaleType;
        double scaleTo;
        double expected;
    };
    // The base is 10 and the scale 2. Linear to 3 fits 10 + 10 * 2 * (3 - 1) = 50, and Compound
    // fits 10 * 2 * 2 = 40. Additive gives 15 at 3 and already 11 at 1, where the other types
    // still give 10. Type names are case-sensitive: "linear" leaves the value at 10, as an empty
    // name does.
    const Case CASES[] = {
        {"Linear", 3, 50}, {"Compound", 3, 40}, {"Additive", 3, 15}, {"Absolute", 3, 10}, {"", 3, 10},
        {"linear", 3, 10}, {"Linear", 1, 10},   {"Compound", 1, 10}, {"Additive", 1, 11},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(fmt::format("{0} to {1}", c.scaleType, c.scaleTo));
        EXPECT_EQ(ContextContainer::CalculateValueDirect(10, 2, c.scaleTo, c.scaleType), c.expected);
    }
}

TEST(ContextContainerTest, CalculateValueFindsTheScaleLevel)
{
    struct Case
    {
        const char* name;
        const char* key;
        Value stored;
        std::string stat;
        double expected;
    };
    // "Linear" with value 10 and scale 1 gives 10 * scaleTo, which shows the level found.
    const Case CASES[] = {
        {"empty key ignores both", "", Value(5), "Power", 10},
        {"stat wins over entry", "Power", Value(5), "Power", 70},
        {"entry when no stat", "Power", Value(5), "", 50},
        {"real rounds half to even", "Power", Value(2.5), "", 20},
        {"real rounds to nearest", "Power", Value(2.7), "", 30},
        {"real text stays real", "Power", Value("2.25"), "", 22.5},
        {"beyond int32 stays real", "Power", Value(1e10), "", 1e11},
        {"missing entry scales to 1", "Other", Value(5), "", 10},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        ContextContainer context;
        context.Set("Power", c.stored);
        const TestEntity entity(c.stat, 7);
        EXPECT_EQ(context.CalculateValue(&entity, 10, c.key, "Linear", 1), c.expected);
    }
    ContextContainer context;
    // A null entity is accepted. The context is empty too, so the level is 1, and Additive with
    // scale 2 gives 11.
    EXPECT_EQ(context.CalculateValue(nullptr, 10, "Power", "Additive", 2), 11);
}

TEST(ContextContainerTest, ConstsAreTheIdsOfTheirNamesAndDistinct)
{
    std::set<Core::StringId> seen;
    for (const std::string_view name : Consts::NAMES)
    {
        // The insert reports false for an id already present, so two names that hash alike fail
        // here with the name printed.
        EXPECT_TRUE(seen.insert(Core::GetID(name)).second) << name;
    }
    // A literal id catches a change in how names become ids, which comparing computed ids with
    // each other could not.
    EXPECT_EQ(Consts::Entity, -1225138898);
    EXPECT_EQ(Consts::NAMES.front(), "Target");
    EXPECT_EQ(Consts::NAMES.back(), "HasEquipment");

    ContextContainer context;
    // The trace is stored as text under the name Construction and is read back like any other
    // entry.
    context.SetConstructionTrace();
    EXPECT_NE(context.GetValueAs<std::string>("Construction").find("ContextContainerTest"), std::string::npos);
}

} // namespace
