#pragma once
/// Base-2 texts of integers, padded with "0" to their full width; negative
/// numbers show their two's complement.

#include <bitset>
#include <cstdint>
#include <string>

namespace Core::ByteExtensions
{
inline std::string ToBinaryString(std::uint8_t value)
{
    return std::bitset<8>(value).to_string();
}
} // namespace Core::ByteExtensions

namespace Core::NativeTypeExtensions
{
inline std::string ToBitString(std::int32_t value)
{
    return std::bitset<32>(static_cast<std::uint32_t>(value)).to_string();
}
inline std::string ToBitString(std::int64_t value)
{
    return std::bitset<64>(static_cast<std::uint64_t>(value)).to_string();
}
} // namespace Core::NativeTypeExtensions
