#pragma once
/// The flags of a stop or a restart, passed unchanged to every stop method;
/// each system decides what they mean for its own state.

#include <cstdint>

namespace Core
{

enum class ResetSettings : std::uint8_t
{
    None = 0,
    Default = 1,
    WipeClientData = 2,
    KeepPlayerID = 4,
};

constexpr ResetSettings operator|(ResetSettings a, ResetSettings b)
{
    return static_cast<ResetSettings>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool HasFlag(ResetSettings settings, ResetSettings flag)
{
    return (static_cast<std::uint8_t>(settings) & static_cast<std::uint8_t>(flag)) != 0;
}

} // namespace Core
