#pragma once
/// Widgets that report background activity: an indicator shown while content
/// loads are pending, and two flags in a model context (content loading, a
/// server request waiting for its reply).
///
/// Both look at the asset catalog only `m_delay` frames after a change, with one
/// evaluation queued at a time, so a burst of load-count changes updates them
/// once. Each follows the catalog from the moment after loading at which it
/// finds loads pending until it is disabled.

#include <cstdint>
#include <memory>

#include "CoreLib/Events/Subscription.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Model/ModelContext.h"

namespace Core
{
class IConnectionManager;
}

namespace Scripts
{

/// Shared by both widgets: the catalog's load count, folded over a few frames.
class LoadCountFollower
{
public:
    /// Takes the catalog; follows it only when loads are pending now, evaluating once at once.
    void Start(Engine::Component& owner, std::function<void(bool loading)> apply, int delay);
    void Stop();

private:
    void Evaluate(Engine::Component& owner);

    std::shared_ptr<EngineLib::IAssetCatalogManager> m_catalog;
    std::function<void(bool)> m_apply;
    Core::Subscription m_subscription;
    int m_delay = 3;
    bool m_pendingEvaluation = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class UILoadingWidget final : public Engine::Component
{
    QUARRIN_COMPONENT(UILoadingWidget)

public:
    Engine::Handle<Engine::SceneObject> m_root;
    int m_delay = 3;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LoadCountFollower m_follower;
};

class UIAppStatus final : public Engine::Component
{
    QUARRIN_COMPONENT(UIAppStatus)

public:
    static inline const char* const LOADING_KEY = "IsLoadingAssets";
    static inline const char* const WAITING_KEY = "WaitingForResponseFromServer";

    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    int m_delay = 3;

    void EvaluateConnection(const std::int32_t& count);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Write(const char* key, bool value);

    LoadCountFollower m_follower;
    std::shared_ptr<Core::IConnectionManager> m_connectionManager;
};

} // namespace Scripts
