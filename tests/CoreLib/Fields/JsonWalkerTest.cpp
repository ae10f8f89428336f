/*
 * Writes records as JSON, reads them back, and checks what the reader does with incomplete, wrong
 * and randomly damaged text. FullMachine supplies one document with a value for nearly every
 * storage kind; the round-trip test compares it in detail and the damage test uses it as its
 * starting text. Account, which holds further accounts and a member marked SECRET, serves the
 * masking tests. Input errors are expected as JsonError carrying the path to the bad value, while
 * undeclared members are only logged.
 */
#include "CoreLib/Fields/JsonWalker.h"

#include <gtest/gtest.h>

#include "FieldFixtures.h"
#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Fields;
using namespace FieldFixtures;

struct Account : Core::Record
{
    QUARRIN_RECORD(Account)
    Core::RecordText user;
    Core::RecordText token;
    std::vector<std::shared_ptr<Account>> linked;
};

QUARRIN_DEFINE_RECORD(Account, "Test.Account", void,
                      {Field<&Account::user>("user", 1), Field<&Account::token>("token", 2, SECRET),
                       Field<&Account::linked>("linked", 3)})

std::shared_ptr<Machine> FullMachine()
{
    auto machine = std::make_shared<Machine>();
    machine->name = "press";
    machine->enabled = true;
    // Too large for 32 bits, so a reader that goes through int would lose it; the id below is
    // likewise above the signed 32-bit range.
    machine->serial = -9'000'000'000;
    machine->speed = 0.1f;
    machine->colour = Colour::Blue;
    machine->limit = 12;
    machine->blob = std::vector<std::uint8_t>{0, 1, 2, 250};
    // The last seven digits, 0421234, are the fraction of a second, so the text needs all seven
    // decimals to bring the ticks back.
    machine->built = {638448087090421234, Core::DateTimeKind::Utc};
    machine->origin.x = 3;
    auto gear = std::make_shared<Gear>();
    gear->name = "cog";
    gear->teeth = 40;
    // The member is declared as a Part but holds a Gear, which makes the writer name the type in
    // the text. The same object also goes into parts after a plain Part.
    machine->core = gear;
    machine->parts = {std::make_shared<Part>(), gear};
    machine->codes = {5, -6};
    machine->counts["a"] = 1;
    // JSON keys are text, so this negative integer key has to be written as a string and parsed
    // back.
    machine->places[-4].y = 8;
    machine->stops.resize(2);
    machine->tags.items = {"x", "y"};
    machine->id = 4'000'000'000u;
    return machine;
}

TEST(JsonWalkerTest, WritesAndReadsBackEveryStorageKind)
{
    const std::shared_ptr<Machine> original = FullMachine();
    const std::string json = WriteJson(*original);
    const auto copy = ReadJsonAs<Machine>(json);

    // Writing the copy again compares every written member at once, including those without a
    // check of their own below.
    EXPECT_EQ(WriteJson(*copy), json);
    EXPECT_EQ(copy->name.str(), "press");
    EXPECT_TRUE(copy->copyFrom.IsAbsent());
    EXPECT_EQ(copy->serial, original->serial);
    EXPECT_EQ(copy->speed, 0.1f);
    EXPECT_EQ(copy->colour, Colour::Blue);
    EXPECT_EQ(copy->blob, original->blob);
    EXPECT_EQ(copy->built.ticks, original->built.ticks);
    EXPECT_EQ(copy->built.kind, Core::DateTimeKind::Utc);
    ASSERT_NE(std::dynamic_pointer_cast<Gear>(copy->core), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Gear>(copy->parts[1])->teeth, 40u);
    EXPECT_EQ(copy->places.at(-4).y, 8);
    EXPECT_EQ(copy->id, 4'000'000'000u);
    // The comma shows that the number ends there: a float widened to double would be written as
    // 0.10000000149 and so on.
    EXPECT_NE(json.find("\"speed\":0.1,"), std::string::npos);
    EXPECT_NE(json.find("\"$type\":\"Test.Gear\""), std::string::npos);
    EXPECT_NE(json.find("\"copyFrom\":null"), std::string::npos);
}

TEST(JsonWalkerTest, MasksSecretsAtAnyDepth)
{
    Account account;
    account.user = "ann";
    account.token = "s3cret";
    auto linked = std::make_shared<Account>();
    linked->token = "inner";
    account.linked.push_back(linked);

    // The inner token sits in a list inside the outer record, so the option must be passed down
    // through both.
    const std::string masked = WriteJson(account, {.indent = 2, .maskSecrets = true});
    EXPECT_EQ(masked.find("s3cret"), std::string::npos);
    EXPECT_EQ(masked.find("inner"), std::string::npos);
    EXPECT_NE(masked.find("\"ann\""), std::string::npos);
    EXPECT_NE(WriteJson(account).find("s3cret"), std::string::npos);
}

TEST(JsonWalkerTest, ValuesNestRecordsWithTheirSecrets)
{
    auto account = std::make_shared<Account>();
    account->token = "s3cret";
    auto list = std::make_shared<Core::ValueList>(Core::ValueList{std::int64_t{-2}, 0.5f, true, Core::Value()});
    auto map = std::make_shared<Core::ValueMap>();
    (*map)["list"] = list;
    (*map)["account"] = account;
    // The record keeps its field table inside an untyped value, so its token is still known to be
    // secret. Map entries come out in the order they were inserted.
    EXPECT_EQ(WriteJson(Core::Value(map), {.maskSecrets = true}),
              R"({"list":[-2,0.5,true,null],"account":{"user":null,"token":"***","linked":[]}})");
}

TEST(JsonWalkerTest, ReadingKeepsMembersTheTextLeavesOut)
{
    Machine machine;
    machine.serial = 7;
    ReadJson(machine, R"({"name":"lathe","limit":null})");
    EXPECT_EQ(machine.name.str(), "lathe");
    EXPECT_EQ(machine.serial, 7);
    EXPECT_FALSE(machine.limit.has_value());

    const Testing::ExpectLog expected("has no member 'unknown'");
    // The unknown member comes first, so enabled is set only if reading goes on after the log
    // entry.
    ReadJson(machine, R"({"unknown":1,"enabled":true})");
    EXPECT_TRUE(machine.enabled);
}

TEST(JsonWalkerTest, BadTextNamesThePath)
{
    struct Case
    {
        const char* json;
        const char* fragment;
    };
    // Each fragment starts with the path to the value: a dot before a member, brackets around a
    // list index or map key, and (root) for the document itself.
    const Case cases[] = {
        {"{", "malformed JSON"},
        {R"({"serial":"x"})", "serial: expected an integer"},
        {R"({"id":-1})", "id: -1 does not fit"},
        {R"({"parts":[{"weight":true}]})", "parts[0].weight: expected a number"},
        {R"({"core":{"$type":"Test.Point"}})", "core: \"Test.Point\" is not a type"},
        {R"({"built":"2024-13-01T00:00:00"})", "built: '2024-13-01T00:00:00' is not a date"},
        {R"({"places":{"a":{}}})", "places[a]: 'a' is not a key"},
        {"[1]", "(root): expected an object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        Machine machine;
        try
        {
            ReadJson(machine, c.json);
            // Without this, text that is wrongly accepted would pass unnoticed. It records a
            // failure and does not throw, so the catch below is not involved.
            ADD_FAILURE() << "no error";
        }
        catch (const JsonError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(JsonWalkerTest, InvalidTextCannotBeWritten)
{
    Account account;
    // The byte 0xFF never occurs in UTF-8. The space after it also ends the hex escape, which
    // would otherwise take in the b as another digit.
    account.user = "bad \xFF byte";
    EXPECT_THROW(WriteJson(account), JsonError);
}

} // namespace

namespace
{
TEST(JsonWalkerTest, DamagedTextReadsOrFailsCleanly)
{
    // Every damaged copy of a good document either reads or throws JsonError; under the sanitizers this also
    // shows any read out of range. Undeclared members that damage creates are logged.
    const std::string good = WriteJson(*FullMachine());
    const Testing::ExpectLog skipped("has no member", 0);
    // The fixed seed gives the same 2000 documents on every run, so a failure can be repeated. The
    // shift drops the low bits, which repeat after few steps in such a generator.
    std::uint32_t seed = 99;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    constexpr std::string_view NOISE = "{}[]\",:0-9.eE nulltrue\\";
    for (int round = 0; round < 2000; ++round)
    {
        std::string damaged = good;
        const std::uint32_t edits = 1 + next() % 3;
        for (std::uint32_t i = 0; i < edits; ++i)
        {
            // The right side of an assignment is evaluated first, so the character is drawn before
            // the position. Changing the order of draws changes every later document.
            damaged[next() % damaged.size()] = NOISE[next() % NOISE.size()];
        }
        if (next() % 4 == 0)
        {
            // Cutting comes after the edits because it can leave no text at all, and the edits
            // take a remainder by the size.
            damaged.resize(next() % damaged.size());
        }
        Machine machine;
        try
        {
            // Only JsonError is caught; any other exception leaves the loop and fails the test.
            ReadJson(machine, damaged);
        }
        catch (const JsonError&)
        {
        }
    }
}
} // namespace
