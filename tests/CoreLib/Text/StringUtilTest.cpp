/*
 * Tests placeholder substitution in game texts together with the smaller string helpers.
 * SubstituteString replaces a placeholder either with the value of an equal key or, for a LocId
 * reference, with a text from the provider, and that text may hold further placeholders. A depth
 * limit ends chains and rings of references, and the tests catch the resulting error message with
 * ExpectLog. The remaining tests cover range hashes, builder helpers, the builder pool and number
 * parsing.
 */
#include "CoreLib/Text/StringUtil.h"

#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Text/StringBuilderExtensions.h"
#include "CoreLib/Text/StringBuilderPool.h"
#include "CoreLib/Text/StringExtensions.h"
#include "Support/LogExpectations.h"

namespace
{
using namespace Core::StringUtil;

// Serves texts from a fixed map. GetText returns an empty string for a missing key, so only
// HasText can tell a missing text from an empty one.
class TableProvider : public IGameTextProvider
{
public:
    explicit TableProvider(std::map<std::string, std::string, std::less<>> texts) : m_texts(std::move(texts)) {}
    std::string GetText(std::string_view key) const override
    {
        const auto found = m_texts.find(key);
        return found != m_texts.end() ? found->second : std::string();
    }
    bool HasText(std::string_view key) const override { return m_texts.find(key) != m_texts.end(); }

private:
    // The transparent comparison std::less<> lets find take a string_view without building a
    // std::string for each lookup.
    std::map<std::string, std::string, std::less<>> m_texts;
};

TEST(StringUtilTest, SubstitutesKeysAndReferences)
{
    const TableProvider provider({{"HELLO", "Hello {LocId;WORLD}"}, {"WORLD", "world"}, {"PLAIN", "plain"}});
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::string> keys;
        std::vector<std::string> values;
        const char* expected;
    };
    // A key fills one occurrence, so the second {a} stays. A placeholder runs from its first
    // opening brace to the next closing one, which makes "{x{a}" a single key. The id of a
    // reference ends at a space, so "PLAIN more" looks up PLAIN and drops the rest. An unclosed
    // brace leaves the whole text as it was, even the {a} that had a value.
    const Case cases[] = {
        {"key filled", "Go to {scrollName}!", {"{scrollName}"}, {"Caves"}, "Go to Caves!"},
        {"second occurrence stays", "{a} and {a}", {"{a}"}, {"x"}, "x and {a}"},
        {"later equal key replaces", "{a}", {"{a}", "{a}"}, {"x", "y"}, "y"},
        {"missing key stays", "{b} here", {"{a}"}, {"x"}, "{b} here"},
        {"nested reference", "{LocId;HELLO}.", {}, {}, "Hello world."},
        {"unknown reference stays", "{LocId;NOPE}", {}, {}, "{LocId;NOPE}"},
        {"spaces, case and trailing text", "{  locid;PLAIN more}", {}, {}, "plain"},
        {"prefix only before brace", "{LocId;}", {}, {}, "{LocId;}"},
        {"prefix only before space", "{LocId; PLAIN}", {}, {}, "{LocId; PLAIN}"},
        {"unclosed after resolved", "{a} then {oops", {"{a}"}, {"x"}, "{a} then {oops"},
        {"double braces", "{{a}}", {}, {}, "{{a}}"},
        {"inner brace belongs to placeholder", "{x{a}", {"{x{a}"}, {"y"}, "y"},
        {"no placeholder", "nothing here", {"{a}"}, {"x"}, "nothing here"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstituteString(c.text, c.keys, c.values, &provider), c.expected);
    }
}

TEST(StringUtilTest, PairOverloadsAndMaps)
{
    EXPECT_EQ(SubstituteString("{a}-{b}", "{a}", "1", "{b}", "2", nullptr), "1-2");
    EXPECT_EQ(SubstituteString("{a}!", "{a}", "1", nullptr), "1!");
    const tsl::ordered_map<std::string, std::string> pairs = {{"{PlatformName}", "Android"}};
    EXPECT_EQ(SubstituteString("On {PlatformName}", pairs, nullptr), "On Android");

    SubstitutionMap map;
    AddKeyValueToMap(map, "{a}", "1");
    AddKeyValueToMap(map, "{b}", "2");
    EXPECT_EQ(GenerateInformedKeysString(map), "[{a}, {b}]");
    // Substitution takes the used entry out of the map, so the key list shrinks from "[{a}, {b}]"
    // to "[{b}]". A caller that needs the map again must keep a copy.
    EXPECT_EQ(SubstituteString("{a}", map, nullptr, MAX_SUBSTITUTION_CYCLES), "1");
    EXPECT_EQ(GenerateInformedKeysString(map), "[{b}]");

    const std::vector<std::string> keys = {"{a}", "{b}"};
    const std::vector<std::string> tooFew = {"1"};
    // Two keys with one value are refused, although {a}, the only placeholder in the text, does
    // have a value.
    EXPECT_THROW(SubstituteString("{a}", keys, tooFew, nullptr), std::invalid_argument);
}

TEST(StringUtilTest, DepthOfReferencesIsLimited)
{
    // Text Tk refers to Tk+1 up to the last one, which is "end".
    const auto chain = [](int last)
    {
        std::map<std::string, std::string, std::less<>> texts;
        // For last = 3 this gives T1 = "{LocId;T2}" and T2 = "{LocId;T3}", and the line after the
        // loop sets T3 = "end".
        for (int level = 1; level < last; ++level)
        {
            texts["T" + std::to_string(level)] = "{LocId;T" + std::to_string(level + 1) + "}";
        }
        texts["T" + std::to_string(last)] = "end";
        return TableProvider(std::move(texts));
    };
    // Fourteen references in a row are the most that still resolve. The chain of fifteen below is
    // one over the limit and logs the error.
    const TableProvider fourteen = chain(14);
    EXPECT_EQ(SubstituteString("{LocId;T1}", &fourteen), "end");

    const TableProvider fifteen = chain(15);
    // Has to exist before the call below, since it is there to catch the message which that call
    // logs.
    const Testing::ExpectLog expected("end attempted to substitute too many times");
    EXPECT_EQ(SubstituteString("{LocId;T1}", &fifteen), "");
}

TEST(StringUtilTest, SelfReferenceEndsWithOneError)
{
    const TableProvider provider({{"SELF", "again {LocId;SELF}"}});
    const Testing::ExpectLog expected("attempted to substitute too many times");
    const std::string result = SubstituteString("{LocId;SELF}", &provider);
    // The text leads back to itself, so only the depth limit stops it. The error must be logged
    // once, not again at each level on the way out.
    EXPECT_EQ(expected.Count(), 1);
    std::string again;
    // Each of the 14 permitted levels leaves its own "again " in the result.
    for (int i = 0; i < 14; ++i)
    {
        again += "again ";
    }
    EXPECT_EQ(result, again);
}

TEST(StringUtilTest, HashesOfRangesClampTheirBounds)
{
    // The end index is exclusive: 2 to 8 covers the six letters of "Entity". In the next line -5
    // and 100 are clamped to 0 and 6.
    EXPECT_EQ(GetStringHash("xxEntityyy", 2, 8), Core::GetID("Entity"));
    EXPECT_EQ(GetStringHash("Entity", -5, 100), Core::GetID("Entity"));
    // A start beyond the end hashes nothing and gives 0.
    EXPECT_EQ(GetStringHash("Entity", 4, 2), 0);
    // The result is the index just after the prefix: the brace is at 0, the space at 1, "LocId;"
    // at 2 to 7, so the id starts at 8. Without a prefix the result is -1.
    EXPECT_EQ(GetLocIdStartIndex("{ LocId;X}"), 8);
    EXPECT_EQ(GetLocIdStartIndex("{{  }"), -1);
}

TEST(StringUtilTest, BuilderUtilities)
{
    namespace Sb = Core::StringBuilderExtensions;
    std::string spaces = "    ";
    EXPECT_EQ(Sb::Trim(spaces), "");
    std::string padded = "  a b  ";
    EXPECT_EQ(Sb::Trim(padded), "a b");
    // From index 1 only "bc" is left, which is shorter than "bcd", so the answer is false. The
    // last argument chooses whether case is ignored.
    EXPECT_FALSE(Sb::StartsWith("abc", "bcd", 1, false));
    EXPECT_TRUE(Sb::StartsWith("aBc", "bc", 1, true));
    EXPECT_FALSE(Core::StringExtensions::StartsWith("ab", 0, "abc", false));
    EXPECT_EQ(Sb::IndexOf("abcabc", "CA", true), 2);
    EXPECT_EQ(Sb::IndexOf("abcabc", 'c', 3), 5);
    // A start index beyond the end of the text finds nothing and is no error.
    EXPECT_EQ(Sb::IndexOf("abc", 'c', 9), -1);
    std::string text = "a-b-c";
    EXPECT_EQ(Sb::Remove(text, '-'), "abc");
    EXPECT_EQ(Sb::RemoveFromEnd(text, 5), "");
    EXPECT_EQ(Core::StringExtensions::AllIndexesOf("a-b-c", '-'), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(Core::StringExtensions::Capitalize("hELLO"), "Hello");
    // Letters outside ASCII change case too: the two-byte é becomes É at the front, and the É at
    // the end becomes é.
    EXPECT_EQ(Core::StringExtensions::Capitalize("\xC3\xA9T\xC3\x89"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(Core::StringExtensions::Capitalize(""), "");

    // The pool hands out its three builders in turn, so the fourth request returns the one from
    // the first. It does not clear it: "kept" is still there, and a caller that needs an empty
    // builder must clear it.
    Core::StringBuilderPool pool(3);
    std::string& second = pool.GetStringBuilder();
    second = "kept";
    pool.GetStringBuilder();
    std::string& first = pool.GetStringBuilder();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(&pool.GetStringBuilder(), &second);
    EXPECT_EQ(second, "kept");
}

TEST(StringUtilTest, NumberTextsAsPeopleWriteThem)
{
    using Core::StringExtensions::ParseNumberText;
    struct Case
    {
        const char* text;
        std::optional<int> number;
    };
    // Outer white space and a single leading plus are accepted. A second sign, a space between
    // digits or a trailing letter gives nullopt, and so does 99999999999, which is above the int
    // maximum of 2147483647.
    for (const Case& c : {Case{" 42 ", 42}, Case{"+7", 7}, Case{"\t-3\n", -3}, Case{"+", std::nullopt},
                          Case{"++1", std::nullopt}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                          Case{"4 2", std::nullopt}, Case{"12x", std::nullopt}, Case{"99999999999", std::nullopt}})
    {
        EXPECT_EQ(ParseNumberText<int>(c.text), c.number) << "[" << c.text << "]";
    }
    EXPECT_EQ(ParseNumberText<double>(" +2.5"), 2.5);
    // A plus with no number after it is not stripped, and "+" is then refused by the parser, as in
    // the table above.
    EXPECT_EQ(Core::StringExtensions::TrimNumberText(" + "), "+");
}

} // namespace

namespace
{
TEST(StringUtilTest, GeneratedTextsSubstituteWithoutFault)
{
    // Texts made of braces, prefixes and ids, with a provider whose texts refer to each other, some in a ring.
    const TableProvider provider({{"A", "{LocId;B} a"}, {"B", "b {k}"}, {"R", "{LocId;R}"}, {"E", ""}});
    constexpr std::string_view PIECES[] = {"{", "}", "LocId;", "locid; ", "A", "B", "R", "E", " ", "{k}", "x", "_"};
    const Testing::ExpectLog rings("attempted to substitute too many times", 0);
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round)
    {
        std::string text;
        const std::uint32_t count = next() % 10;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            text += PIECES[next() % std::size(PIECES)];
        }
        SCOPED_TRACE(text);
        const std::string result = SubstituteString(text, "{k}", "v", &provider);
        // Without an opening brace there can be no placeholder, so the text must come back
        // unchanged. For other texts it is enough that the call returns.
        if (text.find('{') == std::string::npos)
        {
            EXPECT_EQ(result, text);
        }
    }
}
} // namespace
