/*
 * Keeps the named systems in registration order and, in a second map, what their classes declare
 * to inject, start and stop. RegisterSystem stores an object and reads its declarations;
 * InjectDependenciesIntoSystems then fills fields by name from the registry, BuildDependencyMap
 * turns start methods into loader jobs, and EndSystems calls the stop methods. Code that needs
 * both maps at once takes m_discoveredLock before m_systemsLock, and the reverse order could
 * deadlock. Injection and stopping work on copies taken under those locks.
 */
#include "CoreLib/Systems/GameSystems.h"

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"

namespace Core::Systems
{

namespace
{

std::mutex s_currentLock;
std::shared_ptr<GameSystems> s_current;

/// Descriptions per class full name, read once per process.
std::mutex s_descriptionLock;
tsl::ordered_map<std::string, std::shared_ptr<const SystemDescription>> s_descriptions;

// Puts a backslash before a quote or a backslash and copies other characters as they are: a"b
// becomes "a\"b".
std::string JsonString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

GameSystems::GameSystems()
{
    // The container knows itself under its interface without owning itself.
    std::shared_ptr<Core::Object> self(std::shared_ptr<Core::Object>(), static_cast<Core::Object*>(this));
    RegisterSystem(std::move(self), SystemNameOf<IGameSystems>(), true);
}

GameSystems::~GameSystems()
{
    // Systems go in the reverse of their registration: one made over another (the users over the connection) may
    // still reach it while it goes.
    while (!m_systems.empty())
    {
        m_systems.pop_back();
    }
}

std::shared_ptr<GameSystems> GameSystems::CreateStaticInstance()
{
    auto container = std::make_shared<GameSystems>();
    const std::lock_guard lock(s_currentLock);
    s_current = container;
    return container;
}

std::shared_ptr<GameSystems> GameSystems::StaticInstance()
{
    const std::lock_guard lock(s_currentLock);
    return s_current;
}

void GameSystems::ClearStaticInstance()
{
    // Declared outside the locked block so that, if this is the last reference, the container is
    // destroyed after the lock is released. A system that calls StaticInstance while it is
    // destroyed would otherwise block on that lock.
    std::shared_ptr<GameSystems> forgotten;
    {
        const std::lock_guard lock(s_currentLock);
        forgotten.swap(s_current);
    }
}

// ---------------------------------------------------------------------------
// Lookups.

std::vector<std::shared_ptr<Core::Object>> GameSystems::GetAllSystems() const
{
    const std::shared_lock lock(m_systemsLock);
    // A snapshot in registration order; a name registered without an object gives a null element.
    std::vector<std::shared_ptr<Core::Object>> systems;
    systems.reserve(m_systems.size());
    for (const auto& [name, system] : m_systems)
    {
        systems.push_back(system);
    }
    return systems;
}

std::shared_ptr<Core::Object> GameSystems::GetSystemObject(std::string_view name) const
{
    {
        // This lock must end before the error is logged: RegisteredNamesJson takes it again, and
        // one thread may not lock a shared_mutex twice. A name registered without an object
        // returns null from here and logs nothing.
        const std::shared_lock lock(m_systemsLock);
        const auto found = m_systems.find(name);
        if (found != m_systems.end())
        {
            return found->second;
        }
    }
    Debug::LogErrorF("Unable to find system [{}], available systems are\n {}", name, RegisteredNamesJson());
    return nullptr;
}

bool GameSystems::HasSystem(std::string_view name) const
{
    const std::shared_lock lock(m_systemsLock);
    return m_systems.contains(name);
}

std::string GameSystems::RegisteredNamesJson() const
{
    const std::shared_lock lock(m_systemsLock);
    if (m_systems.empty())
    {
        return "[]";
    }
    std::string json = "[";
    const char* separator = "\n  ";
    for (const auto& [name, system] : m_systems)
    {
        json += separator + JsonString(name);
        separator = ",\n  ";
    }
    return json + "\n]";
}

// ---------------------------------------------------------------------------
// Registration.

std::string GameSystems::RuntimeTypeName(const Core::Object& object)
{
    if (const auto* system = dynamic_cast<const GameSystem*>(&object))
    {
        return std::string(system->SystemTypeName());
    }
    return NativeTypeName(typeid(object));
}

std::shared_ptr<const SystemDescription> GameSystems::DescriptionOf(const GameSystem& system)
{
    const std::string typeName(system.SystemTypeName());
    {
        const std::lock_guard lock(s_descriptionLock);
        const auto found = s_descriptions.find(typeName);
        if (found != s_descriptions.end())
        {
            return found->second;
        }
    }
    // Describing runs outside the lock, so two threads may both describe one class. try_emplace
    // keeps whichever arrived first, and both callers receive that one.
    auto description = std::make_shared<SystemDescription>();
    system.DescribeSystem(*description);
    const std::lock_guard lock(s_descriptionLock);
    return s_descriptions.try_emplace(typeName, std::move(description)).first->second;
}

void GameSystems::RegisterSystem(std::shared_ptr<Core::Object> system, std::string_view name, bool extractInfo)
{
    if (system == nullptr && name.empty())
    {
        throw std::invalid_argument("A system without an object needs a registration name");
    }
    const std::string key = name.empty() ? RuntimeTypeName(*system) : std::string(name);
    // Taken now because the pointer is moved into the map below, while the discovery step still
    // needs the address.
    Core::Object* object = system.get();
    {
        const std::unique_lock lock(m_systemsLock);
        auto found = m_systems.find(key);
        if (found != m_systems.end())
        {
            if (found->second != nullptr && found->second != system)
            {
                m_retired.push_back(found->second);
            }
            // Assigning in place keeps the name's position in the registration order, which the
            // destructor follows backwards.
            found.value() = std::move(system);
        }
        else
        {
            m_systems.emplace(key, std::move(system));
        }
    }

    const std::lock_guard lock(m_discoveredLock);
    const auto discovered = m_discovered.find(key);
    if (discovered != m_discovered.end() && discovered->second.object != object)
    {
        // The methods found on the object this name held before must not run on (or for) the new one.
        m_discovered.erase(discovered);
    }
    // The same object registered again keeps what was found earlier, even with extractInfo false.
    // A different object is described afresh if extractInfo asks for it, and its entry then goes
    // to the end of m_discovered, which sets the order of injection and stopping.
    if (object != nullptr && extractInfo && !m_discovered.contains(key))
    {
        try
        {
            Discover(key, *object);
        }
        catch (...)
        {
            // A description that fails leaves the system registered, without jobs, stops or injection.
            Debug::LogException(std::current_exception());
        }
    }
}

void GameSystems::Discover(const std::string& name, Core::Object& object)
{
    const auto* system = dynamic_cast<const GameSystem*>(&object);
    if (system == nullptr)
    {
        return;
    }
    Discovered found;
    found.object = &object;
    found.description = DescriptionOf(*system);
    const std::string_view shortName = ShortSystemName(system->SystemTypeName());
    for (const StartMethod& start : found.description->Starts())
    {
        // Short name Shop and method Load give the job Shop.Load, unless the options name the job.
        // BuildDependencyMap looks up the dependencies by this name.
        std::string jobName =
            start.options.jobName.empty() ? fmt::format("{}.{}", shortName, start.methodName) : start.options.jobName;
        // The closure copies the callable but only refers to the object, which stays alive because
        // the container also holds on to replaced and unregistered objects.
        found.starts.push_back(
            {std::move(jobName), start.options.flags, [call = start.call, &object] { return call(object); }});
    }
    for (const StopMethod& stop : found.description->Stops())
    {
        found.stops.push_back(
            {stop.methodName, [call = stop.call, &object](ResetSettings reset) { call(object, reset); }});
    }
    // Stored only once complete, so a throw above leaves no half-filled entry under the name.
    m_discovered.insert_or_assign(name, std::move(found));
}

bool GameSystems::Unregister(const Core::Object& system)
{
    // Goes by the object's own type name, so an object registered under another name is not found
    // this way.
    return Unregister(RuntimeTypeName(system));
}

bool GameSystems::Unregister(std::string_view name)
{
    const std::unique_lock lock(m_systemsLock);
    const auto found = m_systems.find(name);
    if (found == m_systems.end())
    {
        return false;
    }
    if (found->second != nullptr)
    {
        m_retired.push_back(found->second);
    }
    // erase keeps the order of the remaining names. The entry in m_discovered stays, but injection
    // and EndSystems pass over it because the name is gone from m_systems.
    m_systems.erase(found);
    return true;
}

void GameSystems::Purge()
{
    {
        const std::unique_lock lock(m_systemsLock);
        for (auto& [name, system] : m_systems)
        {
            if (system != nullptr)
            {
                // Kept before the map is cleared, so clearing it destroys no system.
                m_retired.push_back(system);
            }
        }
        m_systems.clear();
    }
    const std::lock_guard lock(m_discoveredLock);
    m_discovered.clear();
    ClearReflectionCache();
}

void GameSystems::ClearReflectionCache()
{
    // Descriptions already handed out live on through their shared pointers; the next request for
    // a class calls DescribeSystem again.
    const std::lock_guard lock(s_descriptionLock);
    s_descriptions.clear();
}

// ---------------------------------------------------------------------------
// Injection.

void GameSystems::FillFields(Core::Object& instance, const SystemDescription& description,
                             std::string_view typeName) const
{
    for (const InjectedField& field : description.Fields())
    {
        std::shared_ptr<Core::Object> value;
        bool present = false;
        {
            // Locked for the lookup alone; the local pointer keeps the object alive while the
            // store runs unlocked.
            const std::shared_lock lock(m_systemsLock);
            const auto found = m_systems.find(field.typeName);
            if (found != m_systems.end())
            {
                present = true;
                value = found->second;
            }
        }
        if (!present)
        {
            // A missing optional system is passed over silently and a missing required one is
            // logged. Either way the field is left as it was and the next one is tried.
            if (!field.optional)
            {
                Debug::LogErrorF("No object of type {} exists in game systems when injecting into {}", field.typeName,
                                 typeName);
            }
            continue;
        }
        try
        {
            if (!field.store(instance, value.get()))
            {
                Debug::LogErrorF("The system registered as {} ({}) cannot be injected into {}", field.typeName,
                                 RuntimeTypeName(*value), typeName);
            }
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
    }
}

void GameSystems::InjectDependenciesIntoSystems()
{
    struct Target
    {
        std::shared_ptr<Core::Object> object;
        std::shared_ptr<const SystemDescription> description;
    };
    // Copying the targets lets both locks go before a field is filled or a step runs, so a
    // post-injection step may register systems itself. Systems added that way are not part of this
    // round.
    std::vector<Target> targets;
    {
        const std::lock_guard lock(m_discoveredLock);
        for (const auto& [name, found] : m_discovered)
        {
            // As declared: a class without injected fields has no post-injection step run either.
            if (found.description->Fields().empty())
            {
                continue;
            }
            const std::shared_lock systemsLock(m_systemsLock);
            const auto system = m_systems.find(name);
            if (system != m_systems.end() && system->second != nullptr)
            {
                targets.push_back({system->second, found.description});
            }
        }
    }

    for (const Target& target : targets)
    {
        FillFields(*target.object, *target.description, RuntimeTypeName(*target.object));
    }
    // A separate loop, because a step may use another target, whose fields must be filled by then.
    for (const Target& target : targets)
    {
        if (!target.description->PostInjectionStep())
        {
            continue;
        }
        try
        {
            target.description->PostInjectionStep()(*target.object);
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
    }
}

void GameSystems::InjectDependenciesIntoTarget(GameSystem& instance)
{
    const std::shared_ptr<GameSystems> current = StaticInstance();
    const std::string typeName(instance.SystemTypeName());
    const std::shared_ptr<const SystemDescription> description = DescriptionOf(instance);
    if (description->Fields().empty())
    {
        Debug::LogErrorF("{} declares no injected fields", typeName);
        return;
    }
    if (current == nullptr)
    {
        Debug::LogErrorF("No game systems exist to inject into {}", typeName);
        return;
    }
    current->FillFields(instance, *description, typeName);
    if (!description->PostInjectionStep())
    {
        return;
    }
    try
    {
        description->PostInjectionStep()(instance);
    }
    catch (...)
    {
        Debug::LogException(std::current_exception());
    }
}

// ---------------------------------------------------------------------------
// Jobs and stopping.

void GameSystems::BuildDependencyMap(const Dependency::SystemConfigData* systemConfigData)
{
    if (systemConfigData == nullptr)
    {
        Debug::LogError("No system data information was passed into StartSystems(), we are not able to dependency "
                        "load without that information");
        return;
    }
    // Comes after the null check, so a call without configuration leaves the loader as it was.
    m_dependencyLoader.Reset();
    const std::lock_guard lock(m_discoveredLock);
    for (const auto& [name, found] : m_discovered)
    {
        for (const StartEntry& start : found.starts)
        {
            // When the configuration gives no list for a job, the job is registered with no
            // dependencies.
            std::vector<std::string> dependencies =
                systemConfigData->GetDependencies(start.jobName).value_or(std::vector<std::string>{});
            m_dependencyLoader.RegisterJob(start.jobName, start.flags, start.function, std::move(dependencies));
        }
    }
}

void GameSystems::EndSystems(ResetSettings reset)
{
    struct Stopping
    {
        std::string name;
        std::shared_ptr<Core::Object> object;
        std::vector<StopEntry> stops;
    };
    std::vector<Stopping> stopping;
    {
        const std::lock_guard lock(m_discoveredLock);
        const std::shared_lock systemsLock(m_systemsLock);
        for (const auto& [name, found] : m_discovered)
        {
            const auto system = m_systems.find(name);
            // RegisterSystem updates the two maps under separate locks, so a name can briefly hold
            // a new object beside the old one's stop methods. Comparing the pointers keeps those
            // from being called; names since unregistered are passed over too.
            if (found.stops.empty() || system == m_systems.end() || system->second.get() != found.object)
            {
                continue;
            }
            stopping.push_back({name, system->second, found.stops});
        }
    }

    // Stop methods run without the registry's locks: they may look systems up, or log.
    for (const Stopping& system : stopping)
    {
        for (const StopEntry& stop : system.stops)
        {
            try
            {
                stop.call(reset);
            }
            catch (...)
            {
                Debug::LogError("Error while shutting down " + system.name);
                Debug::LogException(std::current_exception());
                // Ends this system's stops only: if the second of three throws, the third is not
                // called, and the outer loop goes on to the next system.
                break;
            }
        }
    }
}

} // namespace Core::Systems
