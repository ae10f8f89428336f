#pragma once
/// The kinds of record a blob may hold, by the type name stored beside the
/// bytes. The list is closed: a name from the server or from a file picks one
/// of these five and nothing else, so outside input never chooses what gets
/// made.
///
/// A blob's value is a `Value`: a record object, or a bool for the one flag.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "CoreLib/Values/Value.h"

namespace Core
{

struct BlobType
{
    /// The stored type name: "InternalPVPManagerStorageData", "System.Boolean" ...
    std::string_view name;
    /// The value's bytes; none when the value is not of this kind or cannot be written.
    std::optional<std::vector<std::uint8_t>> (*encode)(const Value& value) = nullptr;
    /// The value read from bytes; none when they do not decode (the codec logs why).
    Value (*decode)(std::span<const std::uint8_t> bytes) = nullptr;
};

/// The blob type of that name, or null.
const BlobType* FindBlobType(std::string_view name);
/// The blob type whose kind the value is, or null.
const BlobType* BlobTypeOf(const Value& value);

/// The stored type name of the flag blob.
inline constexpr std::string_view BOOLEAN_BLOB_TYPE = "System.Boolean";

} // namespace Core
