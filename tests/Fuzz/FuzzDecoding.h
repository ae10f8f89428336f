#pragma once
/// The property every decoder fuzzer checks: arbitrary bytes never crash the
/// decoder, whatever decodes can be written, what is written can be read, and
/// the bytes settle by the second trip. (Not the first: a member whose
/// constructor sets a non-zero default and that arrives as 0 is not written,
/// so it comes back with its default once.)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "CoreLib/Log/Debug.h"

namespace Fuzzing
{

using Bytes = std::vector<std::uint8_t>;

/// Silences the log: every rejected input logs one error, which is expected here.
inline void Quiet()
{
    Core::Debug::SetConsoleOutput(false);
}

template <typename Decode, typename Encode>
std::optional<Bytes> Trip(std::span<const std::uint8_t> bytes, Decode decode, Encode encode)
{
    auto decoded = decode(bytes);
    if (!decoded)
    {
        return std::nullopt;
    }
    return encode(*decoded);
}

/// `decode` turns bytes into something, or nothing; `encode` writes it back, or nothing.
template <typename Decode, typename Encode>
void CheckSettles(std::span<const std::uint8_t> input, Decode decode, Encode encode)
{
    auto decoded = decode(input);
    if (!decoded)
    {
        return;
    }
    const std::optional<Bytes> first = encode(*decoded);
    if (!first.has_value())
    {
        std::fprintf(stderr, "a decoded value cannot be written again\n");
        std::abort();
    }
    const std::optional<Bytes> second = Trip(*first, decode, encode);
    const std::optional<Bytes> third = second ? Trip(*second, decode, encode) : std::nullopt;
    if (!third.has_value() || *third != *second)
    {
        std::fprintf(stderr, "written bytes do not read back, or do not settle\n");
        std::abort();
    }
}

} // namespace Fuzzing
