/*
 * Wraps a model context in a rule value through a handle and reads it back, checking on each read
 * that the context still exists.
 */
#include "Scripts/Actions/ModelContextValue.h"

namespace Scripts
{

Core::Value ModelContextValue::Of(EngineLib::ModelContext* context)
{
    if (context == nullptr)
    {
        return {};
    }
    return Core::Value(std::make_shared<ModelContextValue>(context->HandleAs<EngineLib::ModelContext>()));
}

EngineLib::ModelContext* ModelContextValue::From(const Core::ContextContainer& container, std::string_view key)
{
    const Core::Value* value = container.Find(Core::GetID(key));
    if (value == nullptr)
    {
        return nullptr;
    }
    // Null for another kind of value, hence the test below.
    const auto held = value->GetObject<ModelContextValue>();
    return held != nullptr ? held->context.Get() : nullptr;
}

} // namespace Scripts
