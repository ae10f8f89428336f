/*
 * Carries the popups that stand before and at the end of a walk: each keeps a callback from its
 * set-up and runs it when its button is pressed. The launch popup closes itself before calling
 * back, while the exit popup leaves closing to the callback. The selection screen is only
 * registered here and adds no behaviour.
 */
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    ExpeditionConfirmationPopup, "Scripts.ExpeditionConfirmationPopup", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&ExpeditionConfirmationPopup::LaunchExpedition>("LaunchExpedition")))
QUARRIN_DEFINE_COMPONENT(DungeonExitPopup, "Scripts.DungeonExitPopup", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&DungeonExitPopup::OnExitButtonPressed>("OnExitButtonPressed")))
QUARRIN_DEFINE_COMPONENT(ExpeditionSelectionScreen, "Scripts.ExpeditionSelectionScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

namespace
{
// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// model is looked up after the wait, and a popup that is gone by then gets nothing.
Core::Task<> WriteLeaders(Engine::Handle<EngineLib::ModelContext> model,
                          std::vector<std::shared_ptr<Core::EntityInstance>> leaders)
{
    const ModelBinding::DisplayList values = co_await ModelBinding::ToModeContextConversions::ToModelContext(leaders);
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(ExpeditionConfirmationPopup::LEADERS_KEY, Core::Value(values));
    }
}
} // namespace

void ExpeditionConfirmationPopup::Setup(SetupParameters parameters)
{
    m_setupParameters = std::move(parameters);
    if (EngineLib::ModelContext* model = modelContext())
    {
        static_cast<void>(WriteLeaders(model->HandleAs<EngineLib::ModelContext>(), m_setupParameters.leaders));
    }
}

void ExpeditionConfirmationPopup::LaunchExpedition()
{
    // The launch is copied and the popup popped before it runs, so a screen that the launch pushes
    // is not the one PopScreen removes.
    const std::function<void()> launch = m_setupParameters.onExpeditionAction;
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        manager->GetLayer({})->PopScreen();
    }
    if (launch)
    {
        launch();
    }
}

void DungeonExitPopup::OnExitButtonPressed()
{
    // The copy keeps the callback alive while it runs: it may pop this popup, and OnPop then
    // clears the stored one.
    if (const std::function<void()> confirmed = m_setupParameters.onExitConfirmed)
    {
        confirmed();
    }
}

std::vector<ScreenDebugParameters> DungeonExitPopup::DebugParameters()
{
    return {ScreenDebugParameters{"Debug", std::make_shared<SetupParameters>(m_debug)}};
}

void DungeonExitPopup::SetupWithDebugParameter(const IScreenSetupParameters& parameters)
{
    // A set-up made for another screen fails the cast and changes nothing.
    if (const auto* offered = dynamic_cast<const SetupParameters*>(&parameters))
    {
        Setup(*offered);
    }
}

void DungeonExitPopup::OnPop()
{
    // Drops the confirmation with its captures, so a popup shown again without a set-up confirms
    // nothing.
    m_setupParameters = {};
    UIScreen::OnPop();
}

} // namespace Scripts
