#pragma once
/// Two components that copy data from one model context into another, for
/// calls bound in templates: a snapshot of a whole context under one key, or
/// one found value under another key.

#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Model/ModelContext.h"

namespace EngineLib
{

class CopyModelContextTo final : public Engine::Component
{
    QUARRIN_COMPONENT(CopyModelContextTo)

public:
    Engine::Handle<ModelContext> m_from;
    Engine::Handle<ModelContext> m_to;
    std::string m_toKey = "Copy";

    /// Writes a new shallow snapshot of `m_from` under `m_toKey` of `m_to`; nothing when either is unset.
    void Execute();
};

class CopyModelContextValue final : public Engine::Component
{
    QUARRIN_COMPONENT(CopyModelContextValue)

public:
    Engine::Handle<ModelContext> sourceContext;
    Engine::Handle<ModelContext> targetContext;
    std::string sourceKey;
    std::string targetKey;

    /// The value found at `sourceKey` (a key or a path), by reference, under `targetKey`; a key not found
    /// changes nothing.
    void CopyValue();
};

} // namespace EngineLib
