#pragma once
/// The registry of the client's systems, keyed by registration name: normally
/// the full name of the interface through which the others use a system
/// ("Core.IConnectionManager"), sometimes an explicit name ("QuestManager").
///
/// Lookups may come from any thread. A name may be registered with no object.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/CachedCast.h"
#include "CoreLib/Values/Object.h"

namespace Core::Systems
{

/// A registered object read as a type it is not.
class SystemCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IGameSystems
{
    QUARRIN_SYSTEM_NAME(IGameSystems, "IGameSystems")

public:
    virtual ~IGameSystems() = default;

    /// Every registered object, in registration order (names without an object give null).
    virtual std::vector<std::shared_ptr<Core::Object>> GetAllSystems() const = 0;
    /// The object under `name`; logs the registered names and gives null when the name is not registered.
    virtual std::shared_ptr<Core::Object> GetSystemObject(std::string_view name) const = 0;
    virtual bool HasSystem(std::string_view name) const = 0;
    /// Stores `system` under `name` (its own class's full name when empty), replacing an earlier object. With
    /// `extractInfo` the registry reads the system's description: its injected fields, start and stop methods.
    virtual void RegisterSystem(std::shared_ptr<Core::Object> system, std::string_view name, bool extractInfo) = 0;
    /// Removes the entry named by the object's own class (not an interface it is registered under).
    virtual bool Unregister(const Core::Object& system) = 0;
    virtual bool Unregister(std::string_view name) = 0;

    /// The object under `name`, or under the full name of T when `name` is empty, as a T. SystemCastError when
    /// the object is not a T.
    template <typename T>
    std::shared_ptr<T> GetSystem(std::string_view name = {}) const
    {
        return Cast<T>(GetSystemObject(name.empty() ? SystemNameOf<T>() : name));
    }

    template <typename T>
    bool SystemExists() const
    {
        return HasSystem(SystemNameOf<T>());
    }

    /// Registers under the full name of T.
    template <typename T>
    void RegisterSystem(std::shared_ptr<T> system, bool extractInfo = true)
    {
        RegisterSystem(AsObject(std::move(system)), SystemNameOf<T>(), extractInfo);
    }

    template <typename T>
    bool Unregister()
    {
        return Unregister(SystemNameOf<T>());
    }

    template <typename T>
    static std::shared_ptr<T> Cast(const std::shared_ptr<Core::Object>& object)
    {
        if (object == nullptr)
        {
            return nullptr;
        }
        // Systems are looked up on every rule of a fight: the cast remembers the few classes it meets.
        T* const typed = CachedCast<T>(object.get());
        if (typed == nullptr)
        {
            const Core::Object& stored = *object;
            throw SystemCastError("A registered " + NativeTypeName(typeid(stored)) + " is not a " +
                                  NativeTypeName(typeid(T)));
        }
        return std::shared_ptr<T>(object, typed);
    }

    template <typename T>
    static std::shared_ptr<Core::Object> AsObject(std::shared_ptr<T> system)
    {
        if constexpr (std::is_base_of_v<Core::Object, T>)
        {
            return system;
        }
        else
        {
            auto object = std::dynamic_pointer_cast<Core::Object>(system);
            if (system != nullptr && object == nullptr)
            {
                const T& given = *system;
                throw SystemCastError("A system must derive from Core::Object: " + NativeTypeName(typeid(given)));
            }
            return object;
        }
    }
};

} // namespace Core::Systems
