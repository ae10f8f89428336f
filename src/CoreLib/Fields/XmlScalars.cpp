/*
 * Turns the text of an attribute or element into the value of one typed member. ReadScalar picks
 * the parser by storage kind, and the parsers write through an untyped pointer, so `storage` must
 * point to an object of the kind that `type` states. Numbers, flags, enumerations and dates are
 * trimmed before parsing, while text and string members keep their blanks. The parsers here store
 * only after their checks: a rejected text goes to Fail, which throws, and leaves the member as it
 * was.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <span>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlWalker.h"

namespace Core::Fields
{

namespace
{

/// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so that a leap day falls at the end of its year and shifts no
    // later month. January and February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: April is m =
    // 1 and gives 155 / 5 = 31, the length of March.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 0001-01-01 the year becomes 0 and the day of the
    // era 306, so this gives 306 - 719468 = -719162, and the sum below brings it to day 0.
    const std::int64_t daysSince1970 = era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
    return daysSince1970 + 719162;
}

} // namespace

template <typename T>
void XmlWalker::ReadInteger(void* storage, std::string_view text, const pugi::xml_node& node) const
{
    const std::string_view trimmed = Trim(text);
    T value{};
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // Parsing must use up the whole trimmed text, so "12a" fails, and so does a number outside the
    // range of T, such as "256" for eight bits. from_chars takes no leading plus sign either.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
    {
        Fail(node, fmt::format("'{}' is not a valid integer of {} bits", text, sizeof(T) * 8));
    }
    std::memcpy(storage, &value, sizeof(T));
}

template <typename T>
void XmlWalker::ReadReal(void* storage, std::string_view text, const pugi::xml_node& node) const
{
    const std::string_view trimmed = Trim(text);
    T value{};
    if (trimmed == "INF" || trimmed == "Infinity")
    {
        value = std::numeric_limits<T>::infinity();
    }
    else if (trimmed == "-INF" || trimmed == "-Infinity")
    {
        value = -std::numeric_limits<T>::infinity();
    }
    else if (trimmed == "NaN")
    {
        value = std::numeric_limits<T>::quiet_NaN();
    }
    else
    {
        const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        // The same whole-text rule as for integers: trailing characters, an empty text or a number
        // out of the range of T is an error.
        if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
        {
            Fail(node, fmt::format("'{}' is not a valid number", text));
        }
    }
    *static_cast<T*>(storage) = value;
}

void XmlWalker::ReadBool(void* storage, std::string_view text, const pugi::xml_node& node) const
{
    const std::string_view trimmed = Trim(text);
    if (trimmed == "true" || trimmed == "True" || trimmed == "1")
    {
        *static_cast<bool*>(storage) = true;
    }
    else if (trimmed == "false" || trimmed == "False" || trimmed == "0")
    {
        *static_cast<bool*>(storage) = false;
    }
    else
    {
        Fail(node, fmt::format("'{}' is not a valid flag", text));
    }
}

// Reads one or more names separated by spaces and combines their values with OR: names worth 1 and
// 4 give 5. A single unknown word voids the whole text, and the caller then decides whether it may
// be a number.
std::optional<std::int64_t> XmlWalker::NamedEnum(const StorageType& type, std::string_view text)
{
    if (type.enumNames == nullptr)
    {
        return std::nullopt;
    }
    const std::span<const EnumName> names = type.enumNames();
    std::int64_t value = 0;
    // Tells a name whose value is 0 from a text without names; `value` is 0 in both cases.
    bool any = false;
    std::size_t at = 0;
    while (at < text.size())
    {
        // Without a further space, find returns npos and min cuts it to the end of the text; `at`
        // then passes the end and stops the loop.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
        {
            continue;
        }
        const auto found =
            std::find_if(names.begin(), names.end(), [&](const EnumName& named) { return named.name == word; });
        if (found == names.end())
        {
            return std::nullopt;
        }
        value |= found->value;
        any = true;
    }
    return any ? std::optional<std::int64_t>(value) : std::nullopt;
}

void XmlWalker::ReadEnum(const StorageType& type, void* storage, std::string_view text,
                         const pugi::xml_node& node) const
{
    std::int64_t value = 0;
    // Names are tried first. A text that is no name list may still be a number if it starts with a
    // digit or a minus sign; an empty text also reaches ReadInteger, which rejects it.
    if (const auto named = NamedEnum(type, Trim(text)))
    {
        value = *named;
    }
    else if (type.enumNames != nullptr && !Trim(text).empty() && Trim(text).find_first_of("-0123456789") != 0)
    {
        Fail(node, fmt::format("'{}' names no value of the enumeration", text));
    }
    else
    {
        ReadInteger<std::int64_t>(&value, text, node);
    }
    const int bits = type.size * 8;
    // The range covers signed and unsigned enumerations alike: with 8 bits, -128 to 255 is
    // accepted. The test for 64 bits comes first because shifting a 64-bit value by 64 is
    // undefined.
    const bool fits = bits >= 64 || (value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << bits));
    if (!fits)
    {
        Fail(node, fmt::format("{} does not fit an enumeration of {} bits", value, bits));
    }
    // Little-endian: the low bytes of the value are the enumeration's own.
    std::memcpy(storage, &value, type.size);
}

void XmlWalker::ReadBytes(void* storage, std::string_view text, const pugi::xml_node& node) const
{
    static constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int bitCount = 0;
    for (const char c : text)
    {
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
        {
            continue;
        }
        const std::size_t digit = ALPHABET.find(c);
        if (digit == std::string_view::npos)
        {
            Fail(node, "The bytes are not valid base64");
        }
        // Each digit adds six bits, and a byte is taken from the top as soon as eight are waiting.
        // For "TQ==", T is 19 and Q is 16: the buffer holds 1232 with 12 bits, the byte is 1232 >>
        // 4 = 77, and the four bits left over are dropped. Bits already used may run off the top
        // of the buffer, since only the lowest `bitCount` bits still count.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bitCount) & 0xFF));
        }
    }
    *static_cast<RecordBytes*>(storage) = std::move(bytes);
}

void XmlWalker::ReadDateTime(void* storage, std::string_view text, const pugi::xml_node& node) const
{
    const std::string_view trimmed = Trim(text);
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    std::int64_t fraction = 0;
    std::size_t used = 0;
    // Reads exactly `digits` characters and moves `used` only on success. A shorter number fails:
    // in "2024-7-01" the month would be "7-", where parsing stops after one character.
    auto number = [&](std::size_t digits, auto& out) -> bool
    {
        if (used + digits > trimmed.size())
        {
            return false;
        }
        const auto [end, error] = std::from_chars(trimmed.data() + used, trimmed.data() + used + digits, out);
        if (error != std::errc() || end != trimmed.data() + used + digits)
        {
            return false;
        }
        used += digits;
        return true;
    };
    auto expect = [&](char c) -> bool
    {
        if (used < trimmed.size() && trimmed[used] == c)
        {
            ++used;
            return true;
        }
        return false;
    };
    bool ok = number(4, year) && expect('-') && number(2, month) && expect('-') && number(2, day);
    // The time is optional; a date alone means midnight.
    if (ok && expect('T'))
    {
        ok = number(2, hour) && expect(':') && number(2, minute) && expect(':') && number(2, second);
        if (ok && expect('.'))
        {
            // The first decimal is worth 1,000,000 ticks, so ".25" gives 2,000,000 + 500,000 =
            // 2,500,000. After seven digits the scale is 0, so further digits are read but add
            // nothing.
            std::int64_t scale = 1'000'000;
            while (used < trimmed.size() && trimmed[used] >= '0' && trimmed[used] <= '9')
            {
                fraction += (trimmed[used] - '0') * scale;
                scale /= 10;
                ++used;
            }
        }
    }
    ok = ok && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60;
    Core::DateTime value;
    std::int64_t offsetMinutes = 0;
    // Without a zone mark, `value` keeps its default kind. Anything left after the mark makes the
    // text invalid.
    if (ok && used < trimmed.size())
    {
        if (expect('Z'))
        {
            value.kind = DateTimeKind::Utc;
        }
        else if (trimmed[used] == '+' || trimmed[used] == '-')
        {
            const int sign = trimmed[used] == '-' ? -1 : 1;
            ++used;
            unsigned offsetHours = 0;
            unsigned offsetMinute = 0;
            ok = number(2, offsetHours) && expect(':') && number(2, offsetMinute);
            offsetMinutes = sign * static_cast<std::int64_t>(offsetHours * 60 + offsetMinute);
            value.kind = DateTimeKind::Utc;
        }
        ok = ok && used == trimmed.size();
    }
    if (!ok)
    {
        Fail(node, fmt::format("'{}' is not a valid date and time", text));
    }
    // The offset is subtracted to reach UTC: 02:00 at +02:00 becomes 00:00, and 22:00 at -02:00
    // becomes midnight of the next day.
    const std::int64_t seconds =
        DaysFromCivil(year, month, day) * 86'400 + hour * 3'600 + minute * 60 + second - offsetMinutes * 60;
    value.ticks = seconds * DateTime::TICKS_PER_SECOND + fraction;
    *static_cast<Core::DateTime*>(storage) = value;
}

void XmlWalker::ReadScalar(const StorageType& type, void* storage, std::string_view text,
                           const pugi::xml_node& node) const
{
    switch (type.kind)
    {
    case StorageKind::Bool:
        return ReadBool(storage, text, node);
    case StorageKind::UInt8:
        return ReadInteger<std::uint8_t>(storage, text, node);
    case StorageKind::Int32:
        return ReadInteger<std::int32_t>(storage, text, node);
    case StorageKind::UInt32:
        return ReadInteger<std::uint32_t>(storage, text, node);
    case StorageKind::Int64:
        return ReadInteger<std::int64_t>(storage, text, node);
    case StorageKind::UInt64:
        return ReadInteger<std::uint64_t>(storage, text, node);
    case StorageKind::Float:
        return ReadReal<float>(storage, text, node);
    case StorageKind::Double:
        return ReadReal<double>(storage, text, node);
    case StorageKind::Text:
        static_cast<RecordText*>(storage)->Set(std::string(text));
        return;
    case StorageKind::String:
        *static_cast<std::string*>(storage) = std::string(text);
        return;
    case StorageKind::Bytes:
        return ReadBytes(storage, text, node);
    case StorageKind::DateTime:
        return ReadDateTime(storage, text, node);
    case StorageKind::Enum:
        return ReadEnum(type, storage, text, node);
    case StorageKind::Custom:
        // A custom type without a parser fails in the same way as a text its parser refuses.
        if (type.custom->parse == nullptr || !type.custom->parse(storage, text))
        {
            Fail(node, fmt::format("'{}' is not a {}", text, type.custom->name));
        }
        return;
    default:
        Fail(node, "A value of this member cannot be written as text");
    }
}

} // namespace Core::Fields
