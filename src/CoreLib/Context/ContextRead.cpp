/*
 * Reports the two failures GetValueAs can meet: one function logs and throws, the other logs and
 * returns so that the caller can answer with a default.
 */
#include "CoreLib/Context/ContextRead.h"

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"

namespace Core
{

namespace Detail
{
void ThrowCastError(const Value& stored, const std::string& requested)
{
    const ValueCastError error(fmt::format("Unable to cast from [{0}] to [{1}]", stored.TypeName(), requested));
    // Logged before the throw, so a caller that catches the error cannot hide it.
    Debug::LogException(error);
    throw error;
}

void LogConversionFailure(StringId id, const Value& stored, const std::string& requested)
{
    Debug::LogErrorF("Unable to convert the {0} [{1}] under context key {2} to [{3}]", stored.TypeName(),
                     FormatScalar(stored), StringExtensions::GetFromID(id), requested);
}
} // namespace Detail

} // namespace Core
