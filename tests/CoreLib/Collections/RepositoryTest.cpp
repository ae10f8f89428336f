/*
 * Exercises a repository laid over a shared list, which it compares with the items present at
 * construction. The tests edit the list through Add and Delete or directly, then read the two
 * deltas and the dirty flag. They also pin down duplicates, lookups, and a walk that grows the
 * list.
 */
#include "CoreLib/Collections/Repository.h"

#include <string>

#include <gtest/gtest.h>

namespace
{
using Items = std::vector<std::string>;

std::shared_ptr<Items> List(Items items)
{
    return std::make_shared<Items>(std::move(items));
}

TEST(RepositoryTest, DeltasTellWhatWasAddedAndRemoved)
{
    struct Case
    {
        const char* name;
        void (*edit)(Core::Repository<std::string>&);
        Items added;
        Items removed;
        bool dirty;
    };
    // In the second case the list goes from a, b to b, a. Order does not count as a change, so
    // both deltas stay empty.
    const Case cases[] = {
        {"replace a by c", [](auto& r) { r.Delete("a"), r.Add("c"); }, {"c"}, {"a"}, true},
        {"remove and add a again", [](auto& r) { r.Delete("a"), r.Add("a"); }, {}, {}, false},
        {"nothing", [](auto&) {}, {}, {}, false},
        {"delete a missing item", [](auto& r) { r.Delete("z"); }, {}, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::Repository<std::string> repository(List({"a", "b"}));
        c.edit(repository);
        EXPECT_EQ(repository.GetDelta(), c.added);
        EXPECT_EQ(repository.GetDeltaFromOriginal(), c.removed);
        EXPECT_EQ(repository.IsDirty(), c.dirty);
    }
}

TEST(RepositoryTest, DuplicatesOnlyWhenAllowed)
{
    Core::Repository<std::string> repository(List({"a"}));
    EXPECT_FALSE(repository.Add("a"));
    repository.allowDuplicates = true;
    EXPECT_TRUE(repository.Add("a"));
    EXPECT_EQ(repository.ToList(), (Items{"a", "a"}));
    // Same items but another count still counts as a change.
    EXPECT_TRUE(repository.IsDirty());
}

TEST(RepositoryTest, SharesTheGivenListAndReusesItsScratchList)
{
    auto items = List({"a", "b"});
    Core::Repository<std::string> repository(items);
    // This bypasses Add, yet c must show up in lookups and in the delta, because the list is
    // shared and not copied.
    items->push_back("c");
    EXPECT_TRUE(repository.Contains("c"));
    repository.Delete("a");

    // Both delta calls refill one scratch list. This reference reads c now and a after the next
    // call, so a caller that needs both results must copy the first.
    const Items& added = repository.GetDelta();
    EXPECT_EQ(added, (Items{"c"}));
    repository.GetDeltaFromOriginal();
    EXPECT_EQ(added, (Items{"a"}));

    EXPECT_EQ(repository.Find([](const std::string& s) { return s > "b"; }), "c");
    EXPECT_EQ(repository.Find([](const std::string& s) { return s == "q"; }), "");
}

TEST(RepositoryTest, ForeachVisitsItemsAppendedDuringTheWalk)
{
    Core::Repository<std::string> repository(List({"a", "b"}));
    Items visited;
    repository.Foreach(
        [&](const std::string& item)
        {
            visited.push_back(item);
            if (item == "a")
            {
                // Appending may reallocate the vector and invalidate its iterators, and a walk
                // with a length fixed at the start would miss c.
                repository.Add("c");
            }
        });
    EXPECT_EQ(visited, (Items{"a", "b", "c"}));
}

TEST(RepositoryTest, ObjectsCompareByIdentity)
{
    auto first = std::make_shared<int>(1);
    // Both pointees hold 1, but the pointers differ, so twin is no duplicate of first.
    auto twin = std::make_shared<int>(1);
    Core::Repository<std::shared_ptr<int>> repository(std::make_shared<std::vector<std::shared_ptr<int>>>());
    EXPECT_TRUE(repository.Add(first));
    EXPECT_TRUE(repository.Add(twin));
    EXPECT_FALSE(repository.Add(first));
}

} // namespace
