#pragma once
/// Every record type of the type model, found by external name: what the
/// codec's callers use to decode a blob by the type name it carries, and what
/// the generic round-trip test and the fuzzers walk.
///
/// Each folder of the type model keeps its own explicit list of types; this
/// registry joins those lists once, on first use.

#include "CoreLib/Fields/TypeRegistry.h"

namespace TypeModel
{

const Core::Fields::TypeRegistry& KnownTypes();

} // namespace TypeModel
