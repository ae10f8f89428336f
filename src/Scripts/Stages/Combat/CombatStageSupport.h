#pragma once
/// Small readers and writers that the combat stage's parts share: entities and
/// numbers out of an event's context, milliseconds of a duration, a gauge into
/// a leader's HUD context, and the HUD's list of abilities being performed.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Values/ValueConvert.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Stages/Combat/TurnGauges.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Scripts
{

class CombatStage;

/// Gives a load count back whichever way its load ends: done, failed or stopped with the stage's routines.
struct LoadCountRelease
{
    std::atomic<std::int32_t>& count;
    ~LoadCountRelease() { --count; }
};

/// A service the presentation can do without (sound, effects, the session's model): none when absent, unlogged.
template <typename T>
std::shared_ptr<T> Optional()
{
    std::shared_ptr<T> system;
    Core::Systems::GameSystems::TryGet(system);
    return system;
}

inline Core::EntityPtr EntityAt(const Core::ContextContainer& context, Core::StringId key)
{
    const Core::Value* value = context.Find(key);
    return value != nullptr ? value->GetObject<Core::EntityInstance>() : nullptr;
}

template <typename T>
std::optional<T> NumberAt(const Core::ContextContainer& context, Core::StringId key)
{
    const Core::Value* value = context.Find(key);
    if (value == nullptr)
    {
        return std::nullopt;
    }
    auto converted = Core::ConvertValue<T>(*value);
    return converted.Ok() ? std::optional<T>(converted.value) : std::nullopt;
}

/// Seconds as whole milliseconds, truncated.
inline std::int32_t Milliseconds(float seconds)
{
    return Core::Math::Saturate<std::int32_t>(std::trunc(static_cast<double>(seconds) * 1000.0));
}

inline void WriteGauge(EngineLib::ModelContext& context, const TurnGauges::Display& display)
{
    context.SetValue("TurnPercent", Core::Value(display.turnPercent));
    context.SetValue("TurnPercentPrevious", Core::Value(display.turnPercentPrevious));
    context.SetValue("TurnDuration", Core::Value(display.turnDuration));
    // A full gauge is the leader's turn; its card flashes the gauge while it lasts.
    context.SetValue("TurnFull", Core::Value(display.turnPercent >= 1.0F));
}

inline std::int64_t EntityIdOf(const Core::ValueMap& entry)
{
    auto found = entry.find("EntityId");
    if (found == entry.end())
    {
        return 0;
    }
    auto converted = Core::ConvertValue<std::int64_t>(found->second);
    return converted.Ok() ? converted.value : 0;
}

/// Appends the source and its ability's display to the HUD's "ActiveAbilities"; main thread.
Core::Task<> ShowActiveAbility(Engine::Handle<CombatStage> stage,
                               std::shared_ptr<const Core::Data::DisplayPackageData> package, Core::EntityPtr source);

} // namespace Scripts
