#pragma once
/// A screen item's model context as a rule-context value. Buttons hand the
/// items they act on to actions under "Source" and "Target" this way; the
/// handle reads as none once the item's object has been destroyed, so an
/// action that resumes after a wait never reaches a dead context.

#include <memory>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Values/Object.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Model/ModelContext.h"

namespace Scripts
{

class ModelContextValue final : public Core::Object
{
public:
    explicit ModelContextValue(Engine::Handle<EngineLib::ModelContext> context) : context(std::move(context)) {}

    /// The value of a live context; none for a null one.
    static Core::Value Of(EngineLib::ModelContext* context);
    /// The live model context under `key`, or null (absent, another kind of value, or destroyed).
    static EngineLib::ModelContext* From(const Core::ContextContainer& container, std::string_view key);

    Engine::Handle<EngineLib::ModelContext> context;
};

} // namespace Scripts
