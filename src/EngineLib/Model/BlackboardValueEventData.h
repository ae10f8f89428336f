#pragma once
/// What a model context tells the listener of a key: that the key now holds a
/// value, or that it holds none.
///
/// Listeners rarely want the stored value as it is: they ask for a bool, a
/// number or a text, and a description may be stored as a pending task whose
/// text comes later. `UnBoxValue` hands the value over as the type asked for,
/// converting primitives (or anything, on request) through the one converter,
/// and gives nothing (or the caller's default) when the value is of no use.

#include <cstdint>
#include <optional>
#include <string>

#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "EngineLib/Model/ModelContextUtility.h"

namespace EngineLib
{

enum class UpdateValueEventType : std::int32_t
{
    NonExistent = 0,
    Modified = 1,
};

/// A value that a writer stores before it is known: the view waits for the task, on the main thread.
class PendingValue final : public Core::Object
{
public:
    explicit PendingValue(Core::Task<Core::Value> task) : m_task(std::move(task)) {}
    const Core::Task<Core::Value>& GetTask() const { return m_task; }

private:
    Core::Task<Core::Value> m_task;
};

struct BlackboardValueEventData
{
    UpdateValueEventType eventType = UpdateValueEventType::NonExistent;
    /// The key that changed; for an entry of a nested map, its own name rather than the whole path.
    std::string key;
    /// Absent for NonExistent.
    std::optional<Core::Value> value;

    bool IsModified() const { return eventType == UpdateValueEventType::Modified; }

    /// The value as T when it is one, or when it is a primitive (or `attemptConversion` is set) that converts;
    /// otherwise `defaultValue`. A pending value is not waited for here; see `UnBoxValueAsync`.
    template <typename T>
    T UnBoxValue(T defaultValue, bool attemptConversion = false) const
    {
        if (!value.has_value())
        {
            return defaultValue;
        }
        std::optional<T> result = ModelContextUtility::UnBox<T>(*value, attemptConversion);
        return result.has_value() ? std::move(*result) : std::move(defaultValue);
    }

    /// The same, waiting first for a pending value and reading its result the same way. The wait keeps its own
    /// copy of this record; a failed task fails the returned one with its error.
    template <typename T>
    Core::Task<T> UnBoxValueAsync(T defaultValue, bool attemptConversion = false) const
    {
        return UnBoxAsync<T>(*this, std::move(defaultValue), attemptConversion);
    }

    /// The task behind a pending value, or none.
    std::optional<Core::Task<Core::Value>> PendingTask() const
    {
        if (!value.has_value())
        {
            return std::nullopt;
        }
        if (auto pending = value->GetObject<PendingValue>())
        {
            return pending->GetTask();
        }
        return std::nullopt;
    }

private:
    template <typename T>
    static Core::Task<T> UnBoxAsync(BlackboardValueEventData event, T defaultValue, bool attemptConversion)
    {
        if (std::optional<Core::Task<Core::Value>> pending = event.PendingTask())
        {
            const Core::Value produced = co_await *pending;
            std::optional<T> result = ModelContextUtility::UnBox<T>(produced, attemptConversion);
            co_return result.has_value() ? std::move(*result) : std::move(defaultValue);
        }
        co_return event.UnBoxValue<T>(std::move(defaultValue), attemptConversion);
    }
};

} // namespace EngineLib
