/*
 * Passes the compiled-in build number through the shared variable table, so Publish has to run
 * before Read can be relied on for it.
 */
#include "Scripts/Boot/BuildVersion.h"

#include "EngineLib/Variables/ScriptableVariableDatabase.h"

namespace Scripts::BuildVersion
{

const char* Text()
{
    return QUARRIN_VERSION;
}

std::int32_t Number()
{
    return QUARRIN_BUILD_NUMBER;
}

void Publish()
{
    using EngineLib::ScriptableVariableDatabase;
    ScriptableVariableDatabase::TrySetDefaultVariable<std::int32_t>(VARIABLE_NAME, Number());
    ScriptableVariableDatabase::TrySetVariable<std::int32_t>(VARIABLE_NAME, Number());
}

std::optional<std::int32_t> Read()
{
    std::int32_t number = 0;
    if (!EngineLib::ScriptableVariableDatabase::TryGetVariable<std::int32_t>(VARIABLE_NAME, number))
    {
        // A failed lookup gives none, not the initial zero, so a missing number cannot pass for
        // build 0.
        return std::nullopt;
    }
    return number;
}

} // namespace Scripts::BuildVersion
