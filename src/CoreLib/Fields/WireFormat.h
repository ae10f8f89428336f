#pragma once
/// The byte level of the record wire format: field headers, varints, fixed
/// numbers, length prefixes, skipping, and the date-time sub-message.
///
/// Input is never trusted: every read checks the bytes left before it takes
/// them (a varint may look at the bytes after its body, within those the
/// decoding was given, but is held against its body's end before it counts),
/// a length is compared with what remains before anything is allocated, and
/// nesting (sub-messages and groups alike) stops at WIRE_MAX_DEPTH levels.
/// Every failure is a WireError.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "CoreLib/Time/DateTime.h"

namespace Core::Fields
{

enum class WireType : std::uint8_t
{
    Varint = 0,
    Fixed64 = 1,
    Length = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

/// Malformed input, or a record that cannot be written.
class WireError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Sub-messages and groups nest at most this deep, in reading, skipping and writing alike.
inline constexpr int WIRE_MAX_DEPTH = 256;

/// The largest field number the format allows.
inline constexpr std::uint32_t WIRE_MAX_FIELD_NUMBER = (1u << 29) - 1;

/// Appends fields to a growing byte buffer. The buffer grows ahead of the bytes written (by
/// doubling), so that each field is written in place without a resize of its own. An output
/// writes into its thread's working buffer when no other output of the thread holds it, and
/// Take copies out exactly the bytes written; the working buffer stays with the thread (up to
/// WIRE_KEPT_BUFFER bytes), so writing a large message again grows nothing.
class WireOutput
{
public:
    WireOutput();
    ~WireOutput();
    WireOutput(const WireOutput&) = delete;
    WireOutput& operator=(const WireOutput&) = delete;

    void Varint(std::uint64_t value) { m_pos = PutVarint(Room(10), value); }
    void Header(std::uint32_t number, WireType type) { Varint((std::uint64_t{number} << 3) | std::uint8_t(type)); }
    /// A field header encoded ahead: the first `size` of the five bytes.
    void Header(const std::array<std::uint8_t, 5>& encoded, std::size_t size)
    {
        m_pos = PutHeader(Room(encoded.size()), encoded, size);
    }

    // Writing a record's fields through a cursor that the writer keeps in a register. Held in the output,
    // the position would go through memory after every field, since a byte written may alias it. Cursor
    // and Limit give where the next byte goes and where the room ends; Reserve makes room for `count`
    // bytes beyond the position, which may move the buffer; Commit hands the cursor back before the output
    // is used in any other way.
    std::uint8_t* Cursor() const { return m_pos; }
    std::uint8_t* Limit() const { return m_limit; }
    void Commit(std::uint8_t* at) { m_pos = at; }
    void Reserve(std::size_t count) { Room(count); }

    /// The room that any one field of a number needs: its header and the longest varint.
    static constexpr std::size_t FIELD_ROOM = 15;

    // The fields a cursor writes, each into room its caller has made (FIELD_ROOM, and the payload's bytes
    // beyond it for bytes); each returns the cursor after the field.

    /// A field header encoded ahead: the first `size` of the five bytes.
    static std::uint8_t* PutHeader(std::uint8_t* at, const std::array<std::uint8_t, 5>& encoded, std::size_t size)
    {
        std::memcpy(at, encoded.data(), encoded.size());
        return at + size;
    }
    /// A field header encoded ahead and a varint after it.
    static std::uint8_t* PutHeaderAndVarint(std::uint8_t* at, const std::array<std::uint8_t, 5>& encoded,
                                            std::size_t size, std::uint64_t value)
    {
        return PutVarint(PutHeader(at, encoded, size), value);
    }
    /// A field header encoded ahead, then a length prefix and the bytes.
    static std::uint8_t* PutHeaderAndBytes(std::uint8_t* at, const std::array<std::uint8_t, 5>& encoded,
                                           std::size_t size, const void* data, std::size_t count)
    {
        at = PutVarint(PutHeader(at, encoded, size), count);
        Copy(at, static_cast<const std::uint8_t*>(data), count);
        return at + count;
    }
    /// A float or double as its bits, little-endian.
    template <typename Bits>
    static std::uint8_t* PutFixed(std::uint8_t* at, Bits bits)
    {
        for (std::size_t i = 0; i < sizeof bits; ++i)
        {
            at[i] = std::uint8_t(bits >> (8 * i));
        }
        return at + sizeof bits;
    }

    void Fixed32(std::uint32_t value);
    void Fixed64(std::uint64_t value);
    /// A length prefix and the bytes.
    void Bytes(const void* data, std::size_t size)
    {
        Varint(size);
        if (size != 0)
        {
            std::uint8_t* at = Room(size);
            std::memcpy(at, data, size);
            m_pos = at + size;
        }
    }
    void Bytes(std::string_view text) { Bytes(text.data(), text.size()); }

    /// Opens a length-delimited body; returns the mark that EndMessage takes. Fails beyond WIRE_MAX_DEPTH.
    std::size_t BeginMessage()
    {
        if (++m_depth > WIRE_MAX_DEPTH)
        {
            TooDeep();
        }
        // Most bodies are shorter than 128 bytes, so one byte is kept for the
        // length and widened only when the body turns out longer.
        std::uint8_t* at = Room(1);
        *at = 0;
        m_pos = at + 1;
        return std::size_t(at - m_bytes.data());
    }
    /// Closes the body opened at `mark`, writing its length in front of it.
    void EndMessage(std::size_t mark)
    {
        --m_depth;
        std::uint8_t* lengthAt = m_bytes.data() + mark;
        const std::size_t size = std::size_t(m_pos - lengthAt) - 1;
        if (size < 0x80)
        {
            *lengthAt = std::uint8_t(size);
            return;
        }
        WidenLength(mark, size);
    }

    const std::vector<std::uint8_t>& Data() const
    {
        m_bytes.resize(Size());
        m_pos = m_limit = m_bytes.data() + m_bytes.size();
        return m_bytes;
    }
    std::vector<std::uint8_t> Take()
    {
        std::vector<std::uint8_t> bytes(m_bytes.data(), m_pos);
        m_pos = m_bytes.data();
        return bytes;
    }

private:
    static std::uint8_t* PutVarint(std::uint8_t* at, std::uint64_t value)
    {
        if ((value >> 63) != 0)
        {
            // A negative number always takes ten bytes, the last of them its sign alone: the string ids
            // that fill the replies are negative half the time, so these are written without a loop.
            for (int i = 0; i < 9; ++i)
            {
                at[i] = std::uint8_t((value >> (7 * i)) | 0x80);
            }
            at[9] = 0x01;
            return at + 10;
        }
        while (value >= 0x80)
        {
            *at++ = std::uint8_t(value | 0x80);
            value >>= 7;
        }
        *at++ = std::uint8_t(value);
        return at;
    }
    /// Copies a short text of a record with a few moves of fixed size that overlap, in place of a call.
    static void Copy(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
    {
        if (count >= 16 && count <= 32)
        {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
        }
        else if (count > 32 && count <= 64)
        {
            std::memcpy(to, from, 32);
            std::memcpy(to + count - 32, from + count - 32, 32);
        }
        else if (count != 0)
        {
            std::memcpy(to, from, count);
        }
    }
    [[noreturn]] static void TooDeep();
    void WidenLength(std::size_t mark, std::size_t size);
    std::size_t Size() const { return std::size_t(m_pos - m_bytes.data()); }
    /// Where the next `count` bytes go, with room for them.
    std::uint8_t* Room(std::size_t count)
    {
        if (std::size_t(m_limit - m_pos) < count)
        {
            Grow(count);
        }
        return m_pos;
    }
    void Grow(std::size_t count);

    // Sized ahead of the bytes written; the output runs from its start to m_pos, and m_limit is its end.
    mutable std::vector<std::uint8_t> m_bytes;
    mutable std::uint8_t* m_pos = nullptr;
    mutable std::uint8_t* m_limit = nullptr;
    int m_depth = 0;
    // Whether m_bytes is the thread's working buffer, to be handed back.
    bool m_working = false;
};

/// The largest working buffer a thread keeps between outputs.
inline constexpr std::size_t WIRE_KEPT_BUFFER = std::size_t{4} << 20;

struct FieldHeader
{
    std::uint32_t number = 0;
    WireType type = WireType::Varint;
};

/// Reads fields from a span of bytes it does not own.
class WireInput
{
public:
    /// `depth` is the nesting level of the message these bytes are the body of; beyond WIRE_MAX_DEPTH it fails.
    explicit WireInput(std::span<const std::uint8_t> bytes, int depth = 0)
        : WireInput(bytes, bytes.data() + bytes.size(), depth)
    {
    }

    bool AtEnd() const { return m_pos == m_end; }
    int Depth() const { return m_depth; }

    FieldHeader ReadHeader()
    {
        // Field numbers below 16 take one byte, those below 2048 two (the includes of a root): by far the
        // most common headers.
        if (m_pos != m_end && *m_pos < 0x80 && (*m_pos >> 3) != 0 && (*m_pos & 7) <= 5)
        {
            const std::uint8_t tag = *m_pos++;
            return {std::uint32_t(tag >> 3), static_cast<WireType>(tag & 7)};
        }
        if (m_end - m_pos >= 2 && m_pos[0] >= 0x80 && m_pos[1] < 0x80 && m_pos[1] != 0 && (*m_pos & 7) <= 5)
        {
            const std::uint32_t tag = (m_pos[0] & 0x7Fu) | (std::uint32_t{m_pos[1]} << 7);
            m_pos += 2;
            return {tag >> 3, static_cast<WireType>(tag & 7)};
        }
        return ReadHeaderSlow();
    }

    /// Takes the next field header when it is exactly `encoded` (its first `size` bytes, at most two), the
    /// header that a reader expects next; false, with nothing taken, for any other.
    bool TakeHeader(const std::array<std::uint8_t, 5>& encoded, std::size_t size)
    {
        if (m_pos == m_end || m_pos[0] != encoded[0])
        {
            return false;
        }
        if (size == 1)
        {
            ++m_pos;
            return true;
        }
        if (size == 2 && m_end - m_pos >= 2 && m_pos[1] == encoded[1])
        {
            m_pos += 2;
            return true;
        }
        return false;
    }

    std::uint64_t ReadVarint()
    {
        if (m_pos != m_end && m_pos[0] < 0x80)
        {
            return *m_pos++;
        }
        if (m_end - m_pos >= 2 && m_pos[1] < 0x80)
        {
            const std::uint64_t value = (m_pos[0] & 0x7Fu) | (std::uint64_t{m_pos[1]} << 7);
            m_pos += 2;
            return value;
        }
        // A body lies inside the bytes that the outermost input was given, so a varint near its end is
        // still read whole at once when those bytes go on far enough, and then checked against the end.
        if (m_limit - m_pos >= 10)
        {
            return ReadVarintInPlace();
        }
        return ReadVarintSlow();
    }

    /// A varint read for an int32 member: the value ReadVarint gives, sooner for the ten bytes of a negative
    /// int32 (half the string ids in a reply), whose last six only repeat its sign.
    std::uint64_t ReadVarintOfInt32()
    {
        if (m_end - m_pos >= 10)
        {
            // Bytes 2 to 9: the top bits of bytes 2 to 4 set, byte 4 also holding bits 31 to 34, then FF FF FF
            // FF 01.
            std::uint64_t tail = 0;
            std::memcpy(&tail, m_pos + 2, 8);
            if ((tail & 0xFFFFFFFFFFF88080u) == 0x01FFFFFFFFF88080u && (m_pos[0] & m_pos[1] & 0x80) != 0)
            {
                const std::uint32_t low = (m_pos[0] & 0x7Fu) | (std::uint32_t(m_pos[1] & 0x7Fu) << 7) |
                                          (std::uint32_t(m_pos[2] & 0x7Fu) << 14) |
                                          (std::uint32_t(m_pos[3] & 0x7Fu) << 21) | (std::uint32_t(m_pos[4]) << 28);
                m_pos += 10;
                return std::uint64_t(std::int64_t(std::int32_t(low)));
            }
        }
        return ReadVarint();
    }

    std::uint32_t ReadFixed32();
    std::uint64_t ReadFixed64();
    /// A length prefix and the bytes it covers.
    std::span<const std::uint8_t> ReadLength();
    /// The body of a group whose start header (with `number`) was just read, up to its end header.
    std::span<const std::uint8_t> ReadGroup(std::uint32_t number);
    /// The body of a message field that arrived as a length or as a group.
    std::span<const std::uint8_t> ReadMessage(const FieldHeader& header);
    /// Skips the payload of a field whose header was just read.
    void Skip(const FieldHeader& header);

    /// A reader over `body`, a part of this one's bytes, one level deeper than this one.
    WireInput Nested(std::span<const std::uint8_t> body) const { return WireInput(body, m_limit, m_depth + 1); }

private:
    WireInput(std::span<const std::uint8_t> bytes, const std::uint8_t* limit, int depth)
        : m_pos(bytes.data()), m_end(bytes.data() + bytes.size()), m_limit(limit), m_depth(depth)
    {
        if (depth > WIRE_MAX_DEPTH)
        {
            TooDeep();
        }
    }

    [[noreturn]] static void TooDeep();
    FieldHeader ReadHeaderSlow();
    /// A varint with ten readable bytes ahead, which may still run past the end of this input's bytes.
    std::uint64_t ReadVarintInPlace();
    std::uint64_t ReadVarintSlow();
    /// Skips to the end of a group; returns where its end header begins.
    const std::uint8_t* SkipGroup(std::uint32_t number, int depth);

    const std::uint8_t* m_pos;
    const std::uint8_t* m_end;
    // The end of the outermost input's bytes: readable, though not part of this input beyond m_end.
    const std::uint8_t* m_limit;
    int m_depth;
};

/// The date-time sub-message: {1 zigzag value, 2 scale, 3 kind}. The kind is never written.
void WriteDateTimeBody(WireOutput& out, const DateTime& value);
/// Reads a date-time body; fails on a scale, kind or marker outside the format and on an
/// instant outside the years 1 to 9999.
DateTime ReadDateTimeBody(WireInput& in);
/// A date-time sent as a 64-bit field: ticks since 1970, unscaled.
DateTime DateTimeFromEpochTicks(std::int64_t ticks);

} // namespace Core::Fields
