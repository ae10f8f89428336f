/*
 * Keeps spawned effect instances for reuse, with one idle list per effect address and one list of
 * everything spawned. A request first tries TakeIdle; when that finds nothing live and loading is
 * allowed, Load spawns one instance under the persistent root and TakeIdle runs again. ReturnVFX
 * finds the list by object name, which is why Load names its instances after their address.
 * Handles go empty when a scene destroys the object, so they are tested before use. Purge works
 * from the full list, so it also reaches instances in use.
 */
#include "EngineLib/Stages/FXManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"

namespace EngineLib
{

void FXManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Start("StartSystem", &FXManager::StartSystem, {.jobName = "FXManager.StartSystem"});
    description.Stop("StopSystem", &FXManager::StopSystem);
}

// The scene manager must outlive this object, because the destructor destroys instances through
// it.
FXManager::FXManager(Engine::SceneManager& scenes) : m_scenes(scenes) {}

FXManager::~FXManager()
{
    Purge();
}

std::shared_ptr<Core::Dependency::JobExecutionState> FXManager::StartSystem()
{
    Root();
    return Core::Dependency::JobExecutionState::Completed();
}

void FXManager::StopSystem(Core::ResetSettings /*settings*/)
{
    Purge();
}

Engine::SceneObject& FXManager::Root()
{
    // A root that was destroyed is made anew on the next call; Purge leaves a live one standing.
    if (Engine::SceneObject* root = m_root.Get())
    {
        return *root;
    }
    Engine::SceneObject& root = m_scenes.PersistentScene().CreateObject(ROOT_NAME);
    m_root = root.GetHandle();
    return root;
}

Core::Task<bool> FXManager::Load(std::string vfx, int bufferCount, int softLimit)
{
    if (vfx.empty())
    {
        Core::Debug::LogError("Missing valid vfx entry");
        co_return false;
    }
    auto pool = m_pools.find(vfx);
    if (pool == m_pools.end())
    {
        m_pools[vfx].reserve(static_cast<size_t>(std::max(bufferCount, 0)));
    }
    else if (static_cast<int>(pool->second.size()) >= softLimit)
    {
        co_return false;
    }

    std::shared_ptr<Engine::TemplateAsset> asset;
    if (auto catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>())
    {
        Core::Task<std::shared_ptr<Engine::TemplateAsset>> load = catalog->LoadAssetAsync<Engine::TemplateAsset>(vfx);
        try
        {
            asset = co_await load;
        }
        catch (const std::exception&)
        {
            asset = nullptr;
        }
    }
    if (asset == nullptr)
    {
        Core::Debug::LogError("Unable to load [" + vfx + "]");
        co_return false;
    }
    Engine::SceneObject& root = Root();
    for (int i = 0; i < bufferCount; ++i)
    {
        Engine::SceneObject& instance = asset->source.Instantiate(root);
        instance.SetName(vfx);
        instance.SetActive(false);
        m_instances.push_back(instance.GetHandle());
        // The list is looked up by address again, since the iterator found before the co_await may
        // be stale: other calls can change the map while the load is suspended.
        m_pools[vfx].push_back(instance.GetHandle());
    }
    co_return true;
}

Engine::Handle<Engine::SceneObject> FXManager::TakeIdle(const std::string& vfx)
{
    auto pool = m_pools.find(vfx);
    if (pool == m_pools.end())
    {
        return {};
    }
    Pool& idle = pool.value();
    // Instances destroyed with their scene (a purge elsewhere, a soft restart) are passed over.
    while (!idle.empty())
    {
        Engine::Handle<Engine::SceneObject> first = idle.front();
        // The handle leaves the list before it is tested: with one dead and one live entry, the
        // first round drops the dead one, the second returns the live one and the list ends empty.
        idle.erase(idle.begin());
        if (first.Get() != nullptr)
        {
            return first;
        }
    }
    return {};
}

Core::Task<Engine::Handle<Engine::SceneObject>> FXManager::RequestVFXInstance(std::string vfx, bool loadOnDemand)
{
    if (Engine::Handle<Engine::SceneObject> idle = TakeIdle(vfx); idle.Get() != nullptr)
    {
        co_return idle;
    }
    if (!loadOnDemand)
    {
        co_return Engine::Handle<Engine::SceneObject>{};
    }
    // A miss leaves the list empty or absent, so SOFT_LIMIT does not block this single spawn.
    const bool loaded = co_await Load(vfx, 1, SOFT_LIMIT);
    if (!loaded)
    {
        co_return Engine::Handle<Engine::SceneObject>{};
    }
    co_return TakeIdle(vfx);
}

void FXManager::ReturnVFX(Engine::SceneObject& instance)
{
    Pool& pool = m_pools[instance.Name()];
    if (pool.capacity() == 0)
    {
        pool.reserve(16);
    }
    // A second return of the same object is ignored; two entries for it would let two requests
    // receive one instance.
    const bool present =
        std::any_of(pool.begin(), pool.end(), [&](const auto& idle) { return idle.Get() == &instance; });
    if (!present)
    {
        pool.push_back(instance.GetHandle());
    }
}

void FXManager::Purge()
{
    for (const Engine::Handle<Engine::SceneObject>& instance : m_instances)
    {
        if (Engine::SceneObject* object = instance.Get(); object != nullptr && !object->IsDestroying())
        {
            m_scenes.Destroy(*object);
        }
    }
    m_instances.clear();
    m_pools.clear();
}

size_t FXManager::IdleCount(const std::string& vfx) const
{
    auto pool = m_pools.find(vfx);
    return pool == m_pools.end()
               ? 0
               : static_cast<size_t>(std::count_if(pool->second.begin(), pool->second.end(),
                                                   [](const auto& idle) { return idle.Get() != nullptr; }));
}

} // namespace EngineLib
