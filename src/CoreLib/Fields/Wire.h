#pragma once
/// The record wire format (Protocol Buffers), written and read by walking
/// field tables. This is the format of the game-data files, of every server
/// request and reply and of the stored records, so it must match them byte
/// for byte.
///
/// Writing, per field of a type's table in table order:
/// - integers, enums and bools are varints (int32 sign-extended, so -1 takes
///   ten bytes), floats fixed32, doubles fixed64; each is skipped when it is
///   zero (or false, or ±0.0; NaN is written) unless the field is ALWAYS_WRITE.
///   The test is against zero, never against the constructor's default.
/// - absent text, bytes, optionals and shared records are skipped; present
///   ones are written, empty or zero included. A record held by value and a
///   date-time are always written.
/// - a list is one field per item, never packed; a map is one entry
///   {1 key, 2 value} per pair. An item that is a list or map inside an entry
///   repeats field 2.
/// - a record whose root lists subtypes (`TypeInfo::includes`) travels through
///   that root: the include of its kind first, as a sub-message holding the
///   subtype's own fields (even when empty), then the root's own fields. A
///   writer accepts exactly its own class; any other class fails.
///
/// Reading follows the same tables: unknown fields are skipped, the last of a
/// repeated scalar wins, bytes append, records merge into what the member
/// holds, lists append (integer lists also packed), a record of a hierarchy is
/// read through its root and must be of the member's declared class. A record
/// is created on its first field, or at the end of an empty message; an
/// abstract root therefore needs its include first.
///
/// Both directions fail with a WireError and leave no partial result to the
/// caller: Encode returns bytes only when the whole record was written.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/WireFormat.h"

namespace Core::Fields
{

/// Field flags of the wire walker.
enum WireFlag : std::uint32_t
{
    /// Map entries are pair records: integer keys and values are always written, and reading
    /// fails on a key met twice or on a text key that is missing. Without it, zero keys and
    /// values are skipped and a later pair replaces an earlier one.
    WIRE_PAIR_RECORD = FIRST_LOCAL << 0,
    /// Map entries leave out empty text keys and values.
    WIRE_SKIP_EMPTY_TEXT = FIRST_LOCAL << 1,
    /// A list of records leaves out null items instead of failing.
    WIRE_SKIP_NULL_ITEMS = FIRST_LOCAL << 2,
};

namespace Wire
{

/// The type whose writer and reader carry `type`: the top of its base chain.
const TypeInfo& RootOf(const TypeInfo& type);

/// The record as a top-level message through its root.
std::vector<std::uint8_t> Encode(const Record& record);

/// A new record of `requested` (or a subtype) read from a whole top-level message.
std::shared_ptr<Record> Decode(const TypeInfo& requested, std::span<const std::uint8_t> bytes);

/// Reads a whole top-level message into an existing record, which keeps its class.
void DecodeInto(Record& record, std::span<const std::uint8_t> bytes);

/// A top-level list: one field 1 per item, each through the item's root.
std::vector<std::uint8_t> EncodeList(std::span<const std::shared_ptr<Record>> items);

/// A top-level list of `element` items; other fields are skipped, an empty input is an empty list.
std::vector<std::shared_ptr<Record>> DecodeList(const TypeInfo& element, std::span<const std::uint8_t> bytes);
/// The same, each item handed to `append` as it is read.
void DecodeList(const TypeInfo& element, std::span<const std::uint8_t> bytes, void* list,
                void (*append)(void* list, std::shared_ptr<Record>&& item));

/// A top-level list of strings: one string field 1 per item.
std::vector<std::uint8_t> EncodeStrings(std::span<const std::string> items);
std::vector<std::string> DecodeStrings(std::span<const std::uint8_t> bytes);

/// A top-level flag: one varint field 1, absent for false.
std::vector<std::uint8_t> EncodeBool(bool value);
bool DecodeBool(std::span<const std::uint8_t> bytes);

/// A top-level enumeration value of `type` at `value`: one varint field 1, written also for 0.
std::vector<std::uint8_t> EncodeEnum(const StorageType& type, const void* value);
/// Reads a top-level scalar of `type` into `value`, which keeps what it holds when no field 1 comes; other
/// fields are skipped and the last field 1 wins. Fails as a member of that type would.
void DecodeScalar(const StorageType& type, std::span<const std::uint8_t> bytes, void* value);

} // namespace Wire

} // namespace Core::Fields
