/*
 * Fills the missing-resources popup's model and runs whichever premium alternative the opener
 * chose. Each `Setup` overload leaves at most one alternative set, a named action or a callback,
 * clearing the other so that a reused popup cannot run a stale one. They all end in `ShowCosts`,
 * which writes the model at once except for the cost list, which arrives when its conversion
 * completes. Popping the screen clears both alternatives again.
 */
#include "Scripts/Screens/ResourceMissingScreen.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    ResourceMissingScreen, "Scripts.ResourceMissingScreen", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&ResourceMissingScreen::PremiumPurchaseCurrent>("PremiumPurchaseCurrent")))

namespace
{
// Takes the costs by value because the coroutine can still be running after the caller's reference
// has ended. The model is held by handle for the same reason: if it is gone once the list is
// ready, the result is dropped.
Core::Task<> FillCosts(Engine::Handle<EngineLib::ModelContext> model, std::vector<Core::Data::Obtainable> costs)
{
    const ModelBinding::DisplayList list = co_await ModelBinding::ToModeContextConversions::ToModelContext(costs);
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(ResourceMissingScreen::COSTS_MISSING_KEY, Core::Value(list));
    }
}
} // namespace

void ResourceMissingScreen::ShowCosts(const std::vector<Core::Data::Obtainable>& costs,
                                      const EngineLib::ModelContext* originContext, bool premium)
{
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    if (originContext != nullptr)
    {
        // Copied before the popup's own keys are written, so a value of the same name from the
        // opener cannot override them.
        model->SetValues(*originContext);
    }
    // Whether the premium price can be paid is what the thing being bought says; whether there is a premium
    // button at all is this popup's own.
    model->SetValue(OFFERS_PREMIUM_KEY, Core::Value(premium));
    static_cast<void>(FillCosts(model->HandleAs<EngineLib::ModelContext>(), costs));
}

void ResourceMissingScreen::Setup(const std::vector<Core::Data::Obtainable>& costs, std::string purchaseActionName,
                                  const EngineLib::ModelContext* originContext)
{
    m_premiumAction = nullptr;
    m_purchaseActionName = std::move(purchaseActionName);
    // An empty action name counts as no alternative: the premium flag is false and a press returns
    // without closing the popup.
    ShowCosts(costs, originContext, !m_purchaseActionName->empty());
}

void ResourceMissingScreen::Setup(const std::vector<Core::Data::Obtainable>& costs, std::function<void()> premiumAction,
                                  const EngineLib::ModelContext* originContext)
{
    m_purchaseActionName.reset();
    m_premiumAction = std::move(premiumAction);
    ShowCosts(costs, originContext, m_premiumAction != nullptr);
}

void ResourceMissingScreen::Setup(const std::vector<Core::Data::Obtainable>& costs)
{
    m_purchaseActionName.reset();
    m_premiumAction = nullptr;
    if (EngineLib::ModelContext* model = modelContext())
    {
        // With no origin context to copy from, this key is written here, so an earlier opener's
        // answer does not linger.
        model->SetValue(CAN_AFFORD_PREMIUM_KEY, Core::Value(false));
    }
    ShowCosts(costs, nullptr, false);
}

void ResourceMissingScreen::PremiumPurchaseCurrent()
{
    const auto registry = Core::Systems::GameSystems::StaticInstance();
    if (registry == nullptr)
    {
        return;
    }
    auto& systems = *registry;
    IScreenStack* layer = Actions::DefaultLayer(systems);
    if (m_purchaseActionName.has_value() && !m_purchaseActionName->empty())
    {
        const auto library = systems.GetSystem<Core::Actions::IActionLibrary>();
        const auto session = Actions::Session(systems);
        if (library == nullptr || session == nullptr || session->playerLoadout.Value() == nullptr)
        {
            return;
        }
        // A child context keeps the source and target set below out of the party's own context.
        Core::ContextHandle context = session->playerLoadout.Value()->context->CreateChild();
        context->Set(Actions::SOURCE, ModelContextValue::Of(modelContext()));
        context->Set(Actions::TARGET, ModelContextValue::Of(modelContext()));
        // Copied because the action may itself pop this popup, and `OnPop` resets the stored name;
        // the callback below is copied for the same reason.
        const std::string name = *m_purchaseActionName;
        library->RunAction(name, {}, *context);
    }
    else if (m_premiumAction)
    {
        const auto action = m_premiumAction;
        action();
    }
    else
    {
        return;
    }
    if (layer != nullptr)
    {
        layer->PopScreen<ResourceMissingScreen>();
    }
}

void ResourceMissingScreen::OnPop()
{
    m_purchaseActionName.reset();
    m_premiumAction = nullptr;
    // The next use that sets nothing up (the building screen's) offers no alternative, and shows none.
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(OFFERS_PREMIUM_KEY, Core::Value(false));
    }
    UIScreen::OnPop();
}

} // namespace Scripts
