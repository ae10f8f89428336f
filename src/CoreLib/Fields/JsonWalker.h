#pragma once
/// Reads and writes any record as JSON through its field table.
///
/// A record is an object whose members are named like its fields, base
/// classes' fields first, in table order. Scalars are JSON numbers, flags and
/// strings; absent text, an empty optional and a missing shared record are
/// null; bytes are base64; dates are ISO 8601 text ("Z" for UTC); an
/// enumeration is its integer. Lists are arrays and maps are objects whose
/// member names are the keys as text. A shared record whose type is not the
/// declared one names its type first, in the member "$type".
///
/// Reading fills only the members the text carries; the others keep their
/// values. An undeclared member is logged and skipped. Malformed text, or a
/// value of the wrong kind, is a JsonError naming the member's path.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Values/Value.h"

namespace Core::Fields
{

class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The member that names a shared record's own type.
constexpr std::string_view JSON_TYPE_MEMBER = "$type";
/// What a SECRET field shows when secrets are masked.
constexpr std::string_view SECRET_MASK = "***";

struct JsonWriteOptions
{
    /// Spaces per level; negative writes everything on one line.
    int indent = -1;
    /// Writes SECRET_MASK in place of every SECRET field, at any depth.
    bool maskSecrets = false;
    /// Writes an object that has no field table as its type name instead of failing, for logs that must
    /// never lose a line.
    bool nameObjectsWithoutTable = false;
};

std::string WriteJson(const Record& record, const JsonWriteOptions& options = {});

/// A value as JSON: scalars as themselves, lists as arrays, maps as objects, a record object through its
/// table. An object that is no record has no JSON form: JsonError, unless the options name it instead.
std::string WriteJson(const Value& value, const JsonWriteOptions& options = {});

/// Fills `record` from a JSON object.
void ReadJson(Record& record, std::string_view text);

/// A new record of `declared` type, or of the subtype that "$type" names.
std::shared_ptr<Record> ReadJson(std::string_view text, const TypeInfo& declared);

template <typename T>
    requires std::is_base_of_v<Record, T>
std::shared_ptr<T> ReadJsonAs(std::string_view text)
{
    return std::static_pointer_cast<T>(ReadJson(text, T::StaticType()));
}

} // namespace Core::Fields
