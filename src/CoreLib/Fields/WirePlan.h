#pragma once
/// A type's own fields made ready, once, for the wire walker (Wire.h): where
/// each member lies in its owner, which code writes and reads it, and its
/// field header already encoded. Writing or reading a record then walks one
/// array, finds a field by its number with one index and reaches a member by
/// its distance, with no call to find it. Private to the walker.
///
/// A member lies at the same distance from the FieldOwner part of every object
/// of its class and of every class derived from it, since records derive
/// without virtual bases; so the distances are measured once, on the first
/// object of the type that the walker meets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields::WirePlan
{

/// The code that carries a member: its storage kind where the walker has code of its own for it.
enum class Op : std::uint8_t
{
    Int32,
    Int64,
    /// Bools, bytes, unsigned integers and enumerations: varints through their load and checked store.
    Integer,
    Float,
    Double,
    Text,
    String,
    Bytes,
    /// A list of shared records, each a message through the root of the declared item type.
    SharedList,
    /// Any other list: nothing to write when it is empty.
    List,
    /// Anything else, through the walker's general code for the storage type.
    Other,
};

struct Step
{
    const FieldInfo* field = nullptr;
    const StorageType* type = nullptr;
    /// From the owner's FieldOwner part to the member.
    std::ptrdiff_t offset = 0;
    std::uint32_t number = 0;
    std::uint32_t flags = 0;
    Op op = Op::Other;
    /// The field header for the wire type this member is written with (not set for Other and SharedList).
    std::uint8_t headerSize = 0;
    std::array<std::uint8_t, 5> header{};
    /// Reading: whether this step reads every field of its number, so that a header equal to the step's
    /// own may be taken for it without a look-up.
    bool readsItsNumber = false;

    void* Member(FieldOwner& owner) const { return reinterpret_cast<char*>(&owner) + offset; }
    const void* Member(const FieldOwner& owner) const { return reinterpret_cast<const char*>(&owner) + offset; }
};

struct Plan
{
    const TypeInfo* type = nullptr;
    /// The fields that travel, in writing order.
    std::vector<Step> steps;

    /// The step that reads field `number`, or null when the type has no such field.
    const Step* FindStep(std::uint32_t number) const
    {
        if (number < m_byNumber.size())
        {
            const std::int16_t at = m_byNumber[number];
            return at > 0 ? &steps[std::size_t(at - 1)] : nullptr;
        }
        return FindStepBeyond(number);
    }

    /// The include of this level under `number`, or null.
    const IncludeInfo* FindInclude(std::uint32_t number) const
    {
        if (number < m_byNumber.size())
        {
            const std::int16_t at = m_byNumber[number];
            return at < 0 ? &type->includes[std::size_t(-at - 1)] : nullptr;
        }
        return FindIncludeBeyond(number);
    }

    // By field number, for numbers up to the largest the table uses (within a bound): a step's
    // index + 1, an include's -(index + 1), or 0 for neither.
    std::vector<std::int16_t> m_byNumber;
    /// Whether the steps' distances have been measured (under the plans' lock).
    bool measured = false;

private:
    const Step* FindStepBeyond(std::uint32_t number) const;
    const IncludeInfo* FindIncludeBeyond(std::uint32_t number) const;
};

/// The plan of `level`, measured on `owner` (of that class or one derived from it) the first time.
const Plan& Of(const TypeInfo& level, const FieldOwner& owner);

/// The plan of `level` for finding its includes and steps by number only, before any object of it is at
/// hand: the distances of its steps may not be measured yet.
const Plan& NumbersOf(const TypeInfo& level);

} // namespace Core::Fields::WirePlan
