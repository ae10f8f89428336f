/*
 * Reads the player's state for the advisor's strategies and writes their suggestions into its
 * context. The reading half looks its systems up on each call and falls back to a neutral answer
 * when one is missing. The writing half clears the context, waits for a conversion where one is
 * needed, then fills in the values, resolving the context's handle again after the wait.
 */
#include "Scripts/Advisor/HelpfulSupport.h"

#include <limits>

#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/IInventoryManagerSessionData.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts::Advice
{

using ModelBinding::ToModeContextConversions;

Core::EntityPtr Loadout()
{
    auto session = System<ModelBinding::SessionData>();
    return session != nullptr ? session->playerLoadout.Value() : nullptr;
}

std::int32_t AverageUnitLevel()
{
    auto entities = System<Core::IEntityManager>();
    const Core::EntityPtr loadout = Loadout();
    return entities != nullptr && loadout != nullptr ? entities->GetAverageLevel(*loadout, "Unit") : 0;
}

bool HoldsForLoadout(const std::string& condition)
{
    if (condition.empty())
    {
        return true;
    }
    auto conditions = System<Core::IConditionLibrary>();
    const Core::EntityPtr loadout = Loadout();
    Core::ContextContainer detached;
    // A condition that does not depend on the loadout can still be evaluated without one, in an
    // empty context. `detached` is declared outside the expression so that the reference stays
    // valid for the call.
    Core::ContextContainer& context = loadout != nullptr && loadout->context ? *loadout->context : detached;
    return conditions != nullptr && conditions->Evaluate(condition, context);
}

std::vector<Core::Data::Obtainable> ResolvedCosts(const std::vector<Core::Data::BoostableObtainable>& costs)
{
    auto inventory = System<Core::IInventoryManager>();
    const auto session = inventory != nullptr ? inventory->SessionData() : nullptr;
    const std::shared_ptr<Core::BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    // Without a session the costs are converted with an empty boost map, so they come out
    // unboosted.
    return Core::Data::DictionaryExtensions::Convert(costs, boosts != nullptr ? *boosts : Core::BoostMap());
}

float Affordability(const std::vector<Core::Data::Obtainable>& costs)
{
    // GetAffordabiliy is called on the concrete manager, so another implementation of the
    // interface is handled like a missing one: only an empty cost list counts as affordable.
    auto inventory = std::dynamic_pointer_cast<Core::InventoryManager>(System<Core::IInventoryManager>());
    if (inventory == nullptr)
    {
        return costs.empty() ? std::numeric_limits<float>::max() : 0.0F;
    }
    return inventory->GetAffordabiliy(costs);
}

void PushOnDefaultLayer(const std::string& screenName)
{
    auto screens = System<IScreenManager>();
    if (IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr)
    {
        layer->PushScreen(screenName);
    }
}

// The strings are taken by value because the coroutine goes on after its wait, when the caller's
// arguments may be gone.
Core::Task<> PrepareWithAesthetic(Engine::Handle<EngineLib::ModelContext> held, std::string aesthetic,
                                  std::string helpfulName)
{
    if (EngineLib::ModelContext* context = held.Get())
    {
        context->ClearValues(true);
    }
    const std::shared_ptr<EngineLib::AestheticData> look =
        co_await ToModeContextConversions::GetAestheticData(aesthetic);
    // Resolved anew, as the pointer from before the wait may be stale. A context that has gone
    // ends the preparation quietly.
    EngineLib::ModelContext* context = held.Get();
    if (context == nullptr)
    {
        co_return;
    }
    if (look != nullptr)
    {
        auto values = std::make_shared<Core::ValueMap>();
        for (const auto& [key, value] : look->ToDictionary())
        {
            values->insert_or_assign(key, value);
        }
        // The look goes in as one nested map under a single key, so its entries cannot collide
        // with the context's other values.
        context->SetValue("Aesthetic", Core::Value(values));
    }
    context->SetValue("HelpfulName", Core::Value(helpfulName));
}

Core::Task<> PrepareWithRow(Engine::Handle<EngineLib::ModelContext> held, Core::InventoryRow row,
                            std::string helpfulName)
{
    if (EngineLib::ModelContext* context = held.Get())
    {
        context->ClearValues(true);
    }
    // A null row skips the conversion, and the suggestion then carries only its name.
    const auto values = row != nullptr ? co_await ToModeContextConversions::ToModelContext(row) : nullptr;
    if (EngineLib::ModelContext* context = held.Get())
    {
        FillWithValues(*context, values, helpfulName);
    }
}

void PrepareWithValues(EngineLib::ModelContext& context, const std::shared_ptr<Core::ValueMap>& values,
                       const std::string& helpfulName)
{
    context.ClearValues(true);
    FillWithValues(context, values, helpfulName);
}

void FillWithValues(EngineLib::ModelContext& context, const std::shared_ptr<Core::ValueMap>& values,
                    const std::string& helpfulName)
{
    if (values != nullptr)
    {
        context.SetValues(*values);
    }
    // Written after the merge, so a "HelpfulName" among the values cannot replace the suggestion's
    // own.
    context.SetValue("HelpfulName", Core::Value(helpfulName));
}

} // namespace Scripts::Advice
