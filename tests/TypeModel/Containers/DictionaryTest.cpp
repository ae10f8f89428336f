/*
 * Pins down how the keyed containers treat repeated keys, missing keys and missing values. They
 * store a plain list of pairs, which may repeat a key, and lookups present it as a map. Pairs
 * reach that list either directly, followed by `AfterRead`, or through `Add`, and both ways must
 * give the same answers.
 */
#include <gtest/gtest.h>

#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Containers/StringValueDictionary.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{
namespace
{

using Pair = DataDictionary<BoostableNumber>::KeyValuePair;

// Pairs as a decoder leaves them: appended directly, then the record completed.
DataDictionary<BoostableNumber> Decoded(std::vector<Pair> pairs)
{
    DataDictionary<BoostableNumber> dictionary;
    dictionary.pairs = std::move(pairs);
    dictionary.AfterRead();
    return dictionary;
}

TEST(DictionaryTest, LastPairOfAKeyWinsAndCountsOnce)
{
    // "Health" appears twice, as 10 and then 25: lookup gives 25 and the count is 2, but all three
    // pairs stay in the list.
    const auto dictionary =
        Decoded({{"Health", BoostableNumber(10)}, {"Attack", BoostableNumber(3)}, {"Health", BoostableNumber(25)}});

    ASSERT_NE(dictionary.Find("Health"), nullptr);
    EXPECT_EQ(dictionary.Find("Health")->value, 25);
    EXPECT_EQ(dictionary.Count(), 2u);
    EXPECT_EQ(dictionary.pairs.size(), 3u);
    std::vector<std::string> keys;
    dictionary.ForEach([&](std::string_view key, const BoostableNumber&) { keys.emplace_back(key); });
    // A repeated key is visited once, at the place of its first pair, although its value comes
    // from the last.
    EXPECT_EQ(keys, (std::vector<std::string>{"Health", "Attack"}));
}

TEST(DictionaryTest, PairWithoutValueKeepsItsKeyAndReadsEmpty)
{
    // The key counts as present even though its value is unset, and `At` gives a default number
    // instead of throwing.
    const auto dictionary = Decoded({{"Speed", std::nullopt}});

    ASSERT_TRUE(dictionary.ContainsKey("Speed"));
    EXPECT_EQ(dictionary.At("Speed").value, 0.0);
    EXPECT_TRUE(dictionary.At("Speed").GetBoostIds().empty());
}

TEST(DictionaryTest, PairWithoutKeyTravelsButIsNotFound)
{
    // The key is never assigned, which is not the same as an empty key: looking up "" must not
    // find this pair.
    Pair keyless;
    keyless.value = BoostableNumber(4);
    const auto dictionary = Decoded({keyless});

    EXPECT_EQ(dictionary.Count(), 0u);
    EXPECT_FALSE(dictionary.ContainsKey(""));
    EXPECT_THROW(dictionary.At(""), std::out_of_range);
}

TEST(DictionaryTest, LookupsAgreeBeforeAndAfterCompletion)
{
    // A dictionary built by code is searched from its last pair until it is completed.
    DataDictionary<std::string> built;
    built.pairs.emplace_back("k", Core::RecordText("first"));
    built.pairs.emplace_back("k", Core::RecordText("second"));
    EXPECT_EQ(*built.Find("k"), "second");
    built.AfterRead();
    EXPECT_EQ(*built.Find("k"), "second");

    // No second `AfterRead` follows, so `Add` itself must keep lookups of a completed dictionary
    // up to date.
    built.Add("k", "third");
    EXPECT_EQ(*built.Find("k"), "third");
    EXPECT_EQ(built.Count(), 1u);
}

TEST(DictionaryTest, NumberedDictionaryCopiesItsViewOnEveryCall)
{
    NumberedDictionary<BoostableNumber> levels;
    // Key 1 is added before 0 and again after it: the last value, 200, wins, and the copy still
    // begins with 1 instead of the smaller key.
    levels.Add(1, BoostableNumber(100));
    levels.Add(0, BoostableNumber(5));
    levels.Add(1, BoostableNumber(200));

    auto copy = levels.ToDictionary();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.begin()->first, 1);
    EXPECT_EQ(copy.at(1).value, 200);
    // Erasing from the copy must leave the dictionary at two entries.
    copy.erase(1);
    EXPECT_EQ(levels.ToDictionary().size(), 2u);
    EXPECT_EQ(levels.At(0).value, 5);
    EXPECT_THROW(levels.At(7), std::out_of_range);
}

TEST(DictionaryTest, StringValueDictionaryValueWithoutTextReadsEmpty)
{
    StringValueDictionary replacements;
    StringValueDictionary::KeyValuePair pair;
    pair.key = "Icon.png";
    // Only the key of this pair is set; its value must read as empty text, not as a missing entry.
    replacements.pairs.push_back(pair);
    replacements.Add("Logo.png", "LogoIOS.png");
    replacements.AfterRead();

    ASSERT_NE(replacements.Find("Icon.png"), nullptr);
    EXPECT_EQ(*replacements.Find("Icon.png"), "");
    EXPECT_EQ(*replacements.Find("Logo.png"), "LogoIOS.png");
    // The operation was not set here, so this is its default.
    EXPECT_EQ(replacements.operation, "Append");
}

TEST(DictionaryTest, InstancesAreNamedAfterTheirElements)
{
    // The names are compared in full, so renaming an element type or the nesting of a pair shows
    // up here.
    EXPECT_EQ(DataDictionary<BoostableNumber>::StaticType().name, "Core.Data.DataDictionary<BoostableNumber>");
    EXPECT_EQ(NumberedDictionary<BoostableNumber>::KeyValuePair::StaticType().name,
              "Core.Data.NumberedDictionary<BoostableNumber>.KeyValuePair<BoostableNumber>");
    EXPECT_EQ(DataDictionary<std::string>::KeyValuePair::StaticType().FindField(2)->type->kind,
              Core::Fields::StorageKind::Text);
}

} // namespace
} // namespace Core::Data
