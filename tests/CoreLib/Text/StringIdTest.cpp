/*
 * Checks the hash that turns a text into a 32-bit id, and the way back from an id to its text. The
 * expected ids are fixed numbers, so a change to the hash shows up here.
 */
#include "CoreLib/Text/StringId.h"

#include <gtest/gtest.h>

namespace
{

TEST(StringIdTest, MatchesTheServersReferenceValues)
{
    struct Case
    {
        const char* text;
        std::int32_t id;
    };
    const Case cases[] = {{"", 0}, {"Entity", -1225138898}, {"Target", 1710649881}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Core::GetID(c.text), c.id);
        EXPECT_EQ(Core::StringExtensions::GetID(c.text), c.id);
    }
}

TEST(StringIdTest, HashesUtf16UnitsAndReplacesInvalidBytes)
{
    // "é" is one UTF-16 unit, U+1F600 is a surrogate pair; a lone 0xFF byte counts as U+FFFD.
    EXPECT_EQ(Core::GetID("\xC3\xA9"), Core::HashEnd(Core::HashBody(0, 0xE9)));
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00, and the units are hashed in that order.
    EXPECT_EQ(Core::GetID("\xF0\x9F\x98\x80"), Core::HashEnd(Core::HashBody(Core::HashBody(0, 0xD83D), 0xDE00)));
    EXPECT_EQ(Core::GetID("\xFF"), Core::HashEnd(Core::HashBody(0, 0xFFFD)));
}

TEST(StringIdTest, RemembersTheFirstTextForAnId)
{
    // This call has to come before GetFromID, which cannot compute a text from a hash. The ids
    // 12345 and -77 have no remembered text and come back as their decimal digits.
    const Core::StringId id = Core::StringExtensions::GetID("RememberedName");
    struct Case
    {
        Core::StringId id;
        const char* text;
    };
    EXPECT_EQ(Core::StringExtensions::GetID(""), 0);
    const Case cases[] = {{id, "RememberedName"}, {0, ""}, {12345, "12345"}, {-77, "-77"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Core::StringExtensions::GetFromID(c.id), c.text);
    }
}

} // namespace
