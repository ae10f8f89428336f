/*
 * Backs the checks and conversions of model-context values: it tells which kinds can be shown,
 * names kinds and types for messages, and flattens records into maps. Flattening walks the type
 * chain of a record, asks Displayable for the value of each field and, when deep is set, goes one
 * level into nested records. Apart from that there is one stopwatch, whose state the Begin and End
 * calls share under a lock.
 */
#include "EngineLib/Model/ModelContextUtility.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <cxxabi.h>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/RecordText.h"
#include "CoreLib/Log/Debug.h"

namespace EngineLib::ModelContextUtility
{

namespace
{
// One instance serves every caller, so the lock must be held while the other fields are used. The
// start time has a meaning only while running is true.
struct Stopwatch
{
    std::mutex lock;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::duration elapsed{};
    bool running = false;
};

/// Made on first use, as the monitor is rarely switched on.
Stopwatch& SharedStopwatch()
{
    // C++ makes the first initialisation of a local static thread-safe, so two threads arriving
    // together still share one mutex.
    static Stopwatch stopwatch;
    return stopwatch;
}
} // namespace

void BeginPerformanceMonitor()
{
    Stopwatch& stopwatch = SharedStopwatch();
    const std::lock_guard lock(stopwatch.lock);
    // A Begin while the stopwatch runs drops the time measured so far and starts from zero.
    stopwatch.elapsed = {};
    stopwatch.started = std::chrono::steady_clock::now();
    stopwatch.running = true;
}

void EndPerformanceMonitor(std::string_view /*log*/)
{
    Stopwatch& stopwatch = SharedStopwatch();
    const std::lock_guard lock(stopwatch.lock);
    // An End without a Begin, or a second End, leaves the elapsed time as it is.
    if (stopwatch.running)
    {
        stopwatch.elapsed += std::chrono::steady_clock::now() - stopwatch.started;
        stopwatch.running = false;
    }
}

bool IsDisplayable(const std::optional<Core::Value>& value)
{
    if (!value.has_value())
    {
        return false;
    }
    switch (value->GetKind())
    {
    case Core::Value::Kind::Bool:
    case Core::Value::Kind::Int32:
    case Core::Value::Kind::Int64:
    case Core::Value::Kind::Float:
    case Core::Value::Kind::Double:
    case Core::Value::Kind::Text:
    case Core::Value::Kind::Map:
        return true;
    default:
        return false;
    }
}

std::string KindName(const Core::Value& value)
{
    return value.IsNone() ? "null" : value.TypeName();
}

std::string QualifiedTypeName(const std::type_info& type)
{
    int status = 0;
    // Given a null buffer, __cxa_demangle allocates its result with malloc, hence std::free as the
    // deleter. The returned string copies the text before the buffer is released. When demangling
    // fails, the raw name is returned.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled != nullptr ? demangled.get() : type.name();
}

std::string QualifiedKindName(const Core::Value& value)
{
    if (value.IsNone())
    {
        return "null";
    }
    if (value.GetKind() == Core::Value::Kind::Object)
    {
        // The result of GetObjectBase() is dereferenced without a test, which relies on the kind
        // check above. The shared pointer behind it may be null, and such a value is named like
        // none.
        const Core::Object* object = value.GetObjectBase()->get();
        if (object == nullptr)
        {
            return "null";
        }
        const Core::Object& held = *object;
        return QualifiedTypeName(typeid(held));
    }
    return "Core::Value::" + value.TypeName();
}

namespace
{
/// The field's value when a context can show it; none to leave the field out.
std::optional<Core::Value> Displayable(const Core::Fields::FieldInfo& field, const Core::FieldOwner& owner, bool deep)
{
    using Core::Fields::StorageKind;
    // The address is untyped, so the storage kind alone decides which cast is valid. A new case
    // must cast to exactly the type stored for its kind.
    const void* at = field.Address(owner);
    switch (field.type->kind)
    {
    case StorageKind::Bool:
        return Core::Value(*static_cast<const bool*>(at));
    case StorageKind::Int32:
        return Core::Value(*static_cast<const std::int32_t*>(at));
    case StorageKind::Int64:
        return Core::Value(*static_cast<const std::int64_t*>(at));
    case StorageKind::Float:
        return Core::Value(*static_cast<const float*>(at));
    case StorageKind::Double:
        return Core::Value(*static_cast<const double*>(at));
    case StorageKind::String:
        return Core::Value(*static_cast<const std::string*>(at));
    case StorageKind::Text:
    {
        const auto& text = *static_cast<const Core::RecordText*>(at);
        // A none value keeps the field's key in the map, while std::nullopt would drop it.
        return text.IsAbsent() ? Core::Value() : Core::Value(text.str());
    }
    case StorageKind::Record:
        if (deep)
        {
            // Passing false ends the descent after one level. If A holds B and B holds C, a deep
            // call on A gives B's plain fields as a map and leaves C out.
            return Core::Value(ToDisplayableType(*static_cast<const Core::Record*>(at), false));
        }
        return std::nullopt;
    case StorageKind::Shared:
        if (deep)
        {
            // The false also ends the recursion when shared records point back at each other. A
            // null pointer keeps its key, with none as the value.
            const std::shared_ptr<Core::Record> nested = field.type->ops->getShared(at);
            return nested != nullptr ? Core::Value(ToDisplayableType(*nested, false)) : Core::Value();
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
} // namespace

void ToDisplayableType(const Core::FieldOwner& target, Core::ValueMap& map, bool deep)
{
    // Collected from the derived type upwards, then walked backwards to reach the root's fields
    // first.
    std::vector<const Core::Fields::TypeInfo*> chain;
    for (const Core::Fields::TypeInfo* type = &target.Type(); type != nullptr; type = type->Base())
    {
        chain.push_back(type);
    }
    for (auto type = chain.rbegin(); type != chain.rend(); ++type)
    {
        for (const Core::Fields::FieldInfo& field : (*type)->fields)
        {
            std::optional<Core::Value> value = Displayable(field, target, deep);
            if (!value.has_value())
            {
                continue;
            }
            const std::string name(field.name);
            // The test also meets keys that the caller's map already held. With base fields a, b
            // and derived fields c, a, d, the map keeps a, b, c, and the return skips d.
            if (map.contains(name))
            {
                Core::Debug::LogErrorF("{} of {} is named twice; its display values stop before it", name,
                                       (*type)->name);
                return;
            }
            map.emplace(name, std::move(*value));
        }
    }
}

std::shared_ptr<Core::ValueMap> ToDisplayableType(const Core::FieldOwner& target, bool deep)
{
    auto map = std::make_shared<Core::ValueMap>();
    map->reserve(8);
    ToDisplayableType(target, *map, deep);
    return map;
}

} // namespace EngineLib::ModelContextUtility
