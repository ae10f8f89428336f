#pragma once
/// What a system class declares to the registry, in one explicit `Describe`:
/// the fields it has filled with other systems, its start methods (each one
/// job of the job loader), its stop methods and its post-injection step.
///
///     void InventoryManager::Describe(Core::Systems::SystemDescription& d)
///     {
///         d.Inject(&InventoryManager::m_connection);
///         d.InjectOptional(&InventoryManager::m_audio);
///         d.Start("StartSystem", &InventoryManager::StartSystem, {.jobName = "InventoryManager.StartSystem"});
///         d.Stop("EndSystem", &InventoryManager::EndSystem);
///         d.PostInjection(&InventoryManager::OnPostInjection);
///     }
///
/// A derived class calls its base's Describe first, so the base's entries come
/// first, as declaration order has them. Injected fields are plain pointers:
/// the registry owns every system and keeps each one alive for its own life,
/// also after it is replaced or unregistered.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/DependencyLoader/JobData.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Core::Systems
{

struct StartOptions
{
    /// The job's name; empty means the short name of the object's class, a point and the method name.
    std::string jobName;
    std::uint32_t flags = Dependency::DefaultJobFlags;
};

struct InjectedField
{
    /// The registration name looked up: the full name of the field's declared type.
    std::string_view typeName;
    bool optional = false;
    /// Stores `value` (possibly null) into the field of `target`; false when `value` is not of the field's type.
    std::function<bool(Core::Object& target, Core::Object* value)> store;
};

struct StartMethod
{
    std::string methodName;
    StartOptions options;
    std::function<std::shared_ptr<Dependency::JobExecutionState>(Core::Object& system)> call;
};

struct StopMethod
{
    std::string methodName;
    std::function<void(Core::Object& system, ResetSettings reset)> call;
};

class SystemDescription
{
public:
    /// A field that must find its system; a missing one is logged.
    template <typename T, typename Owner>
    void Inject(T* Owner::* field)
    {
        AddField(field, false);
    }

    /// A field whose system may be missing.
    template <typename T, typename Owner>
    void InjectOptional(T* Owner::* field)
    {
        AddField(field, true);
    }

    template <typename Owner>
    void Start(std::string_view methodName, std::shared_ptr<Dependency::JobExecutionState> (Owner::*method)(),
               StartOptions options = {})
    {
        m_starts.push_back({std::string(methodName), std::move(options),
                            [method](Core::Object& system) { return (dynamic_cast<Owner&>(system).*method)(); }});
    }

    template <typename Owner>
    void Stop(std::string_view methodName, void (Owner::*method)(ResetSettings))
    {
        m_stops.push_back({std::string(methodName), [method](Core::Object& system, ResetSettings reset)
                           { (dynamic_cast<Owner&>(system).*method)(reset); }});
    }

    /// Runs once every system's fields are filled; only for a class that injects at least one field.
    template <typename Owner>
    void PostInjection(void (Owner::*method)())
    {
        m_postInjection = [method](Core::Object& system) { (dynamic_cast<Owner&>(system).*method)(); };
    }

    const std::vector<InjectedField>& Fields() const { return m_fields; }
    const std::vector<StartMethod>& Starts() const { return m_starts; }
    const std::vector<StopMethod>& Stops() const { return m_stops; }
    const std::function<void(Core::Object&)>& PostInjectionStep() const { return m_postInjection; }

private:
    template <typename T, typename Owner>
    void AddField(T* Owner::* field, bool optional)
    {
        m_fields.push_back({SystemNameOf<T>(), optional, [field](Core::Object& target, Core::Object* value)
                            {
                                T* typed = value != nullptr ? dynamic_cast<T*>(value) : nullptr;
                                if (value != nullptr && typed == nullptr)
                                {
                                    return false;
                                }
                                dynamic_cast<Owner&>(target).*field = typed;
                                return true;
                            }});
    }

    std::vector<InjectedField> m_fields;
    std::vector<StartMethod> m_starts;
    std::vector<StopMethod> m_stops;
    std::function<void(Core::Object&)> m_postInjection;
};

} // namespace Core::Systems
