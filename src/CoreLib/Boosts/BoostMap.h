#pragma once
/// The boosts in force at one level (the player, an entity, a building, a
/// store), each summed per boost id as a flat, a percentage and a reduction
/// part, over an optional parent map whose boosts apply as well.
///
/// A boosted number is (value + flat) raised by the percentage, then cut by
/// the reduction: the server computes the same reals bit for bit, so the
/// order of every operation below is fixed. Boosts accumulate: adding one
/// twice doubles it, and removing one leaves its instance at zero rather than
/// taking it out. Not synchronised: a map belongs to the thread running its
/// owner's rules.
///
/// The map is also a record (its parent nested inside it), so the walkers
/// carry it in messages and stored data.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

class ContextContainer;
class IStatSource;

/// Removing a boost whose id the map has never seen.
class BoostKeyError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

/// A boost whose parts cannot be applied as authored (a scaled part without a scale).
class BoostDataError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// What the map reads of a boost definition. Unset parts are left alone; the scale fields matter only to
/// the scaled Add and Remove.
struct BoostParts
{
    std::int32_t boostId = 0;
    std::optional<std::int64_t> additive;
    std::optional<float> percent;
    std::optional<float> reduction;
    std::optional<double> valueScale;
    std::string_view valueScaleType;
    std::string_view valueScaleKey;
};

class BoostMap : public Record
{
    QUARRIN_RECORD(BoostMap)

public:
    /// The summed parts of every boost added under one id.
    class BoostInstance : public Record
    {
        QUARRIN_RECORD(BoostInstance)

    public:
        std::int64_t additive = 0;
        /// Percentage points: 10 means +10 %.
        double percent = 0.0;
        /// Percentage points of reduction.
        double reduction = 0.0;

        bool IsZero() const { return additive == 0 && percent == 0.0 && reduction == 0.0; }
    };

    BoostMap() = default;
    explicit BoostMap(std::shared_ptr<BoostMap> parentMap) : parent(std::move(parentMap)) {}

    /// The instances by boost id, in the order the ids first arrived. An instance read from a message
    /// without its value is null and counts as zero.
    tsl::ordered_map<std::int32_t, std::shared_ptr<BoostInstance>> map;
    /// The map under this one, or null. Fixed once the map is in use.
    std::shared_ptr<BoostMap> parent;

    /// Adds the boost's set parts as authored.
    void Add(const BoostParts& boost);
    /// Withdraws the boost's set parts; the id must have been added before.
    void Remove(const BoostParts& boost);
    /// Adds each set part scaled through the context towards the entity's stat or the context's entry
    /// named by `valueScaleKey` (ContextContainer::CalculateValue); the flat part is truncated toward zero.
    void Add(const BoostParts& boost, const ContextContainer& context, const IStatSource* entity);
    /// Withdraws the scaled parts, recomputing the scale now: a level that changed since the add leaves the
    /// instance off zero.
    void Remove(const BoostParts& boost, const ContextContainer& context, const IStatSource* entity);

    /// The fully boosted value of a number modified by the listed boosts.
    double GetValue(double value, std::span<const std::int32_t> boostIds) const;
    /// The value with only the percentage part applied.
    double GetValuePercentOnly(double value, std::span<const std::int32_t> boostIds) const;

    /// Shorthands for any boostable number record: its `value` and its `GetBoostIds()`.
    template <typename Number>
        requires requires(const Number& number) {
            { number.value } -> std::convertible_to<double>;
            number.GetBoostIds();
        }
    double GetValue(const Number& number) const
    {
        return GetValue(number.value, number.GetBoostIds());
    }
    template <typename Number>
        requires requires(const Number& number) {
            { number.value } -> std::convertible_to<double>;
            number.GetBoostIds();
        }
    double GetValuePercentOnly(const Number& number) const
    {
        return GetValuePercentOnly(number.value, number.GetBoostIds());
    }

    /// Adds the parts of the listed ids, of this map and then of each map under it, to the running totals.
    /// An id listed twice counts twice.
    void ApplyModifiers(std::span<const std::int32_t> boostIds, std::int64_t& totalAdd, double& totalPercent,
                        double& totalReduction) const;

    /// "Boostmap", then a line per entry with a non-zero part (its name, id and parts as JSON), then the
    /// parent's text; a map without entries gives its type's name.
    std::string ToString() const;
    /// A dictionary with the one entry "BoostMap": the instances by id.
    Value ToDebugObject() const;

private:
    BoostInstance& InstanceFor(std::int32_t boostId);
    BoostInstance& ExistingInstance(std::int32_t boostId);
};

} // namespace Core
