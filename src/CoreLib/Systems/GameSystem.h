#pragma once
/// The base of every object that the registry can describe: it names its own
/// class and declares, in its class's `Describe`, what it injects, starts and
/// stops. Objects registered without a description (shared references, the
/// message hub) need not derive from it; any Core::Object can be registered.

#include <string_view>

#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Values/Object.h"

namespace Core::Systems
{

class GameSystem : public Core::Object
{
public:
    /// The external full name of the object's own class.
    virtual std::string_view SystemTypeName() const = 0;
    /// Adds the class's declarations to `description`.
    virtual void DescribeSystem(SystemDescription& description) const = 0;
};

} // namespace Core::Systems

/// Declares a concrete system class: its full name, and `static void Describe(SystemDescription&)`, which the
/// class defines in its .cpp.
#define QUARRIN_SYSTEM(Class, FullName)                                                                                \
    QUARRIN_SYSTEM_NAME(Class, FullName)                                                                               \
    std::string_view SystemTypeName() const override                                                                   \
    {                                                                                                                  \
        return FullName;                                                                                               \
    }                                                                                                                  \
    void DescribeSystem(::Core::Systems::SystemDescription& description) const override                                \
    {                                                                                                                  \
        Describe(description);                                                                                         \
    }                                                                                                                  \
    static void Describe(::Core::Systems::SystemDescription& description);
