/*
 * Pins the binary format byte by byte, in both directions, with protobuf headers of field number
 * times eight plus wire type. Most tests encode a record, compare it with literal bytes and decode
 * those again through Read; others feed hand-made bytes to reach forms the writer does not
 * produce, or input that must raise WireError. Sample covers plain members, Shape and Envelope
 * cover subtypes under an abstract and a concrete root, Stamp covers dates and Tuning covers maps.
 * B, Cat and VarintLength only help to build bytes.
 */
#include "CoreLib/Fields/Wire.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Fields;
using Bytes = std::vector<std::uint8_t>;

enum class Colour : std::int32_t
{
    None = 0,
    Red = 1,
};

// One byte wide, so the reader has a range to enforce: 255 is taken and 256 is refused.
enum class Path : std::uint8_t
{
    None = 0,
};

struct Sample : Core::Record
{
    QUARRIN_RECORD(Sample)
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    std::uint32_t u32 = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    Core::RecordText text;
    Core::RecordBytes bytes;
    // Presence is kept apart from the value: an optional holding zero is written, while a plain
    // zero member is not.
    std::optional<std::int32_t> maybe;
    std::vector<std::int32_t> ints;
    // Sample contains itself, which lets the nesting tests go to any depth and even build a cycle.
    std::shared_ptr<Sample> child;
    std::vector<std::shared_ptr<Sample>> children;
    Colour colour = Colour::None;
    Path path = Path::None;
    // Registered with number 0, which keeps the member in the field table but off the wire.
    std::int32_t local = 0;
};

QUARRIN_DEFINE_RECORD(Sample, "Test.Sample", void,
                      {Field<&Sample::i32>("i32", 1), Field<&Sample::i64>("i64", 2), Field<&Sample::u32>("u32", 3),
                       Field<&Sample::flag>("flag", 4), Field<&Sample::f>("f", 5), Field<&Sample::d>("d", 6),
                       Field<&Sample::text>("text", 7), Field<&Sample::bytes>("bytes", 8),
                       Field<&Sample::maybe>("maybe", 10), Field<&Sample::ints>("ints", 11),
                       Field<&Sample::child>("child", 12), Field<&Sample::children>("children", 13),
                       Field<&Sample::colour>("colour", 14), Field<&Sample::path>("path", 15),
                       Field<&Sample::local>("local", 0)})

// An abstract root whose kinds travel under include tags, like the definitions.
struct Shape : Core::Record
{
    QUARRIN_RECORD(Shape)
    Core::RecordText name;
    std::vector<std::string> tags;
    std::int32_t id = 0;

    // Being pure virtual, this keeps the reader from making a Shape, so it must learn the kind
    // before it can store a base field.
    virtual int Corners() const = 0;
};

struct Circle : Shape
{
    QUARRIN_RECORD(Circle)
    std::int32_t radius = 0;
    int Corners() const override { return 0; }
};

struct Square : Shape
{
    QUARRIN_RECORD(Square)
    std::int32_t side = 0;
    int Corners() const override { return 4; }
};

// Derives from a kind without an include of its own, so no writer accepts it.
struct Ellipse : Circle
{
    QUARRIN_RECORD(Ellipse)
};

// Include tags share the number space of Shape's own fields and must differ from them. A subtype's
// members travel inside its include, so radius and side can use 1 although name does too.
QUARRIN_DEFINE_RECORD(Shape, "Test.Shape", void,
                      {Field<&Shape::name>("name", 1), Field<&Shape::tags>("tags", 3), Field<&Shape::id>("id", 5)},
                      {{101, &Circle::StaticType}, {102, &Square::StaticType}})
QUARRIN_DEFINE_RECORD(Circle, "Test.Circle", Shape, {Field<&Circle::radius>("radius", 1)})
QUARRIN_DEFINE_RECORD(Square, "Test.Square", Shape, {Field<&Square::side>("side", 1)})
QUARRIN_DEFINE_RECORD(Ellipse, "Test.Ellipse", Circle, {})

// A concrete root with a header, like the messages.
struct Envelope : Core::Record
{
    QUARRIN_RECORD(Envelope)
    Core::RecordText kind = "Test.Envelope";
    std::int32_t version = 0;
};

struct Letter : Envelope
{
    // Replaces the kind set by the base, which lets a test tell whether a letter kept its own
    // header or received one from a plain envelope.
    QUARRIN_RECORD(Letter)
    Letter() { kind = "Test.Letter"; }
    std::vector<std::int64_t> lines;
};

QUARRIN_DEFINE_RECORD(Envelope, "Test.Envelope", void,
                      {Field<&Envelope::kind>("kind", 1), Field<&Envelope::version>("version", 2)},
                      {{10, &Letter::StaticType}})
QUARRIN_DEFINE_RECORD(Letter, "Test.Letter", Envelope, {Field<&Letter::lines>("lines", 1)})

struct Stamp : Core::Record
{
    QUARRIN_RECORD(Stamp)
    Core::DateTime when;
};

QUARRIN_DEFINE_RECORD(Stamp, "Test.Stamp", void, {Field<&Stamp::when>("when", 1)})

template <typename K, typename V>
using Map = tsl::ordered_map<K, V>;

struct Tuning : Core::Record
{
    QUARRIN_RECORD(Tuning)
    Map<std::string, std::string> variables;
    Map<std::int32_t, Map<std::int32_t, Map<std::int64_t, std::int64_t>>> lookup;
    Map<std::string, std::vector<std::string>> names;
    Map<std::int32_t, std::int64_t> mistrust;
    Map<std::int32_t, std::shared_ptr<Sample>> samples;
    // The value type is abstract, so an entry without a value cannot be filled with a default
    // record.
    Map<std::int32_t, std::shared_ptr<Shape>> shapes;
};

// With WIRE_PAIR_RECORD an entry writes its key and value even when zero, and a repeated key is an
// error. Without it zeros are left out and a later entry replaces an earlier one.
// WIRE_SKIP_EMPTY_TEXT leaves out an empty value but keeps the key.
QUARRIN_DEFINE_RECORD(Tuning, "Test.Tuning", void,
                      {Field<&Tuning::variables>("variables", 1, WIRE_SKIP_EMPTY_TEXT),
                       Field<&Tuning::lookup>("lookup", 2, WIRE_PAIR_RECORD),
                       Field<&Tuning::names>("names", 9, WIRE_PAIR_RECORD), Field<&Tuning::mistrust>("mistrust", 10),
                       Field<&Tuning::samples>("samples", 11), Field<&Tuning::shapes>("shapes", 12)})

int VarintLength(std::size_t value)
{
    WireOutput out;
    out.Varint(value);
    return int(out.Data().size());
}

Bytes B(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
    {
        out.push_back(std::uint8_t(b));
    }
    return out;
}

Bytes Cat(Bytes a, const Bytes& b)
{
    // The first argument is a copy, so the caller's bytes stay as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

template <typename T>
std::shared_ptr<T> Read(const Bytes& bytes)
{
    // The cast is unchecked and relies on Decode throwing when the record is not a T, as the
    // Circle read as a Square below shows.
    return std::static_pointer_cast<T>(Wire::Decode(T::StaticType(), bytes));
}

TEST(WireTest, OutputsKeepTheirOwnBytes)
{
    // A long message first leaves the thread's working buffer long and full of its bytes.
    Sample big;
    big.text.Set(std::string(100'000, 'x'));
    const Bytes first = Wire::Encode(big);
    // One header byte, three bytes for the length 100,000, which needs 17 bits at seven per byte,
    // and the text itself.
    ASSERT_EQ(first.size(), 100'004u);
    Sample small;
    small.i32 = 5;
    EXPECT_EQ(Wire::Encode(small), B({0x08, 0x05}));

    // Outputs side by side: one writes into the working buffer, the other into its own.
    WireOutput outer;
    outer.Varint(1);
    {
        WireOutput inner;
        // The inner output is used while the outer one is unfinished. If both wrote into the same
        // buffer, the 2 would end up among the outer bytes.
        inner.Varint(2);
        EXPECT_EQ(inner.Take(), B({0x02}));
    }
    outer.Varint(3);
    EXPECT_EQ(outer.Take(), B({0x01, 0x03}));
    // The first result must still be whole after the buffer was used again, so it cannot be a view
    // into it.
    EXPECT_EQ(Wire::Encode(big), first);
}

TEST(WireTest, Int32MembersTravelSignExtended)
{
    // The negative values lie at or next to powers of two where a varint's seven-bit groups end,
    // such as -16,384 at 14 bits and -268,435,457 just past 28.
    for (const std::int32_t value :
         {-1, -2, -128, -129, -16'384, -2'097'153, -268'435'456, -268'435'457, std::numeric_limits<std::int32_t>::min(),
          1, 300, std::numeric_limits<std::int32_t>::max()})
    {
        SCOPED_TRACE(value);
        Sample sample;
        sample.i32 = value;
        WireOutput expected;
        expected.Header(1, WireType::Varint);
        // Widening to 64 bits before dropping the sign fills the upper half with ones, so a
        // negative int32 takes ten bytes.
        expected.Varint(std::uint64_t(std::int64_t{value}));
        const Bytes written = Wire::Encode(sample);
        EXPECT_EQ(written, expected.Take());
        EXPECT_EQ(Read<Sample>(written)->i32, value);
    }
}

TEST(WireTest, WritesScalarsByTheZeroTest)
{
    struct Case
    {
        const char* what;
        std::function<void(Sample&)> fill;
        Bytes bytes;
    };
    // A plain number is left out when it compares equal to zero. Negative zero does, so its sign
    // is lost; NaN does not, so it is written. Text, bytes, optionals and records go by presence
    // instead, so an empty one still gives a header and a zero length.
    const Case cases[] = {
        {"nothing set", [](Sample&) {}, {}},
        {"int32 -1 takes ten bytes", [](Sample& s) { s.i32 = -1; },
         B({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"int64 -1 the same", [](Sample& s) { s.i64 = -1; },
         B({0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"uint32 unchanged", [](Sample& s) { s.u32 = 4294967295u; }, B({0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"true", [](Sample& s) { s.flag = true; }, B({0x20, 0x01})},
        {"negative zero float skipped", [](Sample& s) { s.f = -0.0f; }, {}},
        {"NaN float written", [](Sample& s) { s.f = std::numeric_limits<float>::quiet_NaN(); },
         B({0x2D, 0x00, 0x00, 0xC0, 0x7F})},
        {"double", [](Sample& s) { s.d = 1.0; }, B({0x31, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"empty text written", [](Sample& s) { s.text = ""; }, B({0x3A, 0x00})},
        {"empty bytes written", [](Sample& s) { s.bytes.emplace(); }, B({0x42, 0x00})},
        {"optional zero written", [](Sample& s) { s.maybe = 0; }, B({0x50, 0x00})},
        {"list items unpacked, zero included", [](Sample& s) { s.ints = {0, -1}; },
         B({0x58, 0x00, 0x58, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"empty list writes nothing", [](Sample& s) { s.ints = {}; }, {}},
        {"empty record written", [](Sample& s) { s.child = std::make_shared<Sample>(); }, B({0x62, 0x00})},
        {"enum as its integer", [](Sample& s) { s.colour = Colour::Red; }, B({0x70, 0x01})},
        {"member without a number does not travel", [](Sample& s) { s.local = 9; }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sample sample;
        c.fill(sample);
        const Bytes& expected = c.bytes;
        const Bytes bytes = Wire::Encode(sample);
        EXPECT_EQ(bytes, expected);
        const auto back = Read<Sample>(bytes);
        // Bytes are compared rather than members because NaN is not equal to itself and local does
        // not come back.
        EXPECT_EQ(Wire::Encode(*back), bytes);
    }
}

TEST(WireTest, DateTimeBodies)
{
    using Core::DateTime;
    const std::int64_t day = DateTime::TICKS_PER_DAY;
    struct Case
    {
        std::int64_t ticks;
        Bytes body;
    };
    // Field 1 holds the distance from 1970 in zigzag form, field 2 the unit: none for days, 1
    // hours, 3 seconds, 5 ticks, and 15 for the two ends of the range. The largest unit that
    // divides evenly is used: 61 seconds is no whole number of minutes, so it becomes 122, or
    // 0x7A, with unit 3. One day before 1970 is -1, which zigzag turns into 1.
    const Case cases[] = {
        {DateTime::EPOCH_TICKS, {}},
        {0, B({0x08, 0x01, 0x10, 0x0F})},
        {DateTime::MAX_TICKS, B({0x08, 0x02, 0x10, 0x0F})},
        {DateTime::EPOCH_TICKS + 18262 * day, B({0x08, 0xAC, 0x9D, 0x02})},
        {DateTime::EPOCH_TICKS + 18262 * day + day / 2, B({0x08, 0xB8, 0xC0, 0x35, 0x10, 0x01})},
        {DateTime::EPOCH_TICKS - day, B({0x08, 0x01})},
        {DateTime::EPOCH_TICKS + 2 * day, B({0x08, 0x04})},
        {DateTime::EPOCH_TICKS + 61 * DateTime::TICKS_PER_SECOND, B({0x08, 0x7A, 0x10, 0x03})},
        {DateTime::EPOCH_TICKS - day / 24, B({0x08, 0x01, 0x10, 0x01})},
        {DateTime::EPOCH_TICKS + 3, B({0x08, 0x06, 0x10, 0x05})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        WireOutput out;
        WriteDateTimeBody(out, DateTime{c.ticks});
        EXPECT_EQ(out.Data(), c.body);
        WireInput in(c.body);
        EXPECT_EQ(ReadDateTimeBody(in).ticks, c.ticks);
    }
}

TEST(WireTest, DateTimeMembersAreAlwaysWritten)
{
    Stamp stamp;
    // A new stamp has zero ticks, the lowest date, which is sent as -1 with unit 15.
    EXPECT_EQ(Wire::Encode(stamp), B({0x0A, 0x04, 0x08, 0x01, 0x10, 0x0F}));
    stamp.when.ticks = Core::DateTime::EPOCH_TICKS;
    // The body is empty at 1970, but the header must stay: if the field were missing, the reader
    // would leave the member at zero ticks, the year 1.
    EXPECT_EQ(Wire::Encode(stamp), B({0x0A, 0x00}));
    // Sent as a 64-bit field, the ticks since 1970 unscaled.
    EXPECT_EQ(Read<Stamp>(B({0x09, 0x0A, 0, 0, 0, 0, 0, 0, 0}))->when.ticks, Core::DateTime::EPOCH_TICKS + 10);
}

TEST(WireTest, RefusesDateTimesOutsideTheFormat)
{
    // The range must be checked before multiplying. The fourth body is 64,190,944 days, whose
    // ticks pass 64 bits and would wrap round to a date about 382 years after 1970. The last
    // decodes to the lowest 64-bit integer, which cannot be scaled to days either.
    const Bytes bodies[] = {
        B({0x10, 0x06}),                                                       // scale 6
        B({0x08, 0x04, 0x10, 0x0F}),                                           // marker 2
        B({0x18, 0x03}),                                                       // kind 3
        B({0x08, 0xC0, 0xE7, 0x9B, 0x3D}),                                     // 64 million days: after 9999
        B({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), // overflows the ticks
    };
    for (const Bytes& body : bodies)
    {
        WireInput in(body);
        EXPECT_THROW(ReadDateTimeBody(in), WireError);
    }
}

TEST(WireTest, ReadsEveryAcceptedFormOfAField)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<void(const Sample&)> check;
    };
    // Repeated fields follow their kind: scalars are replaced, bytes and lists grow, and records
    // merge, so the two child messages give one child with i32 5 and i64 6. Numbers may also
    // arrive in another wire type, as 0x3F800000 in a fixed32, which is 1.0 for a double.
    const Case cases[] = {
        {"last scalar wins", B({0x08, 0x01, 0x08, 0x02}), [](const Sample& s) { EXPECT_EQ(s.i32, 2); }},
        {"int32 from fixed32", B({0x0D, 0xFF, 0xFF, 0xFF, 0xFF}), [](const Sample& s) { EXPECT_EQ(s.i32, -1); }},
        {"double from fixed32", B({0x35, 0x00, 0x00, 0x80, 0x3F}), [](const Sample& s) { EXPECT_EQ(s.d, 1.0); }},
        {"bytes append", B({0x42, 0x01, 0x0A, 0x42, 0x01, 0x0B}),
         [](const Sample& s) { EXPECT_EQ(s.bytes, Bytes({0x0A, 0x0B})); }},
        {"list unpacked then packed", B({0x58, 0x01, 0x5A, 0x02, 0x02, 0x03, 0x58, 0x04}),
         [](const Sample& s) { EXPECT_EQ(s.ints, std::vector<std::int32_t>({1, 2, 3, 4})); }},
        {"sub-message merges", B({0x62, 0x02, 0x08, 0x05, 0x62, 0x02, 0x10, 0x06}),
         [](const Sample& s)
         {
             // A failed assertion returns only from this lambda, which is enough to keep the null
             // child from being used below.
             ASSERT_TRUE(s.child);
             EXPECT_EQ(s.child->i32, 5);
             EXPECT_EQ(s.child->i64, 6);
         }},
        {"sub-message as a group", B({0x63, 0x08, 0x05, 0x64}), [](const Sample& s) { EXPECT_EQ(s.child->i32, 5); }},
        {"unknown fields of every wire type skipped",
         B({0xF8, 0x01, 0x05, 0xF9, 0x01, 0,    0,    0,    0,    0, 0, 0, 0, 0xFA, 0x01, 0x01,
            0x00, 0xFB, 0x01, 0x08, 0x01, 0xFC, 0x01, 0xFD, 0x01, 0, 0, 0, 0, 0x08, 0x07}),
         [](const Sample& s) { EXPECT_EQ(s.i32, 7); }},
        // A varint with ten bytes or more left is read in place, one nearer the end with the
        // end checked at every byte: both read alike.
        {"multi-byte varints in place and near the end",
         B({0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x08, 0x07, 0x18, 0x80, 0x80, 0x80, 0x80,
            0x08}),
         [](const Sample& s)
         {
             EXPECT_EQ(s.i64, -1);
             EXPECT_EQ(s.i32, 7);
             // Four bytes without payload, then 8 shifted left by 28 bits.
             EXPECT_EQ(s.u32, 0x8000'0000u);
         }},
        {"tenth byte beyond the top bit",
         B({0x10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F, 0x08, 0x07}),
         [](const Sample& s)
         {
             // Nine groups fill 63 bits, so only the lowest bit of the tenth byte has a place; the
             // rest of 0x7F is dropped without an error.
             EXPECT_EQ(s.i64, std::numeric_limits<std::int64_t>::min());
             EXPECT_EQ(s.i32, 7);
         }},
        {"enums come as they are", B({0x70, 0x07, 0x78, 0xFF, 0x01}),
         [](const Sample& s)
         {
             // No enumerator has the value 7. The reader checks only that the number fits the
             // underlying type, so values from a newer sender are kept.
             EXPECT_EQ(std::int32_t(s.colour), 7);
             EXPECT_EQ(std::uint8_t(s.path), 255);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.check(*Read<Sample>(c.bytes));
    }
}

TEST(WireTest, RefusesMalformedInput)
{
    // Several cases miss the limit by one: 0x80 four times and then 0x08 is 2 to the 31st, and the
    // ten-byte one is -2,147,483,649. The double under float overflow is 2 to the 368th, finite
    // but far above the float range. In the last case the borrowed bytes would give a valid int32,
    // so only the child's own end can stop the read.
    const std::pair<const char*, Bytes> cases[] = {
        {"cut inside a varint", B({0x08, 0xFF})},
        {"cut inside a length", B({0x3A, 0x05, 0x61})},
        {"huge length", B({0x3A, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"text as varint", B({0x38, 0x01})},
        {"float as varint", B({0x28, 0x01})},
        {"flag of 2", B({0x20, 0x02})},
        {"int32 too large", B({0x08, 0x80, 0x80, 0x80, 0x80, 0x08})},
        {"byte enum of 256", B({0x78, 0x80, 0x02})},
        {"float overflow", B({0x29, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F - 0x70 + 0x47})},
        {"field number 0", B({0x00, 0x01})},
        {"wire type 6", B({0x0E})},
        {"group left open", B({0xFB, 0x01, 0x08, 0x01})},
        {"end of a group never opened", B({0x0C})},
        {"eleven-byte varint", B({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"int32 below its range in ten bytes", B({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        // The bytes after the child's body would complete its varint; they are no part of it.
        {"child ending inside a varint",
         B({0x62, 0x05, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x10, 0x01})},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        EXPECT_THROW(Read<Sample>(bytes), WireError);
    }
}

TEST(WireTest, NestingStopsAt256Levels)
{
    // Opens all groups first and closes them after, so the depth equals the count.
    auto nested = [](int depth, std::uint8_t header, std::uint8_t endHeader)
    {
        Bytes bytes;
        for (int i = 0; i < depth; ++i)
        {
            bytes.push_back(header);
        }
        for (int i = 0; i < depth; ++i)
        {
            bytes.push_back(endHeader);
        }
        return bytes;
    };
    // Groups of a known member and of an unknown one, read and skipped.
    EXPECT_NO_THROW(Read<Sample>(nested(256, 0x63, 0x64)));
    // One level more than the accepted 256, which fixes the limit exactly.
    EXPECT_THROW(Read<Sample>(nested(257, 0x63, 0x64)), WireError);
    EXPECT_THROW(Read<Sample>(nested(100'000, 0x63, 0x64)), WireError);
    EXPECT_THROW(Read<Sample>(nested(100'000, 0xFB, 0xFC)), WireError);

    // Length-delimited children 100,000 deep: the lengths from the inside out, then the headers.
    std::vector<std::size_t> lengths{0};
    for (int i = 1; i < 100'000; ++i)
    {
        // Each level adds its header byte, its length bytes and what it encloses: 0, 2, 4 and so
        // on up to 128, then 131, because 128 needs two length bytes.
        lengths.push_back(1 + std::size_t(VarintLength(lengths.back())) + lengths.back());
    }
    WireOutput deep;
    for (auto length = lengths.rbegin(); length != lengths.rend(); ++length)
    {
        deep.Header(12, WireType::Length);
        deep.Varint(*length);
    }
    // The depth must be refused while descending; following 100,000 levels by recursion could
    // exhaust the stack.
    EXPECT_THROW(Read<Sample>(deep.Data()), WireError);

    // A record that contains itself cannot be written.
    auto loop = std::make_shared<Sample>();
    // The writer has no end to reach here, so the depth limit is what stops it.
    loop->child = loop;
    EXPECT_THROW(Wire::Encode(*loop), WireError);
    // A shared_ptr cycle keeps itself alive, so it is cut by hand to free the record.
    loop->child.reset();
}

TEST(WireTest, SubtypesTravelUnderTheirIncludeFirst)
{
    Circle circle;
    circle.name = "gold";
    circle.tags = {"a"};
    circle.id = 5;
    // Tag 101 with wire type 2 is 810, the varint AA 06. Its body is empty because radius is zero,
    // yet it must be written to name the kind. The base fields follow in the order of their
    // numbers.
    const Bytes bytes = B({0xAA, 0x06, 0x00, 0x0A, 0x04, 0x67, 0x6F, 0x6C, 0x64, 0x1A, 0x01, 0x61, 0x28, 0x05});
    EXPECT_EQ(Wire::Encode(circle), bytes);

    const auto back = Read<Shape>(bytes);
    ASSERT_TRUE(back);
    // Read as a Shape, the record must be a Circle; types are compared by the address of their one
    // description.
    EXPECT_EQ(&back->Type(), &Circle::StaticType());
    EXPECT_EQ(back->name, "gold");
    EXPECT_EQ(Wire::Encode(*back), bytes);

    // The abstract root cannot be made from a base field that comes before the include,
    // nor from a message without include, but an existing record takes them.
    const Bytes nameFirst = B({0x0A, 0x01, 0x67, 0xAA, 0x06, 0x00});
    EXPECT_THROW(Read<Shape>(nameFirst), WireError);
    EXPECT_THROW(Read<Shape>(B({0x28, 0x05})), WireError);
    EXPECT_THROW(Read<Shape>({}), WireError);
    Circle existing;
    // The record already exists, so nothing has to be made and the name can be stored before the
    // include arrives.
    Wire::DecodeInto(existing, nameFirst);
    EXPECT_EQ(existing.name, "g");

    // The same include twice reads into one record; another kind after it fails.
    const auto twice = Read<Circle>(B({0xAA, 0x06, 0x02, 0x08, 0x03, 0xAA, 0x06, 0x00, 0x28, 0x01}));
    // The second include has an empty body and must not reset the radius read from the first.
    EXPECT_EQ(twice->radius, 3);
    EXPECT_THROW(Read<Shape>(B({0xAA, 0x06, 0x00, 0xB2, 0x06, 0x00})), WireError);
    // A record of the wrong kind for what was asked.
    EXPECT_THROW(Read<Square>(bytes), WireError);
    // A class without an include of its own is refused by the writer of its parent kind.
    EXPECT_THROW(Wire::Encode(Ellipse()), WireError);
}

TEST(WireTest, HeaderBeforeIncludeIsCarriedOver)
{
    // Header first: a plain envelope is made, then moved into the letter with what it held.
    const auto carried = Read<Envelope>(B({0x10, 0x07, 0x52, 0x02, 0x08, 0x09}));
    // Version 7 arrives while the record is still an Envelope; tag 10 then asks for a Letter. This
    // check also makes the static_cast further down valid.
    ASSERT_EQ(&carried->Type(), &Letter::StaticType());
    EXPECT_EQ(carried->version, 7);
    // The new letter's constructor set its own kind, and carrying over the old header replaces it,
    // although the sender never wrote a kind.
    EXPECT_EQ(carried->kind, "Test.Envelope");
    EXPECT_EQ(static_cast<const Letter&>(*carried).lines, std::vector<std::int64_t>({9}));

    // Include first: the letter keeps its own kind, and the written form starts with the include.
    Letter letter;
    const Bytes written = Wire::Encode(letter);
    // The include is present though lines is empty, 0x0B is the eleven characters of the kind, and
    // version is left out as zero.
    EXPECT_EQ(written, Cat(B({0x52, 0x00, 0x0A, 0x0B}), Bytes(letter.kind.str().begin(), letter.kind.str().end())));
    EXPECT_EQ(Read<Envelope>(written)->kind, "Test.Letter");

    // No include: the root itself; an unknown include tag is skipped.
    EXPECT_EQ(&Read<Envelope>({})->Type(), &Envelope::StaticType());
    // Tag 11 belongs to no field or include. Envelope can be created, so unlike Shape an empty or
    // unknown message still gives a record.
    EXPECT_EQ(&Read<Envelope>(B({0x5A, 0x00}))->Type(), &Envelope::StaticType());
}

TEST(WireTest, MapsInBothStyles)
{
    Tuning tuning;
    tuning.lookup[1][2][3] = 4;
    tuning.lookup[0][0][0] = 0;
    // Indexing alone inserts the key with an empty inner map, which must survive the round trip as
    // an entry with a key only.
    tuning.lookup[5];
    tuning.mistrust[7] = 0;
    tuning.mistrust[0] = 5;
    tuning.variables["A"] = "";
    tuning.names["R"] = {"a", "b"};
    const Bytes bytes = Wire::Encode(tuning);
    // Members follow their field numbers, not the order they were filled in, while entries keep
    // insertion order: 1, 0, 5 in lookup. In mistrust the entry for 7 lacks its zero value and the
    // entry for 0 lacks its key.
    const Bytes expected = B({
        0x0A, 0x03, 0x0A, 0x01, 0x41,                                                       // A with no value
        0x12, 0x0C, 0x08, 0x01, 0x12, 0x08, 0x08, 0x02, 0x12, 0x04, 0x08, 0x03, 0x10, 0x04, // {1: {2: {3: 4}}}
        0x12, 0x0C, 0x08, 0x00, 0x12, 0x08, 0x08, 0x00, 0x12, 0x04, 0x08, 0x00, 0x10, 0x00, // zeros present
        0x12, 0x02, 0x08, 0x05,                                                             // an empty inner map
        0x4A, 0x09, 0x0A, 0x01, 0x52, 0x12, 0x01, 0x61, 0x12, 0x01, 0x62,                   // R: a, b
        0x52, 0x02, 0x08, 0x07, 0x52, 0x02, 0x10, 0x05,                                     // zeros left out
    });
    EXPECT_EQ(bytes, expected);
    const auto back = Read<Tuning>(bytes);
    EXPECT_EQ(back->lookup, tuning.lookup);
    // Equality here shows that a key or value missing from an entry is read as zero.
    EXPECT_EQ(back->mistrust, tuning.mistrust);
    EXPECT_EQ(back->variables, tuning.variables);
    EXPECT_EQ(back->names, tuning.names);

    // Pair records refuse a repeated key and a missing text key; the other style replaces.
    EXPECT_THROW(Read<Tuning>(B({0x12, 0x02, 0x08, 0x01, 0x12, 0x02, 0x08, 0x01})), WireError);
    // The entry holds only the value a. A missing text key is refused, not read as an empty one.
    EXPECT_THROW(Read<Tuning>(B({0x4A, 0x03, 0x12, 0x01, 0x61})), WireError);
    EXPECT_EQ(Read<Tuning>(B({0x52, 0x04, 0x08, 0x07, 0x10, 0x01, 0x52, 0x04, 0x08, 0x07, 0x10, 0x02}))->mistrust,
              (Map<std::int32_t, std::int64_t>{{7, 2}}));
}

TEST(WireTest, ValuelessMapEntriesKeepTheirKey)
{
    // Value before key, a record value without a value, an abstract one without a value.
    const auto read = Read<Tuning>(B({0x52, 0x04, 0x10, 0x03, 0x08, 0x02, 0x5A, 0x02, 0x08, 0x04, 0x62, 0x02,
                                      0x08, 0x06, 0x62, 0x07, 0x08, 0x07, 0x12, 0x03, 0xAA, 0x06, 0x00}));
    // Field 2 came before field 1 in the entry, so the reader must finish the whole entry before
    // it inserts.
    EXPECT_EQ(read->mistrust.at(2), 3);
    ASSERT_TRUE(read->samples.contains(4));
    // A null pointer keeps the key without inventing a record, so writing the map again does not
    // add an empty value.
    EXPECT_EQ(read->samples.at(4), nullptr) << "a record value that did not come stays absent";
    ASSERT_TRUE(read->shapes.contains(6));
    EXPECT_EQ(read->shapes.at(6), nullptr);
    EXPECT_EQ(read->shapes.size(), 2u);
    // Written back, the valueless entries carry no value either.
    EXPECT_EQ(Wire::Encode(*read), B({0x52, 0x04, 0x08, 0x02, 0x10, 0x03, 0x5A, 0x02, 0x08, 0x04, 0x62, 0x02,
                                      0x08, 0x06, 0x62, 0x07, 0x08, 0x07, 0x12, 0x03, 0xAA, 0x06, 0x00}));
    // Here a value does come, with an id but no include, so a Shape would have to be made. That is
    // an error, unlike a value left out altogether.
    EXPECT_THROW(Read<Tuning>(B({0x62, 0x06, 0x08, 0x07, 0x12, 0x02, 0x28, 0x01})), WireError);
}

TEST(WireTest, ListsAtTheTop)
{
    std::vector<std::shared_ptr<Core::Record>> items{std::make_shared<Circle>(), std::make_shared<Square>()};
    const Bytes bytes = Wire::EncodeList(items);
    // Each item is field 1 holding a whole message from the root down, so its include tells the
    // kind: AA 06 for the circle, B2 06 for the square.
    EXPECT_EQ(bytes, B({0x0A, 0x03, 0xAA, 0x06, 0x00, 0x0A, 0x03, 0xB2, 0x06, 0x00}));
    // The two added bytes are a field 2, which the list does not know and must skip.
    const auto back = Wire::DecodeList(Shape::StaticType(), Cat(bytes, B({0x10, 0x01})));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(&back[1]->Type(), &Square::StaticType());
    // The first item is a Circle, but the second is a Square, and one wrong item fails the whole
    // list.
    EXPECT_THROW(Wire::DecodeList(Circle::StaticType(), bytes), WireError);
    EXPECT_TRUE(Wire::DecodeList(Shape::StaticType(), {}).empty());

    const std::vector<std::string> names{"a", ""};
    EXPECT_EQ(Wire::DecodeStrings(Wire::EncodeStrings(names)), names);
    EXPECT_EQ(Wire::EncodeBool(true), B({0x08, 0x01}));
    EXPECT_TRUE(Wire::DecodeBool(B({0x08, 0x01})));
    // A false is read from no bytes at all, like any other value at zero.
    EXPECT_FALSE(Wire::DecodeBool({}));
}

} // namespace
