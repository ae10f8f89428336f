/*
 * Turns fields into bytes and back, and builds a date-time sub-message on top of those two halves.
 * The writer half tracks a position in a buffer that can move when it grows, so places in it are
 * carried across growth as offsets. The reader half moves m_pos towards m_end, takes a header
 * first and then the payload its wire type names, and throws WireError on malformed bytes. Outputs
 * on one thread share a working buffer through two thread-local variables, which the constructor
 * borrows from and the destructor gives back to.
 */
#include "CoreLib/Fields/WireFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>
#include <protozero/exception.hpp>
#include <protozero/varint.hpp>

namespace Core::Fields
{

namespace
{

[[noreturn]] void Truncated()
{
    throw WireError("input ends inside a field");
}

// The varint code needs the first byte in memory to be the lowest of the number, so a big-endian
// host swaps the bytes.
std::uint64_t LittleEndian(std::uint64_t value)
{
    if constexpr (std::endian::native == std::endian::big)
    {
        return __builtin_bswap64(value);
    }
    return value;
}

/// The seven low bits of each of the eight bytes of `chunk`, joined, the first byte lowest.
std::uint64_t Packed(std::uint64_t chunk)
{
    chunk &= 0x7F7F7F7F7F7F7F7Fu;
    // Each step closes the gaps between neighbours and doubles the group width: 7, 14, 28, then 56
    // bits. Bytes AC 02 are 0x022C after the mask; here 0x0200 moves down to 0x0100, giving
    // 0x012C, which is 300.
    chunk = (chunk & 0x007F007F007F007Fu) | ((chunk & 0x7F007F007F007F00u) >> 1);
    chunk = (chunk & 0x00003FFF00003FFFu) | ((chunk & 0x3FFF00003FFF0000u) >> 2);
    return (chunk & 0x000000000FFFFFFFu) | ((chunk & 0x0FFFFFFF00000000u) >> 4);
}

// Units of the scales 0 to 5, in ticks.
constexpr std::int64_t SCALE_TICKS[] = {864'000'000'000, 36'000'000'000, 600'000'000, 10'000'000, 10'000, 1};
// Under this scale the value is no count of units but a marker: 1 for the largest date-time, -1
// for the smallest.
constexpr std::uint64_t SCALE_MINMAX = 15;

} // namespace

// ---------------------------------------------------------------------------
// Output

namespace
{
// The thread's working buffer, and whether an output holds it.
thread_local std::vector<std::uint8_t> t_working;
thread_local bool t_workingHeld = false;
} // namespace

// The borrowed vector keeps its old size, so its bytes serve as room at once. A second output
// alive on the same thread starts empty, and its first write goes through Grow.
WireOutput::WireOutput()
{
    if (!t_workingHeld)
    {
        m_bytes = std::move(t_working);
        t_workingHeld = true;
        m_working = true;
    }
    m_pos = m_bytes.data();
    m_limit = m_pos + m_bytes.size();
}

// Must run on the thread that constructed the output, because the buffer and its flag are
// thread-local. The flag is cleared even when an oversized buffer is dropped; otherwise later
// outputs of the thread could never borrow again.
WireOutput::~WireOutput()
{
    if (m_working)
    {
        if (m_bytes.size() <= WIRE_KEPT_BUFFER)
        {
            t_working = std::move(m_bytes);
        }
        t_workingHeld = false;
    }
}

void WireOutput::Grow(std::size_t count)
{
    // Taken before the resize, while m_pos still points into the current storage. Pointers handed
    // out earlier, such as a cursor, are stale afterwards.
    const std::size_t size = Size();
    // With 250 of 256 bytes used, a request for 15 gives 512, while a request for 1000 gives 1250.
    m_bytes.resize(std::max({m_bytes.size() * 2, size + count, std::size_t{256}}));
    m_pos = m_bytes.data() + size;
    m_limit = m_bytes.data() + m_bytes.size();
}

void WireOutput::Fixed32(std::uint32_t value)
{
    m_pos = PutFixed(Room(sizeof value), value);
}

void WireOutput::Fixed64(std::uint64_t value)
{
    m_pos = PutFixed(Room(sizeof value), value);
}

void WireOutput::TooDeep()
{
    throw WireError(fmt::format("records nest deeper than {} levels (does a record contain itself?)", WIRE_MAX_DEPTH));
}

// BeginMessage kept one byte for the length. A body of 300 bytes needs two (AC 02), so it shifts
// up by one before the prefix is written over the gap.
void WireOutput::WidenLength(std::size_t mark, std::size_t size)
{
    const int width = protozero::length_of_varint(size);
    // This may move the buffer, so the addresses below are computed afresh from the offset `mark`.
    Room(std::size_t(width - 1));
    std::memmove(m_bytes.data() + mark + width, m_bytes.data() + mark + 1, size);
    m_pos += width - 1;
    protozero::write_varint(reinterpret_cast<char*>(m_bytes.data() + mark), size);
}

// ---------------------------------------------------------------------------
// Input

void WireInput::TooDeep()
{
    throw WireError(fmt::format("input nests deeper than {} levels", WIRE_MAX_DEPTH));
}

std::uint64_t WireInput::ReadVarintInPlace()
{
    // The varint is read in place, its first eight bytes at once; only then is it held against the end.
    std::uint64_t chunk = 0;
    // Ten bytes must be readable from m_pos, which ReadVarint checks against m_limit before
    // calling.
    std::memcpy(&chunk, m_pos, 8);
    chunk = LittleEndian(chunk);
    // A byte with a clear top bit ends a varint. Inverting turns that into a set bit, so the
    // lowest set bit marks the last byte.
    const std::uint64_t stops = ~chunk & 0x8080808080808080u;
    std::uint64_t value = 0;
    const std::uint8_t* next = m_pos;
    if (stops != 0)
    {
        // The last byte is the first without its top bit; the bytes after it are no part of the varint.
        const int bits = std::countr_zero(stops) + 1;
        // A stop in the third byte gives 24 bits and a step of 3 bytes. A stop in the eighth gives
        // 64, and shifting by 64 would be undefined.
        if (bits < 64)
        {
            chunk &= (std::uint64_t{1} << bits) - 1;
        }
        next += bits / 8;
        value = Packed(chunk);
    }
    else
    {
        value = Packed(chunk);
        const std::uint64_t ninth = m_pos[8];
        // The first eight bytes filled bits 0 to 55; this one supplies bits 56 to 62.
        value |= (ninth & 0x7F) << 56;
        next += 9;
        if (ninth >= 0x80)
        {
            // The tenth byte holds the top bit alone.
            const std::uint64_t tenth = m_pos[9];
            value |= (tenth & 0x01) << 63;
            // When the body itself has fewer than ten bytes left, the end check below reports
            // truncation instead.
            if (tenth >= 0x80 && m_end - m_pos >= 10)
            {
                throw WireError("a varint is longer than ten bytes");
            }
            ++next;
        }
    }
    if (next > m_end)
    {
        Truncated();
    }
    m_pos = next;
    return value;
}

std::uint64_t WireInput::ReadVarintSlow()
{
    // Near the end of the outermost input a varint is read byte by byte, with the end tested before each.
    std::uint64_t value = 0;
    for (int shift = 0; shift < 70; shift += 7)
    {
        if (m_pos == m_end)
        {
            Truncated();
        }
        const std::uint64_t byte = *m_pos++;
        // Shift 63 belongs to the tenth byte, which may not announce another.
        if (shift == 63 && byte >= 0x80)
        {
            throw WireError("a varint is longer than ten bytes");
        }
        value |= (byte & 0x7F) << shift;
        if (byte < 0x80)
        {
            return value;
        }
    }
    throw WireError("a varint is longer than ten bytes");
}

// ReadHeader comes here for longer tags and also for whatever its quick paths refuse, such as an
// empty input, field number 0 or wire type 6, so those errors are raised here.
FieldHeader WireInput::ReadHeaderSlow()
{
    const std::uint64_t tag = ReadVarint();
    // Kept at 64 bits until the range check, so that a huge tag cannot be cut down to a valid
    // field number.
    const std::uint64_t number = tag >> 3;
    const auto type = static_cast<std::uint8_t>(tag & 7);
    if (number == 0 || number > WIRE_MAX_FIELD_NUMBER)
    {
        throw WireError(fmt::format("invalid field number {}", number));
    }
    if (type > 5)
    {
        throw WireError(fmt::format("invalid wire type {} for field {}", type, number));
    }
    return {static_cast<std::uint32_t>(number), static_cast<WireType>(type)};
}

std::uint32_t WireInput::ReadFixed32()
{
    if (m_end - m_pos < 4)
    {
        Truncated();
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Building the value by shifts gives the same result on hosts of either byte order: 01 00
        // 00 00 reads as 1.
        value |= std::uint32_t{m_pos[i]} << (8 * i);
    }
    m_pos += 4;
    return value;
}

std::uint64_t WireInput::ReadFixed64()
{
    if (m_end - m_pos < 8)
    {
        Truncated();
    }
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
    {
        value |= std::uint64_t{m_pos[i]} << (8 * i);
    }
    m_pos += 8;
    return value;
}

std::span<const std::uint8_t> WireInput::ReadLength()
{
    const std::uint64_t size = ReadVarint();
    // Compared before the pointer moves, since a length can be as large as 64 bits allow. The span
    // returned is a view into the input's bytes, not a copy.
    if (size > std::uint64_t(m_end - m_pos))
    {
        throw WireError(fmt::format("a length of {} exceeds the {} bytes left", size, m_end - m_pos));
    }
    std::span<const std::uint8_t> body(m_pos, std::size_t(size));
    m_pos += size;
    return body;
}

std::span<const std::uint8_t> WireInput::ReadGroup(std::uint32_t number)
{
    const std::uint8_t* start = m_pos;
    // SkipGroup leaves m_pos after the end header but returns where that header starts, so the
    // body excludes it and reading goes on behind the group.
    const std::uint8_t* endHeader = SkipGroup(number, m_depth + 1);
    return {start, std::size_t(endHeader - start)};
}

std::span<const std::uint8_t> WireInput::ReadMessage(const FieldHeader& header)
{
    if (header.type == WireType::Length)
    {
        return ReadLength();
    }
    if (header.type == WireType::StartGroup)
    {
        return ReadGroup(header.number);
    }
    throw WireError(
        fmt::format("field {} carries a message but has wire type {}", header.number, std::uint8_t(header.type)));
}

void WireInput::Skip(const FieldHeader& header)
{
    switch (header.type)
    {
    case WireType::Varint:
        ReadVarint();
        return;
    case WireType::Fixed64:
        ReadFixed64();
        return;
    case WireType::Length:
        ReadLength();
        return;
    case WireType::StartGroup:
        SkipGroup(header.number, m_depth + 1);
        return;
    // SkipGroup consumes the end header of its own group, so one that arrives here closes nothing.
    case WireType::EndGroup:
        throw WireError(fmt::format("end of group {} without its start", header.number));
    case WireType::Fixed32:
        ReadFixed32();
        return;
    }
}

// The level travels as a parameter because m_depth stays fixed while this input is read.
const std::uint8_t* WireInput::SkipGroup(std::uint32_t number, int depth)
{
    if (depth > WIRE_MAX_DEPTH)
    {
        throw WireError(fmt::format("input nests deeper than {} levels", WIRE_MAX_DEPTH));
    }
    for (;;)
    {
        if (AtEnd())
        {
            Truncated();
        }
        const std::uint8_t* headerStart = m_pos;
        const FieldHeader header = ReadHeader();
        if (header.type == WireType::EndGroup)
        {
            if (header.number != number)
            {
                throw WireError(fmt::format("group {} ends as group {}", number, header.number));
            }
            return headerStart;
        }
        if (header.type == WireType::StartGroup)
        {
            // Called directly, as Skip would start counting again from m_depth + 1 and nested
            // groups would escape the depth limit.
            SkipGroup(header.number, depth + 1);
        }
        else
        {
            Skip(header);
        }
    }
}

// ---------------------------------------------------------------------------
// Date-time

void WriteDateTimeBody(WireOutput& out, const DateTime& value)
{
    if (value.ticks >= DateTime::MAX_TICKS)
    {
        out.Header(1, WireType::Varint);
        out.Varint(protozero::encode_zigzag64(1));
        out.Header(2, WireType::Varint);
        out.Varint(SCALE_MINMAX);
        return;
    }
    if (value.ticks <= 0)
    {
        out.Header(1, WireType::Varint);
        out.Varint(protozero::encode_zigzag64(-1));
        out.Header(2, WireType::Varint);
        out.Varint(SCALE_MINMAX);
        return;
    }
    const std::int64_t distance = value.ticks - DateTime::EPOCH_TICKS;
    std::uint64_t scale = 0;
    // Finds the coarsest unit that divides the distance exactly. Ninety minutes after the epoch is
    // 54'000'000'000 ticks, which days and hours do not divide but minutes do, so scale 2 and
    // value 90 are written. Scale 5 is one tick and always fits, which ends the search.
    while (scale < 5 && distance % SCALE_TICKS[scale] != 0)
    {
        ++scale;
    }
    const std::int64_t scaled = distance / SCALE_TICKS[scale];
    // Zero fields are left out because the reader starts from zero. The epoch itself becomes an
    // empty body.
    if (scaled != 0)
    {
        out.Header(1, WireType::Varint);
        out.Varint(protozero::encode_zigzag64(scaled));
    }
    if (scale != 0)
    {
        out.Header(2, WireType::Varint);
        out.Varint(scale);
    }
}

DateTime DateTimeFromEpochTicks(std::int64_t ticks)
{
    std::int64_t result = 0;
    // The overflow test comes first, since a wrapped sum could land inside the valid range.
    if (__builtin_add_overflow(ticks, DateTime::EPOCH_TICKS, &result) || result < 0 || result > DateTime::MAX_TICKS)
    {
        throw WireError("a date-time lies outside the years 1 to 9999");
    }
    return {result, DateTimeKind::Unspecified};
}

DateTime ReadDateTimeBody(WireInput& in)
{
    std::int64_t value = 0;
    std::uint64_t scale = 0;
    std::uint64_t kind = 0;
    // Fields may come in any order and a repeated one overrides the earlier, so value and scale
    // are combined after the loop.
    while (!in.AtEnd())
    {
        const FieldHeader header = in.ReadHeader();
        if (header.number <= 3 && header.type != WireType::Varint)
        {
            throw WireError(
                fmt::format("date-time field {} has wire type {}", header.number, std::uint8_t(header.type)));
        }
        switch (header.number)
        {
        case 1:
            value = protozero::decode_zigzag64(in.ReadVarint());
            break;
        case 2:
            scale = in.ReadVarint();
            break;
        case 3:
            kind = in.ReadVarint();
            break;
        default:
            in.Skip(header);
            break;
        }
    }
    if (kind > 2)
    {
        throw WireError(fmt::format("date-time kind {} is unknown", kind));
    }
    DateTime result;
    if (scale == SCALE_MINMAX)
    {
        if (value == 1)
        {
            result = DateTime::Max();
        }
        else if (value == -1)
        {
            result = DateTime::Min();
        }
        else
        {
            throw WireError(fmt::format("date-time marker {} is neither 1 nor -1", value));
        }
    }
    else if (scale <= 5)
    {
        std::int64_t ticks = 0;
        // The value comes straight from the input, and a large count of days can exceed 64 bits
        // once turned into ticks.
        if (__builtin_mul_overflow(value, SCALE_TICKS[scale], &ticks))
        {
            throw WireError("a date-time lies outside the years 1 to 9999");
        }
        result = DateTimeFromEpochTicks(ticks);
    }
    else
    {
        throw WireError(fmt::format("date-time scale {} is unknown", scale));
    }
    // Set last, because the branches above replace the whole result, including its kind.
    result.kind = static_cast<DateTimeKind>(kind);
    return result;
}

} // namespace Core::Fields
