#pragma once
/// Scene components that follow the session: objects shown or hidden by a
/// condition of the rules evaluated on the player's loadout (again after every
/// inventory change once it has failed, when asked to keep trying), and a
/// context made the session's current one once the game has loaded.

#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"

namespace ModelBinding
{

class SceneObjectsActivateOnCondition final : public Engine::Component
{
    QUARRIN_COMPONENT(SceneObjectsActivateOnCondition)

public:
    static constexpr float RETRY_SECONDS = 2.0F;

    std::string condition;
    std::vector<Engine::Handle<Engine::SceneObject>> sceneObjects;
    bool activate = true;
    bool keepTrying = false;

    /// Evaluates the condition now; nothing without the condition library, the session or its loadout.
    void Check();
    bool IsSubscribed() const { return m_registeredRetroactive; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool TrySubscribe();
    static Engine::Routine RetrySubscription(Engine::Handle<SceneObjectsActivateOnCondition> self);
    void OnInventoryChanged(const SessionData::List<Core::Data::Obtainable>&) { Check(); }
    Core::ObservedVariable<SessionData::List<Core::Data::Obtainable>>::Callback Listener()
    {
        return {this, &SceneObjectsActivateOnCondition::OnInventoryChanged};
    }

    std::shared_ptr<SessionData> m_session;
    bool m_registeredRetroactive = false;
};

class SetAsCurrentModelContext final : public Engine::Component
{
    QUARRIN_COMPONENT(SetAsCurrentModelContext)

public:
    Engine::Handle<EngineLib::ModelContext> context;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

} // namespace ModelBinding
