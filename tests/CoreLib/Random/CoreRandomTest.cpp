/*
 * Fixes the exact output of the seeded random generator, since equal seeds must give the sequences
 * recorded here for the server. Many tests run two generators from the same seed: one yields the
 * raw draw, the other goes through the method under test, and their results or states are
 * compared. Every draw advances the state, so the order and number of calls on each twin must
 * correspond. The rest covers seed widening, the logging variant and the named constructor with
 * its sync log.
 */
#include "CoreLib/Random/CoreRandom.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/DebugCoreRandom.h"

namespace
{
using Core::CoreRandom;

// Takes the generator by reference and advances it, so a second call on the same generator
// continues the sequence.
std::vector<std::int32_t> DrawInts(CoreRandom& random, std::int32_t n, int count)
{
    std::vector<std::int32_t> drawn;
    for (int i = 0; i < count; ++i)
    {
        drawn.push_back(random.NextInt(n));
    }
    return drawn;
}

TEST(CoreRandomTest, KnownSequencesMatchTheServer)
{
    CoreRandom fortyTwo(42);
    EXPECT_EQ(DrawInts(fortyTwo, 10, 5), (std::vector<std::int32_t>{0, 3, 8, 4, 0}));

    CoreRandom zero(0);
    EXPECT_EQ(DrawInts(zero, 6, 6), (std::vector<std::int32_t>{0, 4, 1, 5, 5, 5}));

    CoreRandom doubles(42);
    EXPECT_EQ(doubles.NextDouble(), 0.7276);
    EXPECT_EQ(doubles.NextDouble(), 0.6832);
}

TEST(CoreRandomTest, NextDoubleRoundsToFourPlacesHalvesToEven)
{
    // The exact half 0.03125 cannot come out of the generator itself (its low bits would have to be zero),
    // so the rounding the draw ends with is checked on its own.
    EXPECT_EQ(Core::Math::RoundHalfEvenDigits(0.03125, CoreRandom::ROUNDED_DIGITS), 0.0312);
    EXPECT_EQ(Core::Math::RoundHalfEvenDigits(0.7275636800328681, CoreRandom::ROUNDED_DIGITS), 0.7276);

    // Some seed reaches exactly 1.0, and the double range then reaches its end.
    std::uint32_t seed = 0;
    // A draw of 0.99995 or more rounds to 1.0, about one in 20000, so the search ends quickly; the
    // assertion keeps it from running on if no such seed turns up.
    for (;; ++seed)
    {
        CoreRandom probe(seed);
        if (probe.NextDouble() == 1.0)
        {
            break;
        }
        ASSERT_LT(seed, 1'000'000u);
    }
    // The probe has already used its draw, so a fresh generator with the same seed is needed to
    // meet 1.0 again. Range then returns 2.0 + 1.0 * 1.0, which makes the end of a double range
    // inclusive.
    CoreRandom random(seed);
    EXPECT_EQ(random.Range(2.0, 3.0), 3.0);
}

TEST(CoreRandomTest, LargeBoundsAreNeverRedrawn)
{
    // N is just over half of the 31-bit range, so r is below 2 * N and the remainder is either r
    // itself or r - N. Values from N upwards are the ones a generator with rejection would draw
    // again; here they are kept, although this favours small results. Equal states afterwards
    // prove that only one step was taken.
    constexpr std::int32_t N = (1 << 30) + 1;
    int biased = 0;
    for (std::int32_t seed = 0; seed < 64; ++seed)
    {
        CoreRandom raw(seed);
        CoreRandom bounded(seed);
        const auto r = static_cast<std::int32_t>(raw.Next(31));
        const std::int32_t drawn = bounded.NextInt(N);
        EXPECT_EQ(drawn, r >= N ? r - N : r);
        EXPECT_EQ(raw.Seed(), bounded.Seed()) << "one step each";
        biased += r >= N ? 1 : 0;
    }
    // Without at least one r of N or more, the loop would not have tested the case it is about.
    EXPECT_GT(biased, 0);
}

TEST(CoreRandomTest, EmptyRangesFailWithoutAdvancing)
{
    struct Case
    {
        std::int32_t start;
        std::int32_t end;
        const char* message;
    };
    const Case CASES[] = {
        {5, 5, "n must be positive, was: [0]"},
        {5, 2, "n must be positive, was: [-3]"},
        // The width wraps around 32 bits, as it does on the server.
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
         "n must be positive, was: [-1]"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.message);
        CoreRandom random(7);
        const std::uint64_t before = random.Seed();
        try
        {
            random.Range(c.start, c.end);
            ADD_FAILURE() << "no error raised";
        }
        catch (const Core::RandomRangeError& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The bounds are rejected before the generator steps, so a failed call does not shift the
        // draws that follow.
        EXPECT_EQ(random.Seed(), before);
    }
}

TEST(CoreRandomTest, RangesScaleOneDraw)
{
    CoreRandom twin(99);
    CoreRandom random(99);

    // The twin shows the draw behind each Range call. Here n is 0 to 9, so the integer range
    // covers -5 to 4 and its end is exclusive.
    const std::int32_t n = twin.NextInt(10);
    EXPECT_EQ(random.Range(-5, 5), n - 5);

    const double d = twin.NextDouble();
    // The width is subtracted in single precision and only then widened to double; computing it in
    // double could change the last bits of the result.
    const float width = 2.5f - 0.1f;
    EXPECT_EQ(random.Range(0.1f, 2.5f), static_cast<float>(d * static_cast<double>(width) + 0.1));

    const double e = twin.NextDouble();
    EXPECT_EQ(random.Range(-1.0, 4.0), 5.0 * e + -1.0);

    // The power-of-two path scales the 31 high bits rather than taking a remainder.
    CoreRandom raw(3);
    CoreRandom bounded(3);
    const std::uint64_t r = raw.Next(31);
    // For a bound of 8 this keeps the top three of the 31 bits. The product can need 34 bits, so r
    // has to stay a 64-bit value until after the shift.
    EXPECT_EQ(bounded.NextInt(8), static_cast<std::int32_t>((8 * r) >> 31));
}

TEST(CoreRandomTest, SeedsWidenAsOnTheServer)
{
    // Signed seeds carry their sign into the high bits; unsigned 32-bit ones are padded with zeros.
    EXPECT_EQ(CoreRandom(std::int32_t{-1}).Seed(), CoreRandom(std::numeric_limits<std::uint64_t>::max()).Seed());
    EXPECT_EQ(CoreRandom(std::int64_t{-2}).Seed(), CoreRandom(std::uint64_t{0xFFFFFFFFFFFFFFFE}).Seed());
    EXPECT_EQ(CoreRandom(std::uint32_t{0xFFFFFFFF}).Seed(), CoreRandom(std::uint64_t{0xFFFFFFFF}).Seed());
    EXPECT_NE(CoreRandom(std::uint32_t{0xFFFFFFFF}).Seed(), CoreRandom(std::int32_t{-1}).Seed());
    // Seed returns the internal state and not the number passed in, which is why a seed of 0 reads
    // back as MULTIPLIER.
    EXPECT_EQ(CoreRandom(0).Seed(), CoreRandom::MULTIPLIER);
}

TEST(CoreRandomTest, DebugGeneratorLogsRangedDrawsOnly)
{
    // Both generators make the same five calls, which shows that logging does not disturb the
    // sequence. Only the three Range calls leave an entry; NextInt and NextDouble leave none.
    CoreRandom plain(5);
    Core::DebugCoreRandom debug(5);
    auto shared = std::make_shared<Core::ValueList>();
    debug.logs = shared;

    EXPECT_EQ(debug.Range(0, 100), plain.Range(0, 100));
    EXPECT_EQ(debug.NextInt(4), plain.NextInt(4));
    EXPECT_EQ(debug.Range(1.5f, 2.5f), plain.Range(1.5f, 2.5f));
    EXPECT_EQ(debug.NextDouble(), plain.NextDouble());
    const double drawn = debug.Range(-2.0, 2.0);
    EXPECT_EQ(drawn, plain.Range(-2.0, 2.0));

    ASSERT_EQ(shared->size(), 3u);
    const char* kinds[] = {"Integer", "Float", "Double"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto log = (*shared)[i].GetObject<Core::DebugRandomLog>();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->numberType.str(), kinds[i]);
    }
    const auto last = (*shared)[2].GetObject<Core::DebugRandomLog>();
    EXPECT_EQ(last->startRange, -2.0);
    EXPECT_EQ(last->endRange, 2.0);
    EXPECT_EQ(last->result, drawn);

    // An integer draw over 0 to 100 with result 0 carries only its kind and its end.
    Core::DebugRandomLog zero;
    zero.numberType = "Integer";
    zero.endRange = 100.0;
    const std::vector<std::uint8_t> bytes = Core::Fields::Wire::Encode(zero);
    // Each field starts with a tag byte made of its number times 8 plus its wire type. The kind
    // takes a tag (0A), a length and the seven letters of "Integer"; the end takes a tag (19,
    // field 3) and eight bytes for the double. The zero start and result are left out.
    ASSERT_EQ(bytes.size(), 9u + 9u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[9], 0x19);
}

TEST(CoreRandomTest, DebugSnapshotHoldsTheEmptyHistory)
{
    CoreRandom random(1);
    random.NextDouble();
    const Core::IDebuggable& debuggable = random;
    const Core::ValueMap map = debuggable.ToDebugObject();
    ASSERT_EQ(map.size(), 1u);
    const auto* history = map.at("RandomHistory").GetList();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE((*history)->empty()) << "no draw appends to the history";
    // Track hands its argument back unchanged.
    EXPECT_EQ(random.Track(0.4567), 0.4567);
}

TEST(CoreRandomTest, ANamedGeneratorKeepsItsSyncLogAndDrawsAsAPlainOne)
{
    // The generator is given the address of this object and returns the same pointer, so the log
    // is declared first and outlives it.
    Core::SyncManager log("");
    CoreRandom named("Crafting", &log, std::int32_t{-7});
    CoreRandom plain(std::int32_t{-7});
    EXPECT_EQ(named.GetSyncManager(), &log);
    EXPECT_EQ(plain.GetSyncManager(), nullptr);
    EXPECT_EQ(named.Name(), "Crafting");
    EXPECT_EQ(named.Seed(), plain.Seed()) << "the seed widens as in the other constructors";
    EXPECT_EQ(DrawInts(named, 1000, 4), DrawInts(plain, 1000, 4));
}

} // namespace
