#pragma once
/// The one random generator of the rules: a 48-bit linear congruential
/// generator that the server runs too, so every draw must match bit for bit.
///
/// A generator's whole state is its 48-bit seed. Two generators made from the
/// same seed and asked the same things in the same order answer the same.
/// Each draw takes the name of the site that draws ("Shuffle", "GetTargets");
/// the name marks the draw and changes nothing. Draws allocate nothing.
/// Not synchronised: a generator belongs to one thread at a time.

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CoreLib/Data/IDebuggable.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

/// A draw over an empty or reversed range.
class RandomRangeError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class SyncManager;

class CoreRandom : public Object, public IDebuggable
{
public:
    /// Decimal places of NextDouble.
    static constexpr std::int32_t ROUNDED_DIGITS = 4;
    /// Scale of the 53-bit draw: 2^-53.
    static constexpr double DOUBLE_UNIT = 0x1.0p-53;
    static constexpr std::uint64_t MULTIPLIER = 0x5DEECE66DULL;
    static constexpr std::uint64_t ADDEND = 0xBULL;
    static constexpr std::uint64_t MASK = (1ULL << 48) - 1;

    /// Seeds from a 64-bit value. Narrower seeds widen the way the server widens them: signed ones carry
    /// their sign into the high bits, unsigned ones are padded with zeros.
    template <std::integral S>
        requires(!std::same_as<S, bool>)
    explicit CoreRandom(S seed) : CoreRandom(std::string(), nullptr, static_cast<std::uint64_t>(seed))
    {
    }
    template <std::integral S>
        requires(!std::same_as<S, bool>)
    CoreRandom(std::string name, S seed) : CoreRandom(std::move(name), nullptr, static_cast<std::uint64_t>(seed))
    {
    }
    /// A named generator that keeps the sync log it was made with (none is allowed). No draw writes to the log.
    template <std::integral S>
        requires(!std::same_as<S, bool>)
    CoreRandom(std::string name, SyncManager* syncManager, S seed)
        : CoreRandom(std::move(name), syncManager, static_cast<std::uint64_t>(seed))
    {
    }
    CoreRandom(std::string name, SyncManager* syncManager, std::uint64_t seed);

    // A copy would fork the sequence, and the fork would draw what the server's one generator does not.
    CoreRandom(const CoreRandom&) = delete;
    CoreRandom& operator=(const CoreRandom&) = delete;

    /// One step; the top `bits` of the 48-bit state (the shift is taken modulo 64, as on the server).
    std::uint32_t Next(std::int32_t bits, std::string_view callerMember = {});
    /// A whole number in [0, n). One step, never a retry. Fails for n <= 0 without advancing.
    std::int32_t NextInt(std::int32_t n, std::string_view callerMember = {});
    /// A real in [0, 1] with four decimals, halves to even; 1.0 itself comes up. Two steps.
    double NextDouble(std::string_view callerMember = {});

    /// pStart + NextInt(pEnd - pStart), in 32-bit wrapping arithmetic: pEnd is excluded.
    std::int32_t Range(std::int32_t pStart, std::int32_t pEnd, std::string_view callerMember = {})
    {
        return RangeInt(pStart, pEnd, callerMember);
    }
    /// NextDouble() scaled onto [pStart, pEnd], the width taken in single precision.
    float Range(float pStart, float pEnd, std::string_view callerMember = {})
    {
        return RangeFloat(pStart, pEnd, callerMember);
    }
    /// (pEnd - pStart) * NextDouble() + pStart; pEnd itself can come up.
    double Range(double pStart, double pEnd, std::string_view callerMember = {})
    {
        return RangeDouble(pStart, pEnd, callerMember);
    }

    /// Passes a drawn value through unchanged: no draw appends to the debug history.
    template <typename T>
    T Track(T value) const
    {
        return value;
    }

    /// The current 48-bit state.
    std::uint64_t Seed() const { return m_seed; }
    const std::string& Name() const { return m_name; }
    /// The sync log the generator was made with, or none.
    SyncManager* GetSyncManager() const { return m_syncManager; }

    /// A dictionary with one entry, "RandomHistory", the history list (which no draw fills).
    ValueMap ToDebugObject() const override;

protected:
    virtual std::int32_t RangeInt(std::int32_t pStart, std::int32_t pEnd, std::string_view callerMember);
    virtual float RangeFloat(float pStart, float pEnd, std::string_view callerMember);
    virtual double RangeDouble(double pStart, double pEnd, std::string_view callerMember);

private:
    void Step() { m_seed = (m_seed * MULTIPLIER + ADDEND) & MASK; }

    std::uint64_t m_seed;
    std::shared_ptr<ValueList> m_history;
    std::string m_name;
    SyncManager* m_syncManager = nullptr;
};

} // namespace Core
