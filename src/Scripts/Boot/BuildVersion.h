#pragma once
/// The version of this build and its build number, both taken from the
/// project's version when the client is built. The game reads the number
/// through the scriptable variable "BuildVersionNumber", which the variable
/// table declares and the program fills once the table is installed: the boot
/// loader's server choice and the connection's requests read it there.

#include <cstdint>
#include <optional>

namespace Scripts::BuildVersion
{

constexpr const char* VARIABLE_NAME = "BuildVersionNumber";

/// "0.1.0".
const char* Text();
/// The number that requests carry and the status file's redirects compare.
std::int32_t Number();
/// Gives the installed table's "BuildVersionNumber" this build's number, as its value and its default; a table
/// without that variable is left as it is, and the number then reads as missing.
void Publish();
/// The build number held by "BuildVersionNumber"; none when the installed table has no such integer variable.
std::optional<std::int32_t> Read();

} // namespace Scripts::BuildVersion
