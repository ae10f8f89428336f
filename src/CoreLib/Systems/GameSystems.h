#pragma once
/// The process-wide container of the client's systems.
///
/// Start-up registers every system (on the main thread), fills the injected
/// fields of all of them, then calls each one's post-injection step, builds
/// the job map from the system configuration and starts the job loader. A
/// soft restart calls every stop method, resets the loader and starts it
/// again; the systems themselves stay for the life of the container.
///
/// What always holds:
/// - every injected field is filled before any post-injection step runs;
/// - a registered object stays alive as long as the container, even after it
///   is replaced or unregistered, so injected pointers never dangle;
/// - the start and stop methods of a name are those of the object registered
///   under it now: registering another object drops what was found on the old one.
///
/// Descriptions are explicit (SystemDescription), so reading one is cheap and
/// happens within RegisterSystem, on the caller's thread.

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/DependencyLoader/DependencyLoader.h"
#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"

namespace Core::Systems
{

class GameSystems final : public Core::Object, public IGameSystems
{
public:
    GameSystems();
    ~GameSystems() override;
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    /// Creates a container and makes it the current one.
    static std::shared_ptr<GameSystems> CreateStaticInstance();
    static std::shared_ptr<GameSystems> StaticInstance();
    static void ClearStaticInstance();

    std::vector<std::shared_ptr<Core::Object>> GetAllSystems() const override;
    std::shared_ptr<Core::Object> GetSystemObject(std::string_view name) const override;
    bool HasSystem(std::string_view name) const override;
    void RegisterSystem(std::shared_ptr<Core::Object> system, std::string_view name, bool extractInfo) override;
    bool Unregister(const Core::Object& system) override;
    bool Unregister(std::string_view name) override;
    using IGameSystems::RegisterSystem;
    using IGameSystems::Unregister;

    Dependency::DependencyLoader& dependencyLoader() { return m_dependencyLoader; }

    /// Fills the injected fields of every registered system, then runs each one's post-injection step, in
    /// registration order. A failing step is logged and the others still run.
    void InjectDependenciesIntoSystems();
    /// Fills an object that is not itself registered from the current container, then runs its
    /// post-injection step.
    static void InjectDependenciesIntoTarget(GameSystem& instance);
    /// Turns every start method into a job of the loader, waiting for the jobs the configuration lists.
    void BuildDependencyMap(const Dependency::SystemConfigData* systemConfigData);
    /// Calls every stop method of every registered system with `reset`; a system whose stop method throws is
    /// logged and the others still stop.
    void EndSystems(ResetSettings reset);
    /// Forgets every system and everything found on them (the objects stay alive until the container goes).
    void Purge();
    static void ClearReflectionCache();

    // Shortcuts on the current container. Without one, lookups give null and nothing is logged.
    template <typename T>
    static void Register(std::shared_ptr<T> system)
    {
        if (auto current = StaticInstance())
        {
            current->RegisterSystem<T>(std::move(system), true);
        }
    }

    template <typename T>
    static bool Exists()
    {
        auto current = StaticInstance();
        return current != nullptr && current->SystemExists<T>();
    }

    template <typename T>
    static std::shared_ptr<T> Get(std::string_view name = {})
    {
        auto current = StaticInstance();
        return current != nullptr ? current->GetSystem<T>(name) : nullptr;
    }

    template <typename T, typename K>
    static std::shared_ptr<K> GetAs(std::string_view name = {})
    {
        return IGameSystems::Cast<K>(IGameSystems::AsObject(Get<T>(name)));
    }

    template <typename T>
    static bool TryGet(std::shared_ptr<T>& system)
    {
        system = nullptr;
        if (!Exists<T>())
        {
            return false;
        }
        system = Get<T>();
        return true;
    }

    template <typename T>
    static bool TryGet(std::string_view name, std::shared_ptr<T>& system)
    {
        system = nullptr;
        auto current = StaticInstance();
        if (current == nullptr || !current->HasSystem(name.empty() ? SystemNameOf<T>() : name))
        {
            return false;
        }
        system = current->GetSystem<T>(name);
        return true;
    }

private:
    /// Names are looked up by view, without building a string.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct NameEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    struct StartEntry
    {
        std::string jobName;
        std::uint32_t flags;
        Dependency::JobFunction function;
    };

    struct StopEntry
    {
        std::string methodName;
        std::function<void(ResetSettings)> call;
    };

    /// What was found on the object registered under one name.
    struct Discovered
    {
        Core::Object* object = nullptr;
        std::shared_ptr<const SystemDescription> description;
        std::vector<StartEntry> starts;
        std::vector<StopEntry> stops;
    };

    static std::string RuntimeTypeName(const Core::Object& object);
    static std::shared_ptr<const SystemDescription> DescriptionOf(const GameSystem& system);
    void Discover(const std::string& name, Core::Object& object);
    /// Fills the fields of `instance` from this container; false when it declares none.
    void FillFields(Core::Object& instance, const SystemDescription& description, std::string_view typeName) const;
    std::string RegisteredNamesJson() const;

    Dependency::DependencyLoader m_dependencyLoader{2147483647};

    mutable std::shared_mutex m_systemsLock;
    tsl::ordered_map<std::string, std::shared_ptr<Core::Object>, NameHash, NameEqual> m_systems;
    /// Objects replaced or unregistered, kept so that pointers injected into others stay valid.
    std::vector<std::shared_ptr<Core::Object>> m_retired;

    mutable std::recursive_mutex m_discoveredLock;
    tsl::ordered_map<std::string, Discovered> m_discovered;
};

} // namespace Core::Systems
