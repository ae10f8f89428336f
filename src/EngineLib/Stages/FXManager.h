#pragma once
/// The pool of visual effects: one list of idle instances per effect address,
/// filled one instance at a time on demand and emptied only by `Purge`.
///
/// Every instance carries its address as its object name, which is how a
/// returned instance finds its list. Instances live under one "FXRoot" object
/// kept across scenes. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class SceneManager;
class SceneObject;
} // namespace Engine

namespace EngineLib
{

class IFXManager
{
    QUARRIN_SYSTEM_NAME(IFXManager, "EngineLib.IFXManager")

public:
    virtual ~IFXManager() = default;
    /// Destroys every instance the pool made, idle or in use.
    virtual void Purge() = 0;
    /// Puts an instance back into the list of its name, once.
    virtual void ReturnVFX(Engine::SceneObject& instance) = 0;
    /// An idle instance taken out of its list (inactive), or none.
    virtual Core::Task<Engine::Handle<Engine::SceneObject>> RequestVFXInstance(std::string vfx, bool loadOnDemand) = 0;
};

class FXManager final : public Core::Systems::GameSystem, public IFXManager
{
    QUARRIN_SYSTEM(FXManager, "EngineLib.FXManager")

public:
    static constexpr const char* ROOT_NAME = "FXRoot";
    static constexpr const char* DEBUG_FILTER = "FX";
    static constexpr int SOFT_LIMIT = 8;

    explicit FXManager(Engine::SceneManager& scenes);
    ~FXManager() override;
    FXManager(const FXManager&) = delete;
    FXManager& operator=(const FXManager&) = delete;

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings settings);

    /// Makes `bufferCount` idle instances of the template at `vfx`; false when nothing was made (a bad address,
    /// a template that does not load, or `softLimit` idle instances already waiting).
    Core::Task<bool> Load(std::string vfx, int bufferCount, int softLimit);

    void Purge() override;
    void ReturnVFX(Engine::SceneObject& instance) override;
    Core::Task<Engine::Handle<Engine::SceneObject>> RequestVFXInstance(std::string vfx, bool loadOnDemand) override;

    /// Idle instances waiting under `vfx`.
    size_t IdleCount(const std::string& vfx) const;
    size_t InstanceCount() const { return m_instances.size(); }
    Engine::SceneObject* root() const { return m_root.Get(); }

private:
    using Pool = std::vector<Engine::Handle<Engine::SceneObject>>;

    Engine::SceneObject& Root();
    Engine::Handle<Engine::SceneObject> TakeIdle(const std::string& vfx);

    Engine::SceneManager& m_scenes;
    Engine::Handle<Engine::SceneObject> m_root;
    std::vector<Engine::Handle<Engine::SceneObject>> m_instances;
    tsl::ordered_map<std::string, Pool> m_pools;
};

} // namespace EngineLib
