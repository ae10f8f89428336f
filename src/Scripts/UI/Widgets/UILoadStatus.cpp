/*
 * Turns pending asset loads and open server requests into widget state. Enabling a widget first
 * clears its loading indicator and registers a post-load callback; that callback starts a
 * LoadCountFollower, which waits some frames after a change, reads the catalog's count and hands
 * the result to the widget's function. The connection's request count goes into the model context
 * without that delay. Disabling stops the follower, so the next enable begins again from the
 * post-load step.
 */
#include "Scripts/UI/Widgets/UILoadStatus.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UILoadingWidget, "Scripts.UILoadingWidget", Engine::Component,
                         QUARRIN_FIELDS(Field<&UILoadingWidget::m_root>("m_root", 0),
                                        Field<&UILoadingWidget::m_delay>("m_delay", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIAppStatus, "Scripts.UIAppStatus", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIAppStatus::m_modelContext>("m_modelContext", 0),
                                        Field<&UIAppStatus::m_delay>("m_delay", 0)),
                         QUARRIN_OPERATIONS())

void LoadCountFollower::Start(Engine::Component& owner, std::function<void(bool loading)> apply, int delay)
{
    m_catalog = Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
    m_apply = std::move(apply);
    m_delay = delay;
    // With nothing pending, apply is not called and no change is followed until the next Start.
    // The widgets therefore set their not-loading state themselves beforehand.
    if (m_catalog == nullptr || m_catalog->GetPendingLoadCount() <= 0)
    {
        return;
    }
    // Queued without waiting for a change, so a load already pending is reported even if the count
    // then stays the same.
    Evaluate(owner);
    Engine::Handle<Engine::Component> handle = owner.GetHandle();
    m_subscription = m_catalog->SubscribeAssetCountChanged(
        [this, handle](int)
        {
            if (Engine::Component* alive = handle.Get())
            {
                Evaluate(*alive);
            }
        });
}

// Ends the following and makes a queued evaluation do nothing: the queued function holds only a
// weak pointer to the old token, which expires when the token is replaced here.
void LoadCountFollower::Stop()
{
    m_subscription = Core::Subscription();
    // The cancelled run returns before it can clear this flag; left set, it would make Evaluate
    // return at once after the next Start.
    m_pendingEvaluation = false;
    *m_alive = false;
    m_alive = std::make_shared<bool>(true);
}

// Queues one look at the count and ignores further calls until it has run. With a delay of 3 and
// counts of 5, 2 and 0 in frames 10, 11 and 12, the first call queues the run and the others
// return; the run then reads 0 and calls apply(false) once.
void LoadCountFollower::Evaluate(Engine::Component& owner)
{
    if (m_pendingEvaluation)
    {
        return;
    }
    m_pendingEvaluation = true;
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::BehaviourExtensions::RunAfterFramesEx(owner, m_delay,
                                                     [this, alive]
                                                     {
                                                         if (alive.expired())
                                                         {
                                                             return;
                                                         }
                                                         // Cleared before apply runs, so a count change
                                                         // caused by apply can queue a new evaluation.
                                                         m_pendingEvaluation = false;
                                                         if (m_catalog != nullptr && m_apply)
                                                         {
                                                             m_apply(m_catalog->GetPendingLoadCount() != 0);
                                                         }
                                                     });
}

void UILoadingWidget::OnEnable()
{
    if (Engine::SceneObject* root = m_root.Get())
    {
        root->SetActive(false);
    }
    Engine::Handle<UILoadingWidget> self = HandleAs<UILoadingWidget>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            UILoadingWidget* widget = self.Get();
            // The widget may have been destroyed or disabled since OnEnable; starting now would
            // leave a follower running with no OnDisable to stop it.
            if (widget == nullptr || !widget->IsActiveAndEnabled())
            {
                return;
            }
            widget->m_follower.Start(
                *widget,
                [self](bool loading)
                {
                    UILoadingWidget* alive = self.Get();
                    if (alive != nullptr && alive->m_root)
                    {
                        alive->m_root->SetActive(loading);
                    }
                },
                widget->m_delay);
        });
}

void UILoadingWidget::OnDisable()
{
    m_follower.Stop();
}

void UIAppStatus::OnCreate()
{
    // A context set on the template wins over the object's own; with neither, Write does nothing.
    if (!m_modelContext)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_modelContext = own->HandleAs<EngineLib::ModelContext>();
        }
    }
}

void UIAppStatus::Write(const char* key, bool value)
{
    if (EngineLib::ModelContext* context = m_modelContext.Get())
    {
        context->SetValue(key, Core::Value(value));
    }
}

void UIAppStatus::EvaluateConnection(const std::int32_t& count)
{
    // Called on whichever thread changes the count; the context write takes the world lock.
    Write(WAITING_KEY, count > 0);
}

void UIAppStatus::OnEnable()
{
    Write(LOADING_KEY, false);
    Engine::Handle<UIAppStatus> self = HandleAs<UIAppStatus>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            UIAppStatus* status = self.Get();
            if (status == nullptr || !status->IsActiveAndEnabled())
            {
                return;
            }
            // The title bar carries the status into screen-only worlds (galleries, test scenes) that have no
            // connection; there the request flag is simply never written.
            Core::Systems::GameSystems::TryGet(status->m_connectionManager);
            if (status->m_connectionManager != nullptr)
            {
                status->m_connectionManager->pendingRequestCount.RegisterAndInvoke(
                    {status, 1, [status](const std::int32_t& count) { status->EvaluateConnection(count); }});
            }
            status->m_follower.Start(
                *status,
                [self](bool loading)
                {
                    if (UIAppStatus* alive = self.Get())
                    {
                        alive->Write(LOADING_KEY, loading);
                    }
                },
                status->m_delay);
        });
}

void UIAppStatus::OnDisable()
{
    m_follower.Stop();
    if (m_connectionManager != nullptr)
    {
        // Keep the owner and the number equal to those of the registration; the function is only a
        // filler here. The registered one captures a raw pointer to this widget, so it must not
        // outlive it.
        m_connectionManager->pendingRequestCount.Unregister({this, 1, [](const std::int32_t&) {}});
        m_connectionManager = nullptr;
    }
}

} // namespace Scripts
