/*
 * Applies a condition's result to a list of scene objects, and publishes a model context to the
 * session. The first component checks once on enable and registers on the session's inventory only
 * when that check failed and retrying is asked for; disabling takes the registration back. The
 * second leaves its write to a post-load callback and clears the session's pointer when destroyed.
 */
#include "ModelBinding/States/ConditionalActivation.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace ModelBinding
{

using Core::Systems::GameSystems;

void SceneObjectsActivateOnCondition::Check()
{
    const auto conditions = GameSystems::Get<Core::IConditionLibrary>();
    const auto session = GameSystems::Get<SessionData>();
    const auto loadout = session != nullptr ? session->playerLoadout.Value() : nullptr;
    if (conditions == nullptr || loadout == nullptr || !loadout->context)
    {
        return;
    }
    const bool holds = conditions->Evaluate(condition, *loadout->context);
    for (const auto& handle : sceneObjects)
    {
        if (Engine::SceneObject* object = handle.Get())
        {
            // Active when the result equals the wanted one: with activate false, a condition that
            // fails shows the objects and one that holds hides them.
            object->SetActive(holds == activate);
        }
    }
}

bool SceneObjectsActivateOnCondition::TrySubscribe()
{
    // The session is kept so that OnDisable unregisters from the very one registered on here, even
    // if the systems hold another by then.
    m_session = GameSystems::Get<SessionData>();
    if (m_session == nullptr)
    {
        return false;
    }
    m_session->playerInventory.Register(Listener());
    m_registeredRetroactive = true;
    return true;
}

void SceneObjectsActivateOnCondition::OnEnable()
{
    if (sceneObjects.empty())
    {
        return;
    }
    Check();
    const Engine::SceneObject* first = sceneObjects.front().Get();
    // The first object stands for the whole list. With activate true and a condition that fails,
    // it is inactive, so the check counts as failed; an empty first handle does not count as
    // failed.
    const bool failed = first != nullptr && first->ActiveSelf() != activate;
    // TrySubscribe comes last, so it runs only when a retry is wanted and none is registered; the
    // routine starts only if it finds no session.
    if (!keepTrying || !failed || m_registeredRetroactive || TrySubscribe())
    {
        return;
    }
    // The session comes with the game's systems; until then, look again every few seconds of game time.
    StartRoutine(RetrySubscription(HandleAs<SceneObjectsActivateOnCondition>()));
}

Engine::Routine SceneObjectsActivateOnCondition::RetrySubscription(Engine::Handle<SceneObjectsActivateOnCondition> self)
{
    // Works on a handle, read anew after each wait, because the component can be destroyed in
    // between; the first attempt is made without waiting.
    while (self.Get() != nullptr && !self.Get()->m_registeredRetroactive && !self.Get()->TrySubscribe())
    {
        co_yield Engine::Waits::Seconds{RETRY_SECONDS, false};
    }
}

void SceneObjectsActivateOnCondition::OnDisable()
{
    if (m_registeredRetroactive && m_session != nullptr)
    {
        m_session->playerInventory.Unregister(Listener());
    }
    // Cleared so that the next OnEnable can subscribe again.
    m_registeredRetroactive = false;
    m_session = nullptr;
}

void SetAsCurrentModelContext::OnEnable()
{
    if (context.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            context = own->HandleAs<EngineLib::ModelContext>();
        }
    }
    // Captures the handle and not the component, so the callback finds out for itself whether the
    // context still exists when it runs.
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [handle = context]
        {
            EngineLib::ModelContext* current = handle.Get();
            std::shared_ptr<SessionData> session;
            GameSystems::TryGet(session);
            if (current == nullptr || session == nullptr)
            {
                return;
            }
            // The scene owns the context; the session only points at it, and lets go when it goes.
            session->currentContext.SetValue(
                std::shared_ptr<EngineLib::ModelContext>(current, [](EngineLib::ModelContext*) {}));
        });
}

void SetAsCurrentModelContext::OnDestroy()
{
    // A scene without the game's systems (a tool, a probe) has no session to give the context back to.
    std::shared_ptr<SessionData> session;
    GameSystems::TryGet(session);
    // Another context may have become current in the meantime, and that one stays.
    if (session != nullptr && session->currentContext.Value().get() == context.Get() && context.Get() != nullptr)
    {
        session->currentContext.SetValue(nullptr);
    }
}

QUARRIN_DEFINE_COMPONENT(SceneObjectsActivateOnCondition, "ModelBinding.SceneObjectsActivateOnCondition",
                         Engine::Component,
                         QUARRIN_FIELDS(Field<&SceneObjectsActivateOnCondition::condition>("condition", 0),
                                        Field<&SceneObjectsActivateOnCondition::sceneObjects>("sceneObjects", 0),
                                        Field<&SceneObjectsActivateOnCondition::activate>("activate", 0),
                                        Field<&SceneObjectsActivateOnCondition::keepTrying>("keepTrying", 0)),
                         QUARRIN_OPERATIONS(Operation<&SceneObjectsActivateOnCondition::Check>("Check")))

QUARRIN_DEFINE_COMPONENT(SetAsCurrentModelContext, "ModelBinding.SetAsCurrentModelContext", Engine::Component,
                         QUARRIN_FIELDS(Field<&SetAsCurrentModelContext::context>("context", 0)), QUARRIN_OPERATIONS())

} // namespace ModelBinding
