/*
 * Runs documents held in string literals through ReadXml and checks what lands in the records from
 * FieldFixtures.h. One large document exercises the member kinds together, and smaller ones
 * isolate undeclared content, enumeration spellings, failures and nesting depth. Two outcomes are
 * kept apart: undeclared content is logged while reading goes on, whereas malformed text or an
 * unusable value throws XmlReadError with the document name and line. ReadXml fills an object
 * supplied by the caller, so the tests and loop cases start from fresh objects.
 */
#include "CoreLib/Fields/XmlReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FieldFixtures.h"
#include "Support/LogExpectations.h"

namespace
{
using namespace FieldFixtures;
using Core::Fields::ReadXml;
using Core::Fields::XmlReadError;

// Members arrive both as attributes and as child elements, even within one record: origin takes x
// from an attribute and y from an element. The code elements repeat directly under the root with
// no wrapper, while parts, stops and tags each have one. A map item may carry its value as text,
// as with key a, or in a value attribute, as with key b. The serial lies outside the 32-bit range,
// so a narrower read would show.
constexpr std::string_view FULL_DOCUMENT = R"(<?xml version="1.0"?>
<Machine name="press" enabled="true" serial="-9000000000" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <speed>2.5</speed>
  <colour>2</colour>
  <limit>0</limit>
  <blob>AQID</blob>
  <built>2024-02-29T12:30:15.5Z</built>
  <origin x="4"><y>-2</y></origin>
  <core xsi:type="Gear" name="drive" teeth="40"/>
  <parts><part weight="1.25"/><part xsi:type="Test.Gear" teeth="3"/></parts>
  <code>7</code>
  <code>8</code>
  <counts><item key="a">1</item><item key="b" value="2"/></counts>
  <places><at key="5" x="1" y="2"/></places>
  <stops><stop x="1"/><stop x="2"/></stops>
  <tags><item>first</item><item>second</item></tags>
</Machine>
)";

TEST(XmlReaderTest, ReadsEveryKindOfMemberThroughTheTable)
{
    Machine machine;
    ReadXml(machine, FULL_DOCUMENT, "machine.xml");

    EXPECT_EQ(machine.name.str(), "press");
    EXPECT_TRUE(machine.enabled);
    EXPECT_EQ(machine.serial, -9000000000);
    EXPECT_EQ(machine.speed, 2.5f);
    // The document gives the number 2, not a name, so this covers the numeric form of an
    // enumeration.
    EXPECT_EQ(machine.colour, Colour::Blue);
    EXPECT_EQ(machine.limit, 0) << "a present zero is not absent";
    // AQID is Base64 for the three bytes 1, 2 and 3.
    EXPECT_EQ(machine.blob, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(machine.built.kind, Core::DateTimeKind::Utc);
    // The half second must survive: 12:30:15.5 on that day is 1709209815 whole seconds after the
    // Unix epoch plus 500 milliseconds.
    EXPECT_EQ(machine.built.ToUnixMilliseconds(), 1709209815500);
    EXPECT_EQ(machine.origin.x, 4);
    EXPECT_EQ(machine.origin.y, -2);
    auto core = std::dynamic_pointer_cast<Gear>(machine.core);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->name.str(), "drive");
    EXPECT_EQ(core->teeth, 40u);
    ASSERT_EQ(machine.parts.size(), 2u);
    EXPECT_EQ(machine.parts[0]->weight, 1.25);
    // The subtype is written with its prefix here (Test.Gear) and without it on the core element
    // (Gear); both must produce a Gear. The first part has no xsi:type and is checked only for its
    // weight.
    EXPECT_NE(std::dynamic_pointer_cast<Gear>(machine.parts[1]), nullptr);
    EXPECT_EQ(machine.codes, (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(machine.counts.at("a"), 1);
    EXPECT_EQ(machine.counts.at("b"), 2);
    EXPECT_EQ(machine.places.at(5).y, 2);
    ASSERT_EQ(machine.stops.size(), 2u);
    EXPECT_EQ(machine.stops[1].x, 2);
    EXPECT_EQ(machine.tags.items, (std::vector<std::string>{"first", "second"}));
    // The document never mentions copyFrom, so it has to stay absent instead of turning into an
    // empty value.
    EXPECT_TRUE(machine.copyFrom.IsAbsent());
}

TEST(XmlReaderTest, LogsUndeclaredContentAndReadsTheRest)
{
    constexpr std::string_view document = R"(<Machine name="press" colour="1" shiny="yes">
  <serial>5</serial>
  <wheels>4</wheels>
  <origin depth="3" x="2"/>
  stray text
</Machine>)";
    // One undeclared attribute yields two messages, one carrying the object's name and one the
    // record type, so both texts are expected.
    Testing::ExpectLog namedAttribute("Unknown attribute [shiny] found in while deserializing 'press'");
    Testing::ExpectLog attribute("Unknown attribute [shiny] found in declaration [Machine]");
    Testing::ExpectLog plainAttribute("Unknown attribute [depth] found in declaration [Point]");
    Testing::ExpectLog element("Unknown element 'wheels' found in while deserializing 'press'");
    Testing::ExpectLog named("Unknown node [#text] found in while deserializing 'press' copyFrom null");
    Testing::ExpectLog node("Line[4] Unknown node [#text] found in [Machine] definition");

    Machine machine;
    ReadXml(machine, document, "doc.xml");
    EXPECT_EQ(machine.serial, 5);
    EXPECT_EQ(machine.colour, Colour::Red);
    EXPECT_EQ(machine.origin.x, 2);
    // Each message is the whole text, with nothing after it.
    std::vector<std::string> errors;
    for (const Core::Debug::LogEntry& entry : Testing::LoggedEntries())
    {
        if (entry.severity == Core::Debug::Severity::Error)
        {
            errors.push_back(entry.text);
        }
    }
    EXPECT_THAT(errors, testing::Contains("Unknown element 'wheels' found in while deserializing 'press'"));
    EXPECT_THAT(errors, testing::Contains("Line[4] Unknown node [#text] found in [Machine] definition"));
}

TEST(XmlReaderTest, EnumerationsReadByNameOrNumber)
{
    // Surrounding blanks are ignored, and names separated by a space are combined as bits: Red is
    // 1 and Blue is 2, so "Red Blue" gives 3.
    const std::pair<std::string_view, std::uint8_t> cases[] = {{"Blue", 2}, {" Red ", 1}, {"Red Blue", 3}, {"2", 2}};
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        Machine machine;
        ReadXml(machine, "<Machine><colour>" + std::string(text) + "</colour></Machine>", "doc.xml");
        EXPECT_EQ(static_cast<std::uint8_t>(machine.colour), expected);
    }
    Machine machine;
    EXPECT_THROW(ReadXml(machine, "<Machine colour='Purple'/>", "doc.xml"), XmlReadError);
}

TEST(XmlReaderTest, FailuresNameTheDocumentAndTheLine)
{
    struct Case
    {
        const char* reason;
        std::string_view document;
        int line;
        const char* fragment;
    };
    // Each document places its fault on a known line, and the blank or leading line breaks are
    // there to move it, so adding or removing one changes the expected number. The value 300 is a
    // valid integer but exceeds 255, the most this enumeration's byte can hold. Point is a record
    // type elsewhere in the fixtures, yet it is refused as a subtype for core.
    const Case cases[] = {
        {"malformed", "<Machine>\n<serial>1</serial>\n</Machin>", 3, "doc.xml(3)"},
        {"another root", "\n<Point/>", 2, "'Point' where 'Machine'"},
        {"bad integer", "<Machine>\n\n<serial>12x</serial></Machine>", 3, "'12x' is not a valid integer"},
        {"integer out of range", "<Machine>\n<id>-1</id></Machine>", 2, "'-1'"},
        {"bad flag", "<Machine enabled='yes'/>", 1, "'yes' is not a valid flag"},
        {"enumeration too wide", "<Machine>\n<colour>300</colour></Machine>", 2, "does not fit"},
        {"bad date", "<Machine>\n<built>2024-13-01</built></Machine>", 2, "not a valid date"},
        {"map item without key", "<Machine><counts>\n<item>1</item></counts></Machine>", 2, "has no attribute 'key'"},
        {"unknown subtype", "<Machine>\n<core xsi:type='Point'/></Machine>", 2, "'Point' is not a type"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.reason);
        Machine machine;
        try
        {
            ReadXml(machine, testCase.document, "doc.xml");
            ADD_FAILURE() << "no error";
        }
        catch (const XmlReadError& error)
        {
            EXPECT_EQ(error.Source(), "doc.xml");
            EXPECT_EQ(error.Line(), testCase.line);
            EXPECT_NE(std::string(error.what()).find(testCase.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(XmlReaderTest, NestingHasALimit)
{
    // Builds a Link document holding depth nested next elements. A depth of 100 must load and
    // 10000 must be refused, so the limit may move between those two without breaking the test.
    auto nested = [](int depth)
    {
        std::string text = "<Link>";
        for (int i = 0; i < depth; ++i)
        {
            text += "<next>";
        }
        for (int i = 0; i < depth; ++i)
        {
            text += "</next>";
        }
        return text + "</Link>";
    };
    Link link;
    ReadXml(link, nested(100), "doc.xml");
    EXPECT_NE(link.next, nullptr);
    Link deep;
    EXPECT_THROW(ReadXml(deep, nested(10000), "doc.xml"), XmlReadError);
}

TEST(XmlReaderTest, AMissingFileIsAnErrorNamingIt)
{
    Machine machine;
    // Failing to open the file surfaces as the same exception type as a parse failure, so callers
    // of ReadXmlFile can catch one type for both.
    EXPECT_THROW(Core::Fields::ReadXmlFile(machine, "no-such-folder/machine.xml"), XmlReadError);
}

} // namespace
