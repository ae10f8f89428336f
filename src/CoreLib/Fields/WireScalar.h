/*
 * Every function picks its case from the kind in a StorageType, and for enumerations from its size
 * too, and reaches the member through an untyped pointer, so the pointer must address storage of
 * just that kind. Write sends floating-point members as raw bits and the rest through Load as
 * varints. Read goes the other way: the caller has already taken the header, and Read consumes one
 * payload, then stores it or throws a WireError. The reader's list code asks IsScalar whether a
 * length-delimited field is a packed run, and then calls Read once per item. No state is kept
 * between calls.
 */
#pragma once
/// Scalar members as the wire walker sees them: loaded as 64-bit two's
/// complement for writing, and stored from any integer wire type with a check
/// that the value fits the member. Private to the walker.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/WireFormat.h"

namespace Core::Fields::WireScalar
{

inline bool IsInteger(StorageKind kind)
{
    switch (kind)
    {
    case StorageKind::Bool:
    case StorageKind::UInt8:
    case StorageKind::Int32:
    case StorageKind::UInt32:
    case StorageKind::Int64:
    case StorageKind::UInt64:
    case StorageKind::Enum:
        return true;
    default:
        return false;
    }
}

inline bool IsScalar(StorageKind kind)
{
    return IsInteger(kind) || kind == StorageKind::Float || kind == StorageKind::Double;
}

/// The member as the varint the wire carries: signed members sign-extended to 64 bits.
inline std::uint64_t Load(const StorageType& type, const void* p)
{
    switch (type.kind)
    {
    case StorageKind::Bool:
        return *static_cast<const bool*>(p) ? 1 : 0;
    case StorageKind::UInt8:
        return *static_cast<const std::uint8_t*>(p);
    case StorageKind::Int32:
        // Int32 -1 becomes 0xFFFFFFFFFFFFFFFF, so a negative value takes the full ten varint
        // bytes.
        return std::uint64_t(std::int64_t{*static_cast<const std::int32_t*>(p)});
    case StorageKind::UInt32:
        return *static_cast<const std::uint32_t*>(p);
    case StorageKind::Int64:
        return std::uint64_t(*static_cast<const std::int64_t*>(p));
    case StorageKind::UInt64:
        return *static_cast<const std::uint64_t*>(p);
    case StorageKind::Enum:
        switch (type.size)
        {
        // A one-byte enumeration loads unsigned, so a stored 0xFF gives 255 and not -1; the wider
        // sizes load signed.
        case 1:
            return *static_cast<const std::uint8_t*>(p);
        case 2:
            return std::uint64_t(std::int64_t{*static_cast<const std::int16_t*>(p)});
        case 4:
            return std::uint64_t(std::int64_t{*static_cast<const std::int32_t*>(p)});
        default:
            return std::uint64_t(*static_cast<const std::int64_t*>(p));
        }
    // Kinds without an integer form load as 0, so IsZero and Write must deal with Float and Double
    // before they call here.
    default:
        return 0;
    }
}

/// Whether the scalar would be skipped by the zero test: 0, false, +0.0 or -0.0.
inline bool IsZero(const StorageType& type, const void* p)
{
    if (type.kind == StorageKind::Float)
    {
        // A NaN compares unequal to zero, so it does not count as zero.
        return *static_cast<const float*>(p) == 0.0f;
    }
    if (type.kind == StorageKind::Double)
    {
        return *static_cast<const double*>(p) == 0.0;
    }
    return Load(type, p) == 0;
}

// Writes header and payload even for a zero value; leaving zeros out is up to the caller, through
// IsZero.
inline void Write(WireOutput& out, std::uint32_t number, const StorageType& type, const void* p)
{
    if (type.kind == StorageKind::Float)
    {
        std::uint32_t bits = 0;
        // Copying the bits keeps the sign of -0.0 and the payload of a NaN.
        std::memcpy(&bits, p, 4);
        out.Header(number, WireType::Fixed32);
        out.Fixed32(bits);
        return;
    }
    if (type.kind == StorageKind::Double)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, p, 8);
        out.Header(number, WireType::Fixed64);
        out.Fixed64(bits);
        return;
    }
    out.Header(number, WireType::Varint);
    out.Varint(Load(type, p));
}

[[noreturn]] inline void DoesNotFit(std::uint32_t number, long long value)
{
    throw WireError(fmt::format("field {}: the value {} does not fit its member", number, value));
}

[[noreturn]] inline void WrongType(std::uint32_t number, WireType type)
{
    throw WireError(fmt::format("field {} cannot be carried by wire type {}", number, std::uint8_t(type)));
}

// The limits of T must themselves fit in int64, which rules out uint64. With T as int16, -32768 is
// stored and 40000 throws, leaving the member untouched. The memcpy lets the same code fill an
// enumeration of that width.
template <typename T>
void StoreChecked(void* p, std::int64_t value, std::uint32_t number)
{
    if (value < std::int64_t(std::numeric_limits<T>::min()) || value > std::int64_t(std::numeric_limits<T>::max()))
    {
        DoesNotFit(number, value);
    }
    const T narrow = static_cast<T>(value);
    std::memcpy(p, &narrow, sizeof(T));
}

/// Reads one scalar payload of `header` into the member, checking wire type and range.
inline void Read(WireInput& in, const FieldHeader& header, const StorageType& type, void* p)
{
    if (type.kind == StorageKind::Float || type.kind == StorageKind::Double)
    {
        // Either fixed width may feed either member type: float to double is exact, and only the
        // way back to float needs the range check below.
        double value = 0;
        if (header.type == WireType::Fixed32)
        {
            const std::uint32_t bits = in.ReadFixed32();
            float f = 0;
            std::memcpy(&f, &bits, 4);
            value = f;
        }
        else if (header.type == WireType::Fixed64)
        {
            const std::uint64_t bits = in.ReadFixed64();
            std::memcpy(&value, &bits, 8);
        }
        else
        {
            WrongType(header.number, header.type);
        }
        if (type.kind == StorageKind::Double)
        {
            *static_cast<double*>(p) = value;
            return;
        }
        // Infinities and NaN pass through to the cast; a finite 1e39 throws, because converting a
        // double beyond float's range is undefined.
        if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
        {
            throw WireError(fmt::format("field {}: {} overflows a float", header.number, value));
        }
        *static_cast<float*>(p) = static_cast<float>(value);
        return;
    }

    // The raw payload, both as the unsigned and as the signed reading of its width.
    std::uint64_t raw = 0;
    std::int64_t sign = 0;
    switch (header.type)
    {
    case WireType::Varint:
        raw = in.ReadVarint();
        sign = std::int64_t(raw);
        break;
    case WireType::Fixed32:
        raw = in.ReadFixed32();
        // Four bytes 0xFFFFFFFF give raw 4294967295 and sign -1, so a UInt32 member and an Int32
        // member each find their own reading.
        sign = std::int32_t(std::uint32_t(raw));
        break;
    case WireType::Fixed64:
        raw = in.ReadFixed64();
        sign = std::int64_t(raw);
        break;
    default:
        WrongType(header.number, header.type);
    }

    const std::uint32_t number = header.number;
    switch (type.kind)
    {
    case StorageKind::Bool:
        if (raw > 1)
        {
            throw WireError(fmt::format("field {}: a flag must be 0 or 1, not {}", number, raw));
        }
        *static_cast<bool*>(p) = raw == 1;
        return;
    case StorageKind::UInt8:
        // Testing raw also catches negatives: a varint -1 is 2^64-1 here, while the message
        // reports it as -1 through sign.
        if (raw > 0xFF)
        {
            DoesNotFit(number, sign);
        }
        *static_cast<std::uint8_t*>(p) = std::uint8_t(raw);
        return;
    case StorageKind::Int32:
        // A negative varint must arrive sign-extended to 64 bits: a varint 0xFFFFFFFF means
        // 4294967295 here and throws, though the same bits as Fixed32 store -1.
        StoreChecked<std::int32_t>(p, sign, number);
        return;
    case StorageKind::UInt32:
        if (raw > 0xFFFFFFFFu)
        {
            DoesNotFit(number, sign);
        }
        *static_cast<std::uint32_t*>(p) = std::uint32_t(raw);
        return;
    case StorageKind::Int64:
        *static_cast<std::int64_t*>(p) = sign;
        return;
    case StorageKind::UInt64:
        *static_cast<std::uint64_t*>(p) = raw;
        return;
    case StorageKind::Enum:
        switch (type.size)
        {
        case 1:
        {
            // A byte enumeration is read as an int32: 256 and above do not fit, while a negative value keeps
            // its low byte, as the level files have always been read.
            std::int32_t value = 0;
            StoreChecked<std::int32_t>(&value, sign, number);
            // For example 255 is stored, 256 throws, and -1 ends up as 255, which Load later
            // writes as 255.
            if (value > 0xFF)
            {
                DoesNotFit(number, value);
            }
            *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(value);
            return;
        }
        case 2:
            StoreChecked<std::int16_t>(p, sign, number);
            return;
        case 4:
            StoreChecked<std::int32_t>(p, sign, number);
            return;
        default:
            std::memcpy(p, &sign, 8);
            return;
        }
    default:
        // The reader hands over any kind it has no case for, so a non-scalar one ends here, after
        // its payload has been consumed.
        WrongType(number, header.type);
    }
}

} // namespace Core::Fields::WireScalar
